#include "tessera/base/WeakRef.h"

#include <vector>

#include "TestObjects.h"

namespace tessera::test {
namespace {

using WeakRefTest = FoundationTest;

// Reads its watcher from its destructor: by then the watcher must read null.
class Watched : public Probe {
public:
    using Probe::Probe;
    ~Watched() override {
        if (watcher != nullptr) seenInDestructor = watcher->get();
    }
    WeakRef<Watched>* watcher = nullptr;
    static inline Watched* seenInDestructor = nullptr;
};

TEST_F(WeakRefTest, ReadsNullOnceTheLastReferenceGoesWithoutKeepingTheObject) {
    int destroyed = 0;
    auto* object = new Watched(&destroyed);
    WeakRef<Watched> a(object);
    WeakRef<Watched> b = a;
    std::vector<WeakRef<Watched>> many(40, WeakRef<Watched>(object));  // copies as the vector grows
    many.resize(200, a);
    WeakRef<Watched> moved;
    moved = b;
    b.reset();
    EXPECT_EQ(object->retainCount(), 1u) << "watching takes no reference";
    EXPECT_EQ(a.get(), object);
    EXPECT_EQ(moved.get(), object);
    EXPECT_EQ(b.get(), nullptr);

    a = object;  // watching it again changes nothing
    EXPECT_EQ(a.get(), object);
    object->watcher = &a;
    Watched::seenInDestructor = object;
    object->release();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Watched::seenInDestructor, nullptr) << "null before the destructors run";
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(moved.get(), nullptr);
    for (const auto& w : many) EXPECT_EQ(w.get(), nullptr);
    EXPECT_FALSE(a);
}

TEST_F(WeakRefTest, WatchersThatGoFirstOrMoveOnLeaveTheObjectAlone) {
    int destroyed = 0;
    auto* first = new Probe(&destroyed);
    auto* second = new Probe(&destroyed);
    {
        WeakRef<Probe> w(first);
        WeakRef<Probe> other(first);
        w = second;  // moves on: only `other` still watches the first
        EXPECT_EQ(w.get(), second);
        first->release();
        EXPECT_EQ(other.get(), nullptr);
        EXPECT_EQ(w.get(), second);
    }
    // The watchers went before the object: its end finds none.
    second->release();
    EXPECT_EQ(destroyed, 2);
    // An object deleted without a last release (a failed init) clears its watchers too.
    auto* deleted = new Probe(&destroyed);
    WeakRef<Probe> watcher(deleted);
    delete deleted;
    EXPECT_EQ(watcher.get(), nullptr);
}

}  // namespace
}  // namespace tessera::test

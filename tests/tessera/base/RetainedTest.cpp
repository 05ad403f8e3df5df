#include "tessera/base/Retained.h"

#include "TestObjects.h"
#include "tessera/base/Create.h"

namespace tessera::test {
namespace {

using RetainedTest = FoundationTest;

// Holds a reference to another probe, so releasing one can destroy the next.
class Holder : public Probe {
public:
    using Probe::Probe;
    bool init() { return true; }
    bool initWithFlag(bool ok) { return ok; }
    Retained<Object> next;
};

TEST_F(RetainedTest, RetainsReleasesAndSurvivesSelfAndChainedAssignment) {
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    {
        Retained<Probe> a(probe);
        EXPECT_EQ(probe->retainCount(), 2u);
        a = probe;  // same object: no change
        EXPECT_EQ(probe->retainCount(), 2u);
        Retained<Probe> b = a;
        EXPECT_EQ(probe->retainCount(), 3u);
        Retained<Probe> c = std::move(b);
        EXPECT_EQ(b.get(), nullptr);
        EXPECT_EQ(probe->retainCount(), 3u);
        c = nullptr;
        EXPECT_EQ(probe->retainCount(), 2u);
    }
    EXPECT_EQ(probe->retainCount(), 1u);
    probe->release();
    EXPECT_EQ(destroyed, 1);

    // Replacing a holder by the object it alone keeps alive: the new one is retained first.
    int gone = 0;
    auto* outer = new Holder(&gone);
    auto* inner = new Probe(&gone);
    outer->next = inner;
    inner->release();
    Retained<Object> slot(outer);
    outer->release();
    slot = outer->next.get();
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(slot->retainCount(), 1u);
}

TEST_F(RetainedTest, FactoryDeletesOnFailedInitAndAutoreleasesOtherwise) {
    EXPECT_EQ(makeAutoreleased<Holder>(&Holder::initWithFlag, false), nullptr);
    Holder* made = makeAutoreleased<Holder>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->autoreleaseCount(), 1u);
}

}  // namespace
}  // namespace tessera::test

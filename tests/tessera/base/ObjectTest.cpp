/*
 * Checks manual reference counting and autorelease pools: an object is born with one reference,
 * may hand it to the current pool, and dies when a release or a pop drops the last one. Probe
 * objects count their destructions through an int, so a test can see which step destroyed what.
 * Pools form a stack on which push, autorelease and pop act at the top. The fixture purges the
 * pool manager around each test, which is why pool counts can be stated as absolute numbers.
 */
#include "tessera/base/Object.h"

#include <set>
#include <thread>
#include <vector>

#include "TestObjects.h"
#include "tessera/base/PoolManager.h"

namespace tessera::test {
namespace {

using ObjectTest = FoundationTest;

TEST_F(ObjectTest, NewObjectsHaveOneReferenceAndConsecutiveIds) {
    auto* first = new Object();
    auto* second = new Object();
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(first->autoreleaseCount(), 0u);
    EXPECT_EQ(first->getScriptObjectId(), 0);
    // The ids differ by exactly one because no other object is created between the two
    // constructions.
    EXPECT_EQ(second->getObjectId(), first->getObjectId() + 1);
    EXPECT_TRUE(first->isEqual(first));
    EXPECT_FALSE(first->isEqual(second));
    first->release();
    second->release();
}

TEST_F(ObjectTest, ReleaseDeletesAtZero) {
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    probe->retain();
    probe->release();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(probe->retainCount(), 1u);
    probe->release();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ObjectTest, AutoreleaseHandsTheReferenceToThePoolUntilPop) {
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    EXPECT_EQ(probe->autorelease(), probe);
    // The count stays at 1: autorelease only defers a release, and the drop from 1 to 0 comes with
    // the pop.
    EXPECT_EQ(probe->retainCount(), 1u);
    EXPECT_EQ(probe->autoreleaseCount(), 1u);
    // The first autorelease pushed a pool implicitly.
    EXPECT_EQ(PoolManager::sharedPoolManager()->getPoolCount(), 1u);
    PoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ObjectTest, RetainedObjectSurvivesThePop) {
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    probe->autorelease();
    // Raises the count to 2, so the pop takes back the pool's share and leaves 1. Without this
    // retain the pop would destroy the probe and the checks after it would read freed memory.
    probe->retain();
    PoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(probe->retainCount(), 1u);
    EXPECT_EQ(probe->autoreleaseCount(), 0u);
    probe->release();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ObjectTest, DoubleAutoreleaseIsReleasedTwice) {
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    probe->retain();
    probe->retain();
    // One reference from new and two retains make 3. Each autorelease adds its own pool entry, so
    // the pop releases twice: 3 - 2 = 1.
    probe->autorelease();
    probe->autorelease();
    EXPECT_EQ(probe->retainCount(), 3u);
    EXPECT_EQ(probe->autoreleaseCount(), 2u);
    EXPECT_EQ(PoolManager::sharedPoolManager()->getCurrentPool()->count(), 2u);
    PoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(probe->retainCount(), 1u);
    EXPECT_EQ(probe->autoreleaseCount(), 0u);
    probe->release();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ObjectTest, PopBeforeAnyPoolAndWithOnePool) {
    PoolManager* manager = PoolManager::sharedPoolManager();
    manager->pop();  // nothing to pop yet
    EXPECT_EQ(manager->getCurrentPool(), nullptr);
    EXPECT_EQ(manager->getPoolCount(), 0u);

    manager->push();
    AutoreleasePool* only = manager->getCurrentPool();
    (new Object())->autorelease();
    manager->pop();
    // Popping the last pool empties it but keeps it in place, so the count stays at 1 and the
    // pointer is the same.
    EXPECT_EQ(manager->getPoolCount(), 1u);
    EXPECT_EQ(manager->getCurrentPool(), only);
    EXPECT_EQ(only->count(), 0u);
}

TEST_F(ObjectTest, NestedPushPopRestoresThePreviousPool) {
    PoolManager* manager = PoolManager::sharedPoolManager();
    manager->push();
    AutoreleasePool* outer = manager->getCurrentPool();
    int outerDestroyed = 0;
    int innerDestroyed = 0;
    (new Probe(&outerDestroyed))->autorelease();

    manager->push();
    EXPECT_NE(manager->getCurrentPool(), outer);
    EXPECT_EQ(manager->getPoolCount(), 2u);
    (new Probe(&innerDestroyed))->autorelease();
    manager->pop();

    // The inner pop releases only what was autoreleased after the second push.
    EXPECT_EQ(innerDestroyed, 1);
    EXPECT_EQ(outerDestroyed, 0);
    EXPECT_EQ(manager->getCurrentPool(), outer);
    EXPECT_EQ(manager->getPoolCount(), 1u);
    manager->pop();
    EXPECT_EQ(outerDestroyed, 1);
}

TEST_F(ObjectTest, DeletingAnAutoreleasedObjectTakesItOutOfThePool) {
    PoolManager* manager = PoolManager::sharedPoolManager();
    int destroyed = 0;
    auto* kept = new Probe();
    kept->autorelease();
    // Lets `kept` outlive the pop, so that its count can still be read afterwards: 2 before, 1
    // after.
    kept->retain();
    auto* doomed = new Probe(&destroyed);
    doomed->autorelease();
    doomed->autorelease();
    // A direct delete skips the pending releases, so both pool entries must go with the object:
    // three entries become one, that of `kept`.
    delete doomed;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(manager->getCurrentPool()->count(), 1u);
    manager->pop();  // must not touch the deleted object
    EXPECT_EQ(kept->retainCount(), 1u);
    kept->release();
}

TEST_F(ObjectTest, DeletingAnObjectOfAnOlderPoolLeavesNoDanglingEntry) {
    PoolManager* manager = PoolManager::sharedPoolManager();
    manager->push();
    AutoreleasePool* older = manager->getCurrentPool();
    auto* doomed = new Probe();
    doomed->autorelease();
    auto* kept = new Probe();
    kept->autorelease();
    kept->retain();

    manager->push();
    // Pays for the second autorelease: two references, with one release pending in each pool. The
    // delete must therefore clean the older pool as well as the current one.
    doomed->retain();
    doomed->autorelease();  // now in both pools
    EXPECT_EQ(doomed->autoreleaseCount(), 2u);
    delete doomed;

    EXPECT_EQ(manager->getCurrentPool()->count(), 0u);
    EXPECT_EQ(older->count(), 1u);
    EXPECT_TRUE(older->contains(kept));
    manager->pop();
    manager->pop();  // clears the older pool: only `kept` is released
    EXPECT_EQ(kept->retainCount(), 1u);
    kept->release();
}

TEST_F(ObjectTest, PurgeReleasesEveryPool) {
    PoolManager* manager = PoolManager::sharedPoolManager();
    int destroyed = 0;
    (new Probe(&destroyed))->autorelease();
    manager->push();
    (new Probe(&destroyed))->autorelease();
    // Two pools exist here, the one pushed implicitly by the first autorelease and the explicit
    // one; the purge must empty both.
    PoolManager::purgePoolManager();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(PoolManager::sharedPoolManager()->getPoolCount(), 0u);
}

TEST_F(ObjectTest, ObjectIdsAreUniqueWhenWorkersCreateObjects) {
    // Workers create objects; the main thread destroys them.
    constexpr int kPerThread = 2000;
    // One list per thread, so the lists need no lock and the id counter is what the threads
    // contend for.
    std::vector<Object*> made[4];
    std::vector<std::thread> threads;
    for (auto& list : made) {
        threads.emplace_back([&list] {
            for (int i = 0; i < kPerThread; ++i) {
                list.push_back(new Object());
            }
        });
    }
    // The lists may be read only after every worker has finished writing.
    for (auto& thread : threads) {
        thread.join();
    }
    std::set<unsigned int> ids;
    for (auto& list : made) {
        for (Object* object : list) {
            // The id is read first, since the release destroys the object.
            ids.insert(object->getObjectId());
            object->release();
        }
    }
    // A duplicate id would collapse in the set and leave fewer than 4 * 2000 = 8000 entries.
    EXPECT_EQ(ids.size(), 4u * kPerThread);
}

}  // namespace
}  // namespace tessera::test

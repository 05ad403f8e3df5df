/*
 * Checks that a set holds one reference to each distinct member and gives it back on removal or
 * when the set itself dies. Sets from create() belong to the autorelease pool, so the cases do not
 * release them, while objects made with new start with a reference that the case must give up. The
 * table runs its cases in turn and pops the pool after each.
 */
#include "tessera/base/Set.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TestObjects.h"

namespace tessera::test {
namespace {

using SetTest = FoundationTest;

struct Case {
    std::string name;
    std::function<void()> run;
};

TEST_F(SetTest, Cases) {
    const std::vector<Case> cases = {
        {"adding a member again does not retain it again",
         [] {
             Set* set = Set::create();
             auto* object = new Object();
             set->addObject(object);
             set->addObject(object);
             EXPECT_EQ(set->count(), 1);
             // One reference from new and one from the set; the second add took none.
             EXPECT_EQ(object->retainCount(), 2u);
             EXPECT_TRUE(set->containsObject(object));
             object->release();
         }},
        {"members are kept in address order",
         [] {
             Set* set = Set::create();
             std::vector<Object*> objects;
             for (int i = 0; i < 5; ++i) {
                 // The pool takes over the creator's reference and the set adds its own, so
                 // nothing needs releasing by hand.
                 objects.push_back((new Object())->autorelease());
                 set->addObject(objects.back());
             }
             std::vector<Object*> walked(set->begin(), set->end());
             // Sorting the pointers gives the order in which the set is expected to walk its
             // members.
             std::sort(objects.begin(), objects.end());
             EXPECT_EQ(walked, objects);
             // The member with the lowest address is returned; an empty set gives null.
             EXPECT_EQ(set->anyObject(), objects.front());
             EXPECT_EQ(Set::create()->anyObject(), nullptr);
         }},
        {"copy retains each member once more and is owned by the caller",
         [] {
             Set* set = Set::create();
             auto* object = new Object();
             set->addObject(object);
             Set* copy = set->copy();
             Set* mutableCopy = set->mutableCopy();
             // One reference from new and one from each of the three sets.
             EXPECT_EQ(object->retainCount(), 4u);
             EXPECT_EQ(copy->retainCount(), 1u);
             EXPECT_EQ(copy->autoreleaseCount(), 0u);
             EXPECT_TRUE(copy->containsObject(object));
             // Neither copy is in a pool, so each is released by hand, and the count falls from 4
             // to 2.
             copy->release();
             mutableCopy->release();
             EXPECT_EQ(object->retainCount(), 2u);
             object->release();
         }},
        {"removeObject releases a member only",
         [] {
             Set* set = Set::create();
             auto* member = new Object();
             auto* stranger = new Object();
             set->addObject(member);
             // Removing an object that is not a member must leave its count alone, or its owner's
             // reference would be lost.
             set->removeObject(stranger);
             EXPECT_EQ(stranger->retainCount(), 1u);
             set->removeObject(member);
             EXPECT_EQ(member->retainCount(), 1u);
             EXPECT_EQ(set->count(), 0);
             member->release();
             stranger->release();
         }},
        {"removeAllObjects releases every member once",
         [] {
             Set* set = Set::create();
             auto* a = new Object();
             auto* b = new Object();
             set->addObject(a);
             set->addObject(b);
             // Takes each count from 2 to 1, so the case's own references are still valid below.
             set->removeAllObjects();
             EXPECT_EQ(set->count(), 0);
             EXPECT_EQ(a->retainCount(), 1u);
             EXPECT_EQ(b->retainCount(), 1u);
             a->release();
             b->release();
         }},
    };
    for (const Case& c : cases) {
        // Names the running case in a failure message.
        SCOPED_TRACE(c.name);
        c.run();
        // Destroys this case's sets, and with them the references they still hold, before the next
        // case begins.
        PoolManager::sharedPoolManager()->pop();
    }
}

TEST_F(SetTest, DestroyedTouchSetLeavesNoMemberBehind) {
    int destroyed = 0;
    Set* touches = Set::create();
    for (int i = 0; i < 3; ++i) {
        auto* touch = new Probe(&destroyed);
        touches->addObject(touch);
        // Leaves the set as sole owner, so the touches live until the pop destroys the set.
        touch->release();
    }
    EXPECT_EQ(destroyed, 0);
    PoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(destroyed, 3);
}

}  // namespace
}  // namespace tessera::test

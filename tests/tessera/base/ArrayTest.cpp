/*
 * Checks the reference-counted Array through its methods, then the plain value and object arrays
 * through their functions and fields. Ownership is read from retain counts: an object made with
 * new starts with the test's one reference, and each slot that holds it adds one. The Array cases
 * are closures run in turn, with the autorelease pool popped after each, so autoreleased objects
 * don't carry over from one to the next. The last test drives an Array and a std::vector through
 * the same random steps, punching holes straight into the array's storage, and expects them to
 * read alike.
 */
#include "tessera/base/Array.h"

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "TestObjects.h"
#include "tessera/base/PoolManager.h"
#include "tessera/base/String.h"
#include "tessera/base/ValueArray.h"

namespace tessera::test {
namespace {

using ArrayTest = FoundationTest;

// The name goes into the failure trace, and the closure keeps each case's locals apart.
struct Case {
    std::string name;
    std::function<void()> run;
};

TEST_F(ArrayTest, Cases) {
    const std::vector<Case> cases = {
        {"new array has capacity 1 and grows 2 then 4",
         [] {
             auto* array = new Array();
             EXPECT_EQ(array->capacity(), 1u);
             EXPECT_EQ(array->count(), 0u);
             std::vector<unsigned> capacities;
             for (int i = 0; i < 3; ++i) {
                 // After the release the array holds the one reference left, so releasing the
                 // array at the end frees the objects too.
                 auto* object = new Object();
                 array->addObject(object);
                 object->release();
                 capacities.push_back(array->capacity());
             }
             // Growth waits until an element doesn't fit: the first fills the single slot, the
             // second doubles it to 2, the third to 4.
             EXPECT_EQ(capacities, (std::vector<unsigned>{1, 2, 4}));
             array->release();
         }},
        {"ten at once double until they fit",
         [] {
             auto* source = Array::createWithCapacity(10);
             for (int i = 0; i < 10; ++i) {
                 source->addObject((new Object())->autorelease());
             }
             auto* target = Array::create();
             // Starting from capacity 1, doubling passes 2, 4 and 8 and stops at 16, the first
             // that holds ten.
             target->addObjectsFromArray(source);
             EXPECT_EQ(target->count(), 10u);
             EXPECT_EQ(target->capacity(), 16u);
             EXPECT_EQ(target->getObjectAtIndex(9), source->getObjectAtIndex(9));
         }},
        {"absent object and empty array",
         [] {
             auto* array = Array::create();
             auto* object = new Object();
             // The largest 32-bit unsigned value means not found.
             EXPECT_EQ(array->getIndexOfObject(object), 4294967295u);
             EXPECT_EQ(array->getLastObject(), nullptr);
             EXPECT_FALSE(array->containsObject(object));
             array->addObject(object);
             EXPECT_EQ(array->getIndexOfObject(object), 0u);
             EXPECT_EQ(array->getLastObject(), object);
             array->removeLastObject();
             array->removeLastObject();  // empty: nothing to remove
             // Back to the test's own reference: the first removal returned the array's, and the
             // second, on an empty array, took nothing.
             EXPECT_EQ(object->retainCount(), 1u);
             object->release();
         }},
        {"remove at index with and without release",
         [] {
             auto* a = new Object();
             auto* b = new Object();
             auto* c = new Object();
             // The null ends the argument list and isn't stored.
             auto* array = Array::createWithObjects(a, b, c, nullptr);
             EXPECT_EQ(b->retainCount(), 2u);
             // With false the slot goes but its reference isn't released. The count of b stays at
             // 2, and whoever calls it this way takes over that reference.
             array->removeObjectAtIndex(1, false);
             EXPECT_EQ(b->retainCount(), 2u);
             // The gap closes at once, so c moves from index 2 to 1.
             EXPECT_EQ(array->getObjectAtIndex(1), c);
             array->removeObjectAtIndex(0, true);
             EXPECT_EQ(a->retainCount(), 1u);
             EXPECT_EQ(array->count(), 1u);
             b->release();  // the array's former reference
             for (Object* object : {a, b, c}) {
                 object->release();
             }
         }},
        {"replace keeps the count, retains the new and releases the old once",
         [] {
             auto* a = new Object();
             auto* b = new Object();
             auto* fresh = new Object();
             auto* array = Array::createWithObjects(a, b, nullptr);
             array->replaceObjectAtIndex(0, fresh);
             EXPECT_EQ(array->count(), 2u);
             EXPECT_EQ(array->getObjectAtIndex(0), fresh);
             EXPECT_EQ(array->getObjectAtIndex(1), b);
             // One reference from the test and one from the slot, while a, now out of the array,
             // is back to the test's own.
             EXPECT_EQ(fresh->retainCount(), 2u);
             EXPECT_EQ(a->retainCount(), 1u);
             for (Object* object : {a, b, fresh}) {
                 object->release();
             }
         }},
        {"insert shifts the rest",
         [] {
             // Handed to the pool, so this case needs no releases of its own; the pop after it
             // drops them.
             auto* a = (new Object())->autorelease();
             auto* b = (new Object())->autorelease();
             auto* c = (new Object())->autorelease();
             auto* array = Array::createWithObjects(a, c, nullptr);
             array->insertObject(b, 1);
             EXPECT_EQ(array->getObjectAtIndex(0), a);
             EXPECT_EQ(array->getObjectAtIndex(1), b);
             EXPECT_EQ(array->getObjectAtIndex(2), c);
             array->removeObject(b);
             EXPECT_EQ(array->getObjectAtIndex(1), c);
         }},
        {"create with objects: null first gives null, else each retained once",
         [] {
             // A null first argument ends the list before it begins, and the result is null
             // instead of an empty array.
             EXPECT_EQ(Array::createWithObjects(nullptr, nullptr), nullptr);
             // Nothing was autoreleased on the way to that null. The check relies on the pool
             // being empty when the case starts, which the pop after the case before it provides.
             EXPECT_EQ(PoolManager::sharedPoolManager()->getCurrentPool()->count(), 0u);
             auto* a = new Object();
             auto* b = new Object();
             auto* array = Array::createWithObjects(a, b, nullptr);
             ASSERT_NE(array, nullptr);
             EXPECT_EQ(array->count(), 2u);
             EXPECT_EQ(a->retainCount(), 2u);
             EXPECT_EQ(b->retainCount(), 2u);
             a->release();
             b->release();
         }},
        {"clone skips what cannot be cloned",
         [] {
             auto* text = String::create("a");
             auto* plain = (new Object())->autorelease();
             auto* array = Array::createWithObjects(text, plain, nullptr);
             Array* copy = array->clone();
             // An assertion that stops the case, because index 0 is read next.
             ASSERT_EQ(copy->count(), 1u);
             auto* copiedText = dynamic_cast<String*>(copy->getObjectAtIndex(0));
             ASSERT_NE(copiedText, nullptr);
             // A different object with the same text: the element itself was cloned, not shared.
             EXPECT_NE(copiedText, text);
             EXPECT_STREQ(copiedText->getCString(), "a");
             // Room was set aside for both source elements, though one was skipped.
             EXPECT_EQ(copy->capacity(), 2u);
             // An empty source still gives one slot, never a capacity of 0.
             EXPECT_EQ(Array::createWithArray(Array::create())->capacity(), 1u);
         }},
        {"remove all releases every element, last first",
         [] {
             std::vector<int> order;
             // Writes its id to the log when destroyed, which makes the order of the releases
             // visible.
             struct Ordered : Object {
                 Ordered(std::vector<int>* log, int id) : log(log), id(id) {}
                 ~Ordered() override { log->push_back(id); }
                 std::vector<int>* log;
                 int id;
             };
             auto* array = new Array();
             for (int id = 1; id <= 3; ++id) {
                 auto* object = new Ordered(&order, id);
                 array->addObject(object);
                 // The array must hold the last reference, or removal would destroy nothing and
                 // the log would stay empty.
                 object->release();
             }
             array->removeAllObjects();
             EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
             array->release();
         }},
        {"a null slot is kept without a retain",
         [] {
             auto* a = new Object();
             auto* array = Array::createWithObjects(a, nullptr);
             // The slot stays and still counts, and the old element is released as in any
             // replacement.
             array->replaceObjectAtIndex(0, nullptr);
             EXPECT_EQ(array->count(), 1u);
             EXPECT_EQ(array->getObjectAtIndex(0), nullptr);
             EXPECT_EQ(a->retainCount(), 1u);
             a->release();
         }},
    };
    // A failed ASSERT inside a case returns from its closure only, so the pop and the remaining
    // cases still run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        // Releases what the case autoreleased, so the next one starts with an empty pool.
        PoolManager::sharedPoolManager()->pop();
    }
}

// Unlike Array, this one doubles as soon as an addition would fill it. From capacity 1, the first
// append would leave no free slot, so it grows to 2; the second element takes it to 4, and the
// third fits with one slot spare.
TEST(ValueArrayTest, GrowsEagerlyAndKeepsOneFreeSlot) {
    ValueArray* values = value_array_new(1);
    // Plain ints will do, since the array stores addresses and neither retains nor releases them.
    int a = 0, b = 0, c = 0;
    value_array_append(values, &a);
    EXPECT_EQ(values->capacity, 2u);
    value_array_insert_at(values, &b, 0);  // would fill it: doubles first
    EXPECT_EQ(values->capacity, 4u);
    value_array_append(values, &c);
    EXPECT_EQ(values->count, 3u);
    EXPECT_LT(values->count, values->capacity);
    EXPECT_EQ(values->items[0], &b);
    EXPECT_EQ(values->items[1], &a);
    EXPECT_TRUE(value_array_contains(values, &c));

    value_array_remove_value(values, &a);
    EXPECT_EQ(values->count, 2u);
    // The elements stood as b, a, c, and c has closed the gap left by a.
    EXPECT_EQ(values->items[1], &c);
    value_array_remove_value(values, &a);  // absent
    EXPECT_EQ(values->count, 2u);
    value_array_remove_at(values, 0);
    EXPECT_EQ(values->items[0], &c);
    value_array_remove_all(values);
    EXPECT_EQ(values->count, 0u);
    EXPECT_FALSE(value_array_contains(values, &c));
    value_array_free(values);
    // Freeing a null array is allowed.
    value_array_free(nullptr);
}

TEST(ObjectArrayTest, FreeReleasesAndClearsThePointer) {
    ObjectArray* array = object_array_new(0);
    // A requested capacity of 0 is raised to 1, so doubling has something to work from.
    EXPECT_EQ(array->capacity, 1u);
    auto* object = new Object();
    EXPECT_EQ(object_array_append_with_resize(array, object), 1u);
    // The same object goes in twice, and with one slot taken the insertion has to make room
    // itself. Two slots and the test's own reference make 3.
    object_array_insert_at(array, object, 0);
    EXPECT_EQ(object->retainCount(), 3u);
    // Takes out one occurrence and releases it; the other stays.
    object_array_remove_object(array, object, true);
    EXPECT_EQ(array->count, 1u);
    // Takes the address of the pointer so that it can set it to null, which makes the second free
    // below harmless.
    object_array_free(&array);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(object->retainCount(), 1u);
    object_array_free(&array);  // null record: nothing
    object->release();
}

}  // namespace
}  // namespace tessera::test

namespace tessera::test {
namespace {

// An array that has had elements punched out reads, through every operation, as a plain vector
// from which the same elements were erased: random punches (from the front, the back, the middle,
// in runs), reads, insertions, appends and growth, against the vector, with the references each
// element holds counted.
TEST_F(ArrayTest, PunchedArraysReadAsIfEachPunchHadBeenARemoval) {
    // A fixed seed, so a failure comes back on every run.
    std::mt19937 random(85);
    std::vector<Object*> pool;
    // Arrays are filled by random draws from these 64, so the same object can sit in several slots
    // at once.
    for (int i = 0; i < 64; ++i) pool.push_back(new Object());
    for (int round = 0; round < 60; ++round) {
        auto* array = new Array();
        std::vector<Object*> model;
        // Compares the count first, while holes may still be open, then each element. Once they
        // have been read, no hole may be left.
        auto check = [&](const char* step) {
            ASSERT_EQ(array->count(), model.size()) << step << ", round " << round;
            for (size_t i = 0; i < model.size(); ++i)
                ASSERT_EQ(array->getObjectAtIndex(static_cast<unsigned>(i)), model[i]) << step << " at " << i;
            ASSERT_EQ(array->data->holes, 0u) << step;
        };
        // Where an element is among the slots: punches leave everyone else in theirs.
        auto slotOfIndex = [&](size_t index) {
            unsigned int seen = 0;
            for (unsigned int slot = 0; slot < array->data->count; ++slot) {
                if (array->data->items[slot] == nullptr) continue;
                if (seen++ == index) return slot;
            }
            return kObjectArrayNotFound;
        };
        const int size = static_cast<int>(random() % 60) + 1;
        for (int i = 0; i < size; ++i) {
            Object* object = pool[random() % pool.size()];
            array->addObject(object);
            model.push_back(object);
        }
        // Ends early once the model is empty, since the steps below take a remainder by its size.
        for (int step = 0; step < 80 && !model.empty(); ++step) {
            // Six values in ten punch, and one each inserts, appends, removes the last or copies.
            const unsigned int what = static_cast<unsigned int>(random() % 10);
            if (what < 6) {
                // A run of punches: at the front, at the back or anywhere.
                const unsigned int run = static_cast<unsigned int>(random() % 5) + 1;
                // Tested before each punch, because a run can empty the array part way.
                for (unsigned int k = 0; k < run && !model.empty(); ++k) {
                    size_t index = random() % model.size();
                    // 0 punches at the front, 1 at the back, and 2 to 5 keep the random place.
                    if (what == 0) index = 0;
                    if (what == 1) index = model.size() - 1;
                    // The slot is looked up afresh each time, since earlier punches leave holes
                    // that shift index against slot. With true the array's reference is given
                    // back.
                    object_array_punch(array->data, slotOfIndex(index), true);
                    model.erase(model.begin() + static_cast<long>(index));
                    // The count must leave out the holes straight away, before any read has closed
                    // them.
                    ASSERT_EQ(array->count(), model.size());
                }
                // Checking closes the holes, so it is done about one time in three; otherwise they
                // stay open for the next operation to meet.
                if (random() % 3 == 0) check("after punches");
            } else if (what == 6) {
                Object* object = pool[random() % pool.size()];
                // The extra one lets the insertion land at the very end.
                const size_t index = random() % (model.size() + 1);
                array->insertObject(object, static_cast<unsigned int>(index));
                model.insert(model.begin() + static_cast<long>(index), object);
                check("after an insertion");
            } else if (what == 7) {
                // Appends land after the holes and keep their place when those close.
                for (int k = 0; k < 9; ++k) {
                    // Nine at a time, to make growth likely while holes are open.
                    Object* object = pool[random() % pool.size()];
                    array->addObject(object);
                    model.push_back(object);
                }
                check("after appends");
            } else if (what == 8) {
                const size_t index = random() % model.size();
                // Duplicates are possible, so the expected answer is the first equal element,
                // which may come before the index drawn.
                EXPECT_EQ(array->getIndexOfObject(model[index]),
                          static_cast<unsigned int>(std::find(model.begin(), model.end(), model[index]) - model.begin()));
                // The last slot may be a hole, and the last real element is still the one to
                // return.
                EXPECT_EQ(array->getLastObject(), model.back());
                array->removeLastObject();
                model.pop_back();
                check("after removing the last");
            } else {
                auto* other = Array::create();
                // The source may have open holes here, and the copy must receive the elements
                // without them.
                other->addObjectsFromArray(array);
                ASSERT_EQ(other->count(), model.size());
                for (size_t i = 0; i < model.size(); ++i)
                    ASSERT_EQ(other->getObjectAtIndex(static_cast<unsigned>(i)), model[i]);
            }
        }
        check("at the end");
        array->release();
    }
    // The copies made above are autoreleased and still hold references, so the pool is emptied
    // before the counts are read.
    PoolManager::sharedPoolManager()->getCurrentPool()->clear();
    // Every reference the arrays took has been given back.
    for (Object* object : pool) {
        // One reference, the test's own: a punch that failed to release would leave more, and a
        // double release fewer.
        EXPECT_EQ(object->retainCount(), 1u);
        object->release();
    }
}

}  // namespace
}  // namespace tessera::test

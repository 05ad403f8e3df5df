/*
 * Checks the Dictionary container through a table of named cases, each a lambda that builds its
 * own dictionaries. They cover how the first key fixes the key kind, how elements keep insertion
 * order, and how storing and removing change reference counts. One loop runs the table and pops
 * the autorelease pool after each case, so objects from one case do not pile up into the next.
 * Loading from a file is a separate test because it needs a temporary directory and checks who
 * owns the result.
 */
#include "tessera/base/Dictionary.h"

#include <functional>
#include <string>
#include <vector>

#include "TestObjects.h"
#include "tessera/base/Array.h"
#include "tessera/base/Integer.h"
#include "tessera/base/String.h"
#include "tests/support/TestSupport.h"

namespace tessera::test {
namespace {

using DictionaryTest = FoundationTest;

// One table row: the name is shown when an expectation fails, and the callable holds the whole
// scenario.
struct DictionaryCase {
    std::string name;
    std::function<void()> run;
};

// Follows the element chain from first to last, so the result shows the dictionary's iteration
// order. It reads string keys, so an element with an integer key would add an empty string.
std::vector<std::string> keysInOrder(Dictionary* dictionary) {
    std::vector<std::string> keys;
    for (DictElement* e = dictionary->firstElement(); e != nullptr; e = e->getNext()) {
        keys.push_back(e->getStrKey());
    }
    return keys;
}

TEST_F(DictionaryTest, Cases) {
    const std::vector<DictionaryCase> cases = {
        {"an untouched dictionary finds nothing",
         [] {
             Dictionary* d = Dictionary::create();
             EXPECT_EQ(d->getKeyKind(), Dictionary::kKeyKindUnset);
             EXPECT_EQ(d->count(), 0u);
             EXPECT_EQ(d->objectForKey("a"), nullptr);
             // The typed literal selects the integer overload. Before any insert, both kinds of
             // lookup miss.
             EXPECT_EQ(d->objectForKey(intptr_t{1}), nullptr);
             d->removeObjectForKey("a");
             // With no key kind fixed yet the answer is null, not an empty array. Callers have to
             // allow for both, as the allKeysForObject case shows.
             EXPECT_EQ(d->allKeysForObject(d), nullptr);
         }},
        {"the first string key fixes the string kind",
         [] {
             Dictionary* d = Dictionary::create();
             d->setObject(String::create("1"), "one");
             EXPECT_EQ(d->getKeyKind(), Dictionary::kKeyKindString);
             // The stored key is the text "1". Lookups do not convert between kinds, so the
             // integer 1 misses.
             EXPECT_EQ(d->objectForKey(intptr_t{1}), nullptr);
             d->removeAllObjects();
             // Emptying the dictionary does not make it neutral again: the kind outlives the
             // elements.
             EXPECT_EQ(d->getKeyKind(), Dictionary::kKeyKindString);
         }},
        {"setting the same object again changes nothing",
         [] {
             Dictionary* d = Dictionary::create();
             auto* value = new Object();
             d->setObject(value, "a");
             d->setObject(String::create("b"), "b");
             // Storing the object already held under "a" must neither retain it again nor move the
             // key behind "b".
             d->setObject(value, "a");
             EXPECT_EQ(d->count(), 2u);
             // One reference comes from new and one from the dictionary.
             EXPECT_EQ(value->retainCount(), 2u);
             EXPECT_EQ(keysInOrder(d), (std::vector<std::string>{"a", "b"}));
             value->release();
         }},
        {"a different object releases the old once and moves the key to the end",
         [] {
             Dictionary* d = Dictionary::create();
             auto* old = new Object();
             auto* fresh = new Object();
             d->setObject(old, "a");
             d->setObject(String::create("b"), "b");
             // Replacing a value removes the old element and appends a new one, so "a" ends up
             // after "b".
             d->setObject(fresh, "a");
             // Only this test's own reference is left. A second release by the dictionary would
             // have destroyed the object before this line.
             EXPECT_EQ(old->retainCount(), 1u);
             EXPECT_EQ(fresh->retainCount(), 2u);
             EXPECT_EQ(d->objectForKey("a"), fresh);
             EXPECT_EQ(keysInOrder(d), (std::vector<std::string>{"b", "a"}));
             old->release();
             fresh->release();
         }},
        {"integer keys",
         [] {
             Dictionary* d = Dictionary::create();
             auto* big = Integer::create(2);
             const intptr_t wide = intptr_t{1} << 40;  // keys are pointer-sized
             d->setObject(Integer::create(1), intptr_t{1});
             d->setObject(big, wide);
             EXPECT_EQ(d->getKeyKind(), Dictionary::kKeyKindInteger);
             EXPECT_EQ(d->objectForKey(wide), big);
             // The low 32 bits of 1 << 40 are all zero, so a key cut to 32 bits would be found
             // here under 0.
             EXPECT_EQ(d->objectForKey(intptr_t{0}), nullptr);
             EXPECT_EQ(d->objectForKey("1"), nullptr);
             // An element with an integer key gives an empty string as its string key, not null.
             EXPECT_STREQ(d->firstElement()->getStrKey(), "");
             d->removeObjectForKey(intptr_t{1});
             EXPECT_EQ(d->count(), 1u);
             EXPECT_EQ(d->firstElement()->getIntKey(), wide);
         }},
        {"valueForKey of a non-string or absent value is an empty string",
         [] {
             Dictionary* d = Dictionary::create();
             d->setObject(Integer::create(5), "n");
             d->setObject(String::create("text"), "s");
             // The Integer 5 is not turned into "5". The result is a String in each of these
             // cases, so it can be used without a null check.
             EXPECT_STREQ(d->valueForKey("n")->getCString(), "");
             EXPECT_STREQ(d->valueForKey("missing")->getCString(), "");
             EXPECT_STREQ(d->valueForKey("s")->getCString(), "text");
         }},
        {"a 300-character key is stored as its last 256 characters",
         [] {
             Dictionary* d = Dictionary::create();
             const std::string key = std::string(44, 'x') + std::string(256, 'k');
             auto* first = String::create("1");
             auto* second = String::create("2");
             d->setObject(first, key);
             // 44 + 256 = 300 characters go in, and the 44 leading x characters are dropped.
             EXPECT_EQ(std::string(d->firstElement()->getStrKey()), std::string(256, 'k'));
             EXPECT_EQ(d->objectForKey(std::string(256, 'k')), first);
             // Only storing shortens the key. Lookup compares the full 300 characters and misses,
             // so a caller must search with the shortened form.
             EXPECT_EQ(d->objectForKey(key), nullptr);
             d->setObject(second, key);  // same stored key: replaced, not duplicated
             EXPECT_EQ(d->count(), 1u);
             EXPECT_EQ(d->objectForKey(std::string(256, 'k')), second);
         }},
        {"allKeysForObject",
         [] {
             Dictionary* d = Dictionary::create();
             auto* shared = String::create("v");
             d->setObject(shared, "a");
             // Matching is by object identity, so "b" must not show up in the result although its
             // text is equal.
             d->setObject(String::create("v"), "b");  // equal text, other object
             d->setObject(shared, "c");
             Array* keys = d->allKeysForObject(shared);
             ASSERT_EQ(keys->count(), 2u);
             EXPECT_STREQ(static_cast<String*>(keys->getObjectAtIndex(0))->getCString(), "a");
             EXPECT_STREQ(static_cast<String*>(keys->getObjectAtIndex(1))->getCString(), "c");
             // The key kind is set by now, so a value that is not found gives an empty array
             // instead of null.
             EXPECT_EQ(d->allKeysForObject(d)->count(), 0u);
         }},
        {"removeObjectsForKeys and removeAllObjects release",
         [] {
             Dictionary* d = Dictionary::create();
             auto* a = new Object();
             auto* b = new Object();
             d->setObject(a, "a");
             d->setObject(b, "b");
             d->setObject(String::create("c"), "c");
             // The null ends the argument list. "zz" was never stored and is skipped without
             // disturbing the other removals.
             d->removeObjectsForKeys(Array::createWithObjects(String::create("a"), String::create("zz"),
                                                              nullptr));
             EXPECT_EQ(a->retainCount(), 1u);
             EXPECT_EQ(keysInOrder(d), (std::vector<std::string>{"b", "c"}));
             d->removeObjectsForKeys(nullptr);
             d->removeAllObjects();
             EXPECT_EQ(b->retainCount(), 1u);
             EXPECT_EQ(d->count(), 0u);
             a->release();
             b->release();
         }},
        {"clone skips values that cannot be cloned",
         [] {
             Dictionary* d = Dictionary::create();
             d->setObject(String::create("s"), "s");
             // The autorelease hands the reference from new to the pool, so the object goes away
             // once the dictionary and the pool let go.
             d->setObject((new Object())->autorelease(), "plain");
             d->setObject(Integer::create(4), "i");
             Dictionary* copy = Dictionary::createWithDictionary(d);
             EXPECT_EQ(keysInOrder(copy), (std::vector<std::string>{"s", "i"}));
             // The copy is deep: the cloned String is a different object from the source's.
             EXPECT_NE(copy->objectForKey("s"), d->objectForKey("s"));
             EXPECT_EQ(static_cast<Integer*>(copy->objectForKey("i"))->getValue(), 4);

             Dictionary* numbers = Dictionary::create();
             numbers->setObject(Integer::create(9), intptr_t{3});
             Dictionary* numbersCopy = numbers->clone();
             EXPECT_EQ(static_cast<Integer*>(numbersCopy->objectForKey(intptr_t{3}))->getValue(), 9);
             // Cloning a dictionary that never had a key gives an empty dictionary, not null.
             EXPECT_EQ(Dictionary::create()->clone()->count(), 0u);
         }},
        {"the destructor releases every value",
         [] {
             int destroyed = 0;
             // Made with new so that the release below runs the destructor at once, without
             // waiting for the pool.
             auto* d = new Dictionary();
             auto* probe = new Probe(&destroyed);
             d->setObject(probe, "p");
             // From here the dictionary holds the only reference, so the probe's counter shows
             // exactly when it lets go.
             probe->release();
             EXPECT_EQ(destroyed, 0);
             d->release();
             EXPECT_EQ(destroyed, 1);
         }},
        {"an unreadable file gives null",
         [] {
             EXPECT_EQ(Dictionary::createWithContentsOfFile("/nonexistent/none.plist"), nullptr);
             EXPECT_EQ(Dictionary::newWithContentsOfFile("/nonexistent/none.plist"), nullptr);
         }},
    };
    for (const DictionaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed ASSERT inside a lambda leaves only that lambda, so the pool is still popped and
        // later cases still run.
        c.run();
        PoolManager::sharedPoolManager()->pop();
    }
}

TEST_F(DictionaryTest, ReadsAPropertyListFile) {
    vorta::test::TempDir dir;
    const std::string path = dir.write("values.plist",
                                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<plist version=\"1.0\"><dict>"
                                       "<key>name</key><string>tessera</string>"
                                       "</dict></plist>\n");
    // The new form gives the caller one reference and puts nothing in the pool, hence the explicit
    // release below.
    Dictionary* owned = Dictionary::newWithContentsOfFile(path.c_str());
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->retainCount(), 1u);
    EXPECT_EQ(owned->autoreleaseCount(), 0u);
    EXPECT_STREQ(owned->valueForKey("name")->getCString(), "tessera");
    owned->release();

    Dictionary* pooled = Dictionary::createWithContentsOfFile(path.c_str());
    ASSERT_NE(pooled, nullptr);
    // The create form leaves its reference with the pool, so releasing it here as well would be
    // one release too many.
    EXPECT_EQ(pooled->autoreleaseCount(), 1u);
    EXPECT_EQ(pooled->count(), 1u);
}

}  // namespace
}  // namespace tessera::test

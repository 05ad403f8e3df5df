/*
 * Checks the conversion between property list files and the engine's own Dictionary, Array and
 * String objects, in both directions. Reading turns numbers and booleans into strings, while
 * writing keeps only strings, arrays and dictionaries, so a round trip can lose entries. The
 * reading test runs once on an XML file and once on a binary one, and the others build their input
 * in the bundle or take it from the fixtures. Objects returned by the two
 * create...WithContentsOfFile calls belong to the caller, so each test releases them.
 */
#include <gtest/gtest.h>

#include <string>

#include "os/foundation/Paths.h"
#include "os/foundation/PropertyList.h"
#include "tessera/base/Array.h"
#include "tessera/base/Bool.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/Integer.h"
#include "tessera/base/String.h"
#include "tests/support/NestedDocuments.h"
#include "tests/tessera/platform/PlatformTestSupport.h"

namespace {

using tessera::Array;
using tessera::Dictionary;
using tessera::String;

// Gives null both when the key is missing and when the value is of another kind, so callers can
// assert on the result. The dictionary itself must not be null.
String* str(Dictionary* d, const char* key) { return dynamic_cast<String*>(d->objectForKey(key)); }

// The parameter is the fixture file's name. Tests declared with TEST_F on this class run once,
// without a parameter, and must not call GetParam().
class PropertyListConversionTest : public vorta::test::BundleTest,
                                   public ::testing::WithParamInterface<const char*> {};

TEST_P(PropertyListConversionTest, ReadsLeavesAsStringsAndDropsDatesAndData) {
  std::string path = vorta::test::fixturePath(std::string("platform/") + GetParam());
  Dictionary* d = files_->createDictionaryWithContentsOfFile(path);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->retainCount(), 1u);
  // The eight are the six leaves in the table below plus "frames" and "nested".
  EXPECT_EQ(d->count(), 8u);  // "created" (date) and "blob" (data) are left out
  EXPECT_EQ(d->objectForKey("created"), nullptr);
  EXPECT_EQ(d->objectForKey("blob"), nullptr);
  EXPECT_STREQ(d->firstElement()->getStrKey(), "name");  // document order

  // Booleans become "1" and "0", and numbers keep their text. The integer value is then read from
  // that text, so "0.5" gives 0 and "hero", which has no digits, gives 0 too.
  struct Case {
    const char* key;
    const char* text;
    int intValue;
  } cases[] = {{"name", "hero", 0}, {"count", "5", 5}, {"ratio", "0.5", 0},
               {"flag", "1", 1},    {"off", "0", 0},   {"offset", "-30", -30}};
  for (const auto& c : cases) {
    String* s = str(d, c.key);
    ASSERT_TRUE(s) << c.key;
    EXPECT_EQ(s->getString(), c.text) << c.key;
    EXPECT_EQ(s->intValue(), c.intValue) << c.key;
  }
  auto* frames = dynamic_cast<Array*>(d->objectForKey("frames"));
  ASSERT_TRUE(frames);
  ASSERT_EQ(frames->count(), 3u);  // the date element is left out
  EXPECT_EQ(dynamic_cast<String*>(frames->getObjectAtIndex(1))->getString(), "3");
  auto* x = dynamic_cast<Dictionary*>(frames->getObjectAtIndex(2));
  ASSERT_TRUE(x);
  EXPECT_EQ(str(x, "x")->getString(), "1");
  auto* nested = dynamic_cast<Dictionary*>(d->objectForKey("nested"));
  ASSERT_TRUE(nested);
  EXPECT_EQ(str(nested, "inner")->getString(), "value");
  EXPECT_EQ(nested->retainCount(), 1u);  // the container holds the only reference
  d->release();
}

// Both encodings are held to the same expectations, so the two readers must agree on order, texts
// and left-out entries.
INSTANTIATE_TEST_SUITE_P(XmlAndBinary, PropertyListConversionTest, ::testing::Values("types.plist", "types.bplist"));

TEST_F(PropertyListConversionTest, RootKindRules) {
  bundleFile("items.plist", "");
  std::string items = vorta::test::fixturePath("platform/items.bplist");
  std::string types = vorta::test::fixturePath("platform/types.plist");

  // This list has an array at its root, so it is no dictionary and the answer is null, the same as
  // for a missing file.
  EXPECT_EQ(files_->createDictionaryWithContentsOfFile(items), nullptr);
  EXPECT_EQ(files_->createDictionaryWithContentsOfFile("missing.plist"), nullptr);

  Array* a = files_->createArrayWithContentsOfFile(items);
  ASSERT_TRUE(a);
  ASSERT_EQ(a->count(), 3u);
  EXPECT_EQ(dynamic_cast<String*>(a->getObjectAtIndex(1))->getString(), "2");
  a->release();
  // The array reader never answers null in these cases: a dictionary at the root, a missing file
  // and an empty one each give an empty array. A caller cannot tell them from a list without
  // elements, and has to release the result either way.
  for (const std::string& unreadable : {types, std::string("missing.plist"), std::string("items.plist")}) {
    Array* empty = files_->createArrayWithContentsOfFile(unreadable);
    ASSERT_TRUE(empty) << unreadable;
    EXPECT_EQ(empty->count(), 0u);
    empty->release();
  }
  // Names are resolved through the search paths.
  bundleFile("sheets/hero.plist", "<plist version=\"1.0\"><dict><key>k</key><string>v</string></dict></plist>");
  files_->setSearchPaths({"sheets"});
  Dictionary* hero = files_->createDictionaryWithContentsOfFile("hero.plist");
  ASSERT_TRUE(hero);
  EXPECT_EQ(str(hero, "k")->getString(), "v");
  hero->release();
}

// A sheet nested past the readers' bound (a sprite sheet's frames in 100,000 arrays) reads as one
// that cannot be read; at the bound it reads.
TEST_F(PropertyListConversionTest, AListNestedPastTheBoundReadsAsUnreadable) {
  // The bound is tried in both the XML and the binary reader. The failure shows up as null from
  // the dictionary call and as an empty array from the array call.
  bundleFile("deep.plist", vorta::test::nestedXmlPlist(100000, true));
  bundleFile("deep-list.plist", vorta::test::nestedBinaryPlist(100000, false));
  bundleFile("bound.plist", vorta::test::nestedXmlPlist(os::kMaxJsonDepth, true));
  EXPECT_EQ(files_->createDictionaryWithContentsOfFile("deep.plist"), nullptr);
  Array* empty = files_->createArrayWithContentsOfFile("deep-list.plist");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->count(), 0u);
  empty->release();
  Dictionary* bound = files_->createDictionaryWithContentsOfFile("bound.plist");
  ASSERT_TRUE(bound);
  EXPECT_TRUE(dynamic_cast<Dictionary*>(bound->objectForKey("k")));
  bound->release();
}

TEST_F(PropertyListConversionTest, WritesDictionariesArraysAndStringsOnly) {
  auto* d = Dictionary::create();
  d->setObject(String::create("hero"), "name");
  // Integers and booleans have no place in what the writer accepts, so "count" and "flag" vanish,
  // and the list of three below is saved with two elements.
  d->setObject(tessera::Integer::create(5), "count");
  d->setObject(tessera::Bool::create(true), "flag");
  auto* list = Array::create();
  list->addObject(String::create("a"));
  list->addObject(tessera::Integer::create(1));
  auto* inner = Dictionary::create();
  inner->setObject(String::create("deep"), "k");
  list->addObject(inner);
  d->setObject(list, "list");

  std::string path = home_.dir().file("out/saved.plist");
  ASSERT_TRUE(files_->writeToFile(d, path));
  auto root = os::PropertyList::readFile(path);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->find("count"), nullptr);
  EXPECT_EQ(root->find("flag"), nullptr);
  EXPECT_EQ(root->find("name")->stringValue(), "hero");
  // The skipped integer leaves no gap: the inner dictionary moves from index 2 to index 1, which
  // is where it is looked up after reading back.
  ASSERT_EQ(root->find("list")->arrayValue().size(), 2u);

  Dictionary* back = files_->createDictionaryWithContentsOfFile(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->count(), 2u);
  auto* backList = dynamic_cast<Array*>(back->objectForKey("list"));
  ASSERT_TRUE(backList);
  EXPECT_EQ(dynamic_cast<String*>(backList->getObjectAtIndex(0))->getString(), "a");
  EXPECT_EQ(str(dynamic_cast<Dictionary*>(backList->getObjectAtIndex(1)), "k")->getString(), "deep");
  back->release();

  // A null dictionary writes an empty list; a path that cannot be written reports false.
  ASSERT_TRUE(files_->writeToFile(nullptr, path));
  Dictionary* empty = files_->createDictionaryWithContentsOfFile(path);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->count(), 0u);
  empty->release();
  // "plain" is an ordinary file, so nothing can be created beneath it, whatever the user's
  // permissions.
  writeFile(home_.dir().file("plain"));
  EXPECT_FALSE(files_->writeToFile(d, home_.dir().file("plain/saved.plist")));
}

// Entries with integer keys have no string key to be written under, so they all land on the same
// empty key. Each one replaces the one before, and of the two here only the last survives.
TEST_F(PropertyListConversionTest, IntegerKeyedDictionaryWritesUnderTheEmptyKey) {
  auto* d = Dictionary::create();
  d->setObject(String::create("first"), 1);
  d->setObject(String::create("last"), 2);
  std::string path = home_.dir().file("ints.plist");
  ASSERT_TRUE(files_->writeToFile(d, path));
  auto root = os::PropertyList::readFile(path);
  ASSERT_TRUE(root);
  ASSERT_EQ(root->dictionaryValue().size(), 1u);
  EXPECT_EQ(root->find("")->stringValue(), "last");
}

}  // namespace

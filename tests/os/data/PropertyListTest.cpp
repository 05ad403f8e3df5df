#include <gtest/gtest.h>
#include <plist/plist.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "os/foundation/Paths.h"
#include "os/foundation/PropertyList.h"
#include "tests/support/NestedDocuments.h"
#include "tests/support/TestSupport.h"

namespace {

using os::PlistValue;
using os::PropertyList;
using vorta::test::BinaryObject;
using vorta::test::onSmallStack;

// The fixtures were written by Python's plistlib, in both encodings, from the same tree.
class PropertyListFixtureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PropertyListFixtureTest, ReadsEveryKindInDocumentOrder) {
  auto root = PropertyList::readFile(vorta::test::fixturePath(std::string("platform/") + GetParam()));
  ASSERT_TRUE(root);
  ASSERT_TRUE(root->isDictionary());
  std::vector<std::string> keys;
  for (const auto& e : root->dictionaryValue()) keys.push_back(e.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "count", "ratio", "flag", "off", "offset", "created", "blob",
                                            "frames", "nested"}));

  EXPECT_EQ(root->find("name")->stringValue(), "hero");
  EXPECT_EQ(root->find("count")->numberText(), "5");
  EXPECT_EQ(root->find("ratio")->numberText(), "0.5");
  EXPECT_EQ(root->find("flag")->numberText(), "1");
  EXPECT_EQ(root->find("off")->numberText(), "0");
  // libplist has no signed integer node; the tree reads the bits back as a signed number.
  EXPECT_EQ(root->find("offset")->integerValue(), -30);
  EXPECT_EQ(root->find("offset")->numberText(), "-30");
  // 2013-01-01T12:00:00Z is 378734400 s after 2001-01-01.
  ASSERT_TRUE(root->find("created")->isDate());
  EXPECT_DOUBLE_EQ(root->find("created")->dateValue(), 378734400.0);
  EXPECT_EQ(root->find("blob")->dataValue(), std::string("\x00\x01\x02", 3));

  const auto& frames = root->find("frames")->arrayValue();
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[0].stringValue(), "a.png");
  EXPECT_EQ(frames[1].integerValue(), 3);
  EXPECT_TRUE(frames[2].isDate());
  EXPECT_EQ(frames[3].find("x")->numberText(), "1");
  EXPECT_EQ(root->find("nested")->find("whole")->numberText(), "1");
}

INSTANTIATE_TEST_SUITE_P(XmlAndBinary, PropertyListFixtureTest, ::testing::Values("types.plist", "types.bplist"));

TEST(PropertyListTest, WriteThenReadRoundTripsEveryKind) {
  vorta::test::TempDir dir;
  PlistValue root = PlistValue::dictionary();
  root.set("text", "h\xC3\xA9llo <&> \"quoted\"");
  root.set("negative", PlistValue::integer(-1234567890123LL));
  root.set("real", PlistValue::real(0.1));
  root.set("yes", PlistValue::boolean(true));
  root.set("when", PlistValue::date(378734400.0));
  root.set("bytes", PlistValue::data(std::string("\x00\xFF\x10", 3)));
  PlistValue inner = PlistValue::array({PlistValue("a"), PlistValue::dictionary({{"k", PlistValue("v")}})});
  root.set("list", inner);
  root.set("empty", PlistValue::dictionary());

  std::string path = dir.file("sub/out.plist");
  ASSERT_TRUE(PropertyList::writeFile(root, path));
  auto back = PropertyList::readFile(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, root);
  std::string text;
  ASSERT_TRUE(os::readFile(path, text));
  EXPECT_EQ(text.rfind("<?xml", 0), 0u);
}

TEST(PropertyListTest, SetKeepsThePositionOfAnExistingKey) {
  PlistValue d = PlistValue::dictionary();
  d.set("a", "1");
  d.set("b", "2");
  d.set("a", "3");
  ASSERT_EQ(d.dictionaryValue().size(), 2u);
  EXPECT_EQ(d.dictionaryValue()[0].first, "a");
  EXPECT_EQ(d.find("a")->stringValue(), "3");
  EXPECT_TRUE(d.erase("a"));
  EXPECT_FALSE(d.erase("a"));
  EXPECT_EQ(d.find("a"), nullptr);
}

TEST(PropertyListTest, RejectsWhatIsNoPropertyList) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"text", "hello world"},
      {"cut xml", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><string>b"},
      {"binary magic only", "bplist00"},
      {"binary garbage", std::string("bplist00\xFF\xFF\xFF\xFF\x00\x01", 14)},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(PropertyList::parse(c.bytes.data(), c.bytes.size())) << c.name;
  }
  EXPECT_FALSE(PropertyList::readFile("/nonexistent/file.plist"));
}

TEST(PropertyListTest, AZeroByteEndsAStringInsteadOfEndingTheProcess) {
  using namespace std::string_literals;
  const unsigned char binary[] = {0x62, 0x70, 0x6c, 0x69, 0x73, 0x74, 0x30, 0x30, 0x53, 0x61, 0x00, 0x62,
                                  0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00,
                                  0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0c};  // "a\0b"
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"xml, only a zero byte", "<string>\0</string>"s, ""},
      {"xml, inside text", "<string>a\0b</string>"s, "a"},
      {"binary", std::string(reinterpret_cast<const char*>(binary), sizeof binary), "a"},
  };
  for (const auto& c : cases) {
    auto v = PropertyList::parse(c.bytes.data(), c.bytes.size());
    ASSERT_TRUE(v && v->isString()) << c.name;
    EXPECT_EQ(v->stringValue(), c.expected) << c.name;
  }
  const std::string inDict = "<dict><key>k</key><string>v\0w</string></dict>"s;
  auto dict = PropertyList::parse(inDict.data(), inDict.size());
  ASSERT_TRUE(dict && dict->find("k"));
  EXPECT_EQ(dict->find("k")->stringValue(), "v");
}

TEST(PropertyListTest, CutBinaryFixtureNeverCrashes) {
  std::string bytes;
  ASSERT_TRUE(os::readFile(vorta::test::fixturePath("platform/types.bplist"), bytes));
  for (size_t cut = 1; cut < bytes.size(); cut += 7) {
    auto v = PropertyList::parse(bytes.data(), cut);
    (void)v;  // any result but a crash is acceptable for a damaged file
  }
  SUCCEED();
}

TEST(PropertyListTest, NumberTextUsesTheShortestForm) {
  EXPECT_EQ(PlistValue::real(1.0).numberText(), "1");
  EXPECT_EQ(PlistValue::real(0.1).numberText(), "0.1");
  EXPECT_EQ(PlistValue::real(-2.5).numberText(), "-2.5");
  EXPECT_EQ(PlistValue::integer(-30).numberText(), "-30");
  EXPECT_EQ(PlistValue::boolean(false).numberText(), "0");
  EXPECT_EQ(PlistValue("5").numberText(), "");
}

// Lists nested past the bound, in either form, are refused without ending the process (libplist
// recurses once per level building, freeing and writing a tree); at the bound they read whole.
TEST(PropertyListTest, ListsNestedPastTheBoundAreRefusedAndListsAtItReadWhole) {
  struct Case {
    std::size_t levels;
    bool reads;
  };
  for (const Case& c : {Case{os::kMaxJsonDepth, true}, Case{os::kMaxJsonDepth + 1, false}, Case{100000, false}}) {
    for (bool binary : {false, true}) {
      for (bool dictionaries : {false, true}) {
        SCOPED_TRACE(std::to_string(c.levels) + (binary ? " binary" : " xml") + (dictionaries ? " dicts" : " arrays"));
        const std::string bytes = binary ? vorta::test::nestedBinaryPlist(c.levels, dictionaries)
                                         : vorta::test::nestedXmlPlist(c.levels, dictionaries);
        onSmallStack([&] {
          auto root = PropertyList::parse(bytes.data(), bytes.size());
          ASSERT_EQ(static_cast<bool>(root), c.reads);
          if (!root) return;
          EXPECT_EQ(root->depth(), c.levels);
          const PlistValue* at = &*root;
          for (std::size_t i = 0; i < c.levels && at; ++i) at = dictionaries ? at->find("k") : &at->arrayValue().at(0);
          ASSERT_TRUE(at);
          EXPECT_EQ(at->integerValue(), 1);
        });
      }
    }
  }
  // What fuzzing found: 20 KB of binary list nesting 3,500 arrays.
  const std::string fuzzed = vorta::test::nestedBinaryPlist(3500, false);
  EXPECT_LE(fuzzed.size(), 20u * 1024);
  onSmallStack([&] { EXPECT_FALSE(PropertyList::parse(fuzzed.data(), fuzzed.size())); });
}

// libplist builds a binary list's shared object once per reference: a list whose references
// would make its tree many times its own size, or hold an object inside itself, is refused.
TEST(PropertyListTest, ABinaryListsSharedObjectsAreReadAsCopiesWithinABoundOnTheTreesSize) {
  using Objects = std::vector<BinaryObject>;
  // One array referred to twice, one string by each of its elements.
  const std::string shared =
      vorta::test::binaryPlist({BinaryObject::array({1, 1}), BinaryObject::array({2, 2, 2}), BinaryObject::leaf(0x51, "s")});
  auto root = PropertyList::parse(shared.data(), shared.size());
  ASSERT_TRUE(root);
  ASSERT_EQ(root->arrayValue().size(), 2u);
  EXPECT_EQ(root->arrayValue()[1].arrayValue().size(), 3u);
  EXPECT_EQ(root->arrayValue()[1].arrayValue()[2].stringValue(), "s");

  // 26 arrays, each referring twice to the next: 270 bytes asking for 2^27 nodes.
  Objects doubling;
  for (std::uint64_t i = 0; i < 26; ++i) doubling.push_back(BinaryObject::array({i + 1, i + 1}));
  doubling.push_back(BinaryObject::array({}));
  struct Case {
    const char* name;
    std::string bytes;
  } refused[] = {
      {"doubling", vorta::test::binaryPlist(doubling)},
      {"an array holding itself", vorta::test::binaryPlist({BinaryObject::array({0})})},
      {"a dictionary keyed by an array holding it",
       vorta::test::binaryPlist({BinaryObject::dictionary({1, 2}), BinaryObject::array({0}), BinaryObject::leaf(0x09)})},
      {"a reference past the objects", vorta::test::binaryPlist({BinaryObject::array({5})})},
  };
  for (const Case& c : refused) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(PropertyList::parse(c.bytes.data(), c.bytes.size())) << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.name;
  }
}

// Markup that libplist passes over may hold tags: closing tags hidden on the way down and opening
// ones on the way up leave a count of tags as balanced as the document, two levels short.
TEST(PropertyListTest, TheNestingCheckCountsNoTagInsideMarkupLibplistPassesOver) {
  struct Hider {
    const char* name;
    std::string before, after;  // the two pieces of markup, each hiding two tags
  } hiders[] = {
      {"comments", "<!-- </array></array> -->", "<!-- <array><array> -->"},
      {"CDATA", "<string><![CDATA[</array></array>]]></string>", "<string><![CDATA[<array><array>]]></string>"},
      {"a DOCTYPE's internal subset", "<!DOCTYPE plist [ </array></array> ]>", "<!DOCTYPE plist [ <array><array> ]>"},
  };
  for (const Hider& h : hiders) {
    for (std::size_t levels : {os::kMaxJsonDepth - 2, os::kMaxJsonDepth + 2}) {
      std::string xml = "<plist>";
      for (std::size_t i = 0; i < levels; ++i) xml += i == 10 ? h.before + "<array>" : "<array>";
      for (std::size_t i = 0; i < levels; ++i) xml += i == 10 ? h.after + "</array>" : "</array>";
      xml += "</plist>";
      auto read = PropertyList::parse(xml.data(), xml.size());
      ASSERT_EQ(static_cast<bool>(read), levels <= os::kMaxJsonDepth) << h.name << " " << levels;
      if (read) {
        EXPECT_EQ(read->depth(), levels) << h.name;
      }
    }
  }
}

// libplist's own tree depth, for the comparison below (the documents there nest only a few
// hundred levels, which libplist and this walk handle on any stack).
std::size_t libplistDepth(plist_t node) {
  std::size_t deepest = 0;
  if (plist_get_node_type(node) == PLIST_ARRAY) {
    for (uint32_t i = 0; i < plist_array_get_size(node); ++i)
      deepest = std::max(deepest, libplistDepth(plist_array_get_item(node, i)));
    return deepest + 1;
  }
  if (plist_get_node_type(node) == PLIST_DICT) {
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(node, &it);
    for (char* key = nullptr;; key = nullptr) {
      plist_t value = nullptr;
      plist_dict_next_item(node, it, &key, &value);
      std::free(key);
      if (!value) break;
      deepest = std::max(deepest, libplistDepth(value));
    }
    std::free(it);
    return deepest + 1;
  }
  return 0;
}

// The check of an XML list's nesting must never count fewer levels than libplist builds.
// Documents around the bound, their levels mixed with markup that hides tags from one reader or
// the other (comments, CDATA, quoted '>' in tags and processing instructions, a DOCTYPE's internal
// subset, empty and odd tags), are read by libplist alone and by the reader: whatever libplist
// builds deeper than the bound the reader refuses, and what the reader gives is what libplist built.
TEST(PropertyListTest, TheNestingCheckNeverCountsFewerLevelsThanLibplistBuilds) {
  // Markup libplist reads past, and (rarer) markup where it stops with an error.
  const std::vector<std::string> inert = {
      "<!-- </array></dict> -->", "<!-- <array> -->", "<string><![CDATA[</array>]]></string>",
      "<string><!-- </array> --></string>", "<array/>", "<dict/>", "<array />", "<true/>",
      "<string a=\">\">x</string>", "<array a=\">\"></array>", "<array a=\"x\"><true/></array>",
      "<?pi a=\"?>\"?>", "<?pi?>", "<!DOCTYPE plist [ </array> ]>", "<!DOCTYPE plist \"x>\" >",
      "<!DOCTYPE plist>", "<string>a > b</string>", "<integer>1</integer>", "<!---->", "<string>\"</string>",
      "<data>AA==</data>", "</array/>", "<key>k</key>", "<string a=\"<\">x</string>", "</array >",
  };
  const std::vector<std::string> breaking = {
      "<array\t>", "<array a='>'>", "<array<array>", "<![CDATA[</array>]]>", "<array/x>",
      "<string></array></string>", "<dict><key>k</key>", "</dict>", "<!-- unfinished",
  };
  std::mt19937 random(91);
  int refusedDeep = 0, readAlike = 0;
  for (int round = 0; round < 600; ++round) {
    // A few pieces of markup among the levels' tags, most of them on the way down (where a
    // miscount changes the deepest level).
    const std::size_t levels = os::kMaxJsonDepth - 3 + random() % 8;
    std::vector<std::string> tags(levels, "<array>");
    tags.resize(2 * levels, "</array>");
    for (std::size_t pieces = 1 + random() % 3; pieces > 0; --pieces) {
      const auto& from = random() % 10 ? inert : breaking;
      const std::size_t span = random() % 4 ? levels : tags.size();
      tags.insert(tags.begin() + static_cast<std::ptrdiff_t>(random() % (span + 1)), from[random() % from.size()]);
    }
    std::string xml = "<plist>";
    for (const std::string& tag : tags) xml += tag;
    xml += "</plist>";

    plist_t raw = nullptr;
    plist_from_memory(xml.data(), static_cast<uint32_t>(xml.size()), &raw);
    const std::size_t rawDepth = raw ? libplistDepth(raw) : 0;
    if (raw) plist_free(raw);
    auto read = PropertyList::parse(xml.data(), xml.size());
    if (raw && rawDepth > os::kMaxJsonDepth) {
      EXPECT_FALSE(read) << xml;
      ++refusedDeep;
    }
    if (read) {
      EXPECT_TRUE(raw) << xml;
      EXPECT_EQ(read->depth(), rawDepth) << xml;
      ++readAlike;
    }
  }
  // Both sides of the bound were met.
  EXPECT_GT(refusedDeep, 20);
  EXPECT_GT(readAlike, 20);
}

// A tree built in code nesting 100,000 levels is copied, compared, assigned and destroyed without
// recursion; the writer refuses a tree deeper than the bound, so what it writes reads back.
TEST(PropertyListTest, DeepTreesAreWalkedWithoutRecursionAndTheWriterRefusesThemPastTheBound) {
  auto nested = [](std::size_t levels, std::int64_t leaf) {
    PlistValue v = PlistValue::integer(leaf);
    for (std::size_t i = 0; i < levels; ++i) {
      PlistValue next = i % 2 ? PlistValue::array() : PlistValue::dictionary();
      if (next.isArray())
        next.arrayValue().push_back(std::move(v));
      else
        next.set("k", std::move(v));
      v = std::move(next);
    }
    return v;
  };
  vorta::test::TempDir dir;
  onSmallStack([&] {
    PlistValue deep = nested(100000, 1);
    PlistValue copy = deep;
    EXPECT_EQ(copy.depth(), 100000u);
    EXPECT_TRUE(copy == deep);
    EXPECT_FALSE(copy == nested(100000, 2));
    copy = PlistValue("replaced");
    EXPECT_EQ(PropertyList::toXml(deep), "");
    EXPECT_FALSE(PropertyList::writeFile(deep, dir.file("deep.plist")));
  });
  EXPECT_FALSE(os::fileExists(dir.file("deep.plist")));
  EXPECT_EQ(PropertyList::toXml(nested(os::kMaxJsonDepth + 1, 1)), "");
  const PlistValue atBound = nested(os::kMaxJsonDepth, 1);
  ASSERT_TRUE(PropertyList::writeFile(atBound, dir.file("bound.plist")));
  auto back = PropertyList::readFile(dir.file("bound.plist"));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, atBound);
}

}  // namespace

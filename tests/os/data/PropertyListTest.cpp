#include <gtest/gtest.h>

#include <string>

#include "os/foundation/Paths.h"
#include "os/foundation/PropertyList.h"
#include "tests/support/TestSupport.h"

namespace {

using os::PlistValue;
using os::PropertyList;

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

}  // namespace

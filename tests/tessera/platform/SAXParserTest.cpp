/*
 * Checks the order and content of the callbacks the XML parser makes while it walks a document.
 * Recorder is set as the delegator and turns each callback into a short text, so that a whole
 * parse can be compared with one expected list. Input comes either as bytes with a length or as a
 * file name resolved through the bundle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tessera/platform/SAXParser.h"
#include "tests/tessera/platform/PlatformTestSupport.h"

namespace {

class Recorder : public tessera::SAXDelegator {
 public:
  void startElement(void* context, const char* name, const char** attributes) override {
    contexts.push_back(context);
    std::string e = std::string("<") + name;
    int n = 0;
    // The attributes are name and value pointers in turn, ended by a null, so the loop steps by
    // two and the array must never be null itself. The entry count includes that null: two
    // attributes give 2 * 2 + 1 = 5, and none gives 1.
    for (; attributes[n]; n += 2) e += std::string(" ") + attributes[n] + "=" + attributes[n + 1];
    attributeEntries.push_back(n + 1);
    events.push_back(e + ">");
  }
  void endElement(void* context, const char* name) override {
    contexts.push_back(context);
    events.push_back(std::string("</") + name + ">");
  }
  void textHandler(void* context, const char* text, int length) override {
    contexts.push_back(context);
    // The text is taken by its length, not up to a terminator.
    events.push_back("text:" + std::string(text, length));
  }
  std::vector<std::string> events;
  std::vector<int> attributeEntries;
  std::vector<void*> contexts;
};

class SAXParserTest : public vorta::test::BundleTest {};

TEST_F(SAXParserTest, ReportsElementsAttributesAndTexts) {
  std::string xml =
      "<?xml version=\"1.0\"?><!-- a map --><map version=\"1.0\" orientation=\"orthogonal\">"
      "<tileset firstgid=\"1\"/><data>a&amp;b</data></map>trailing";
  Recorder r;
  tessera::SAXParser parser;
  EXPECT_TRUE(parser.init("UTF-8"));
  parser.setDelegator(&r);
  // Only the given bytes are parsed ("trailing" lies beyond them).
  EXPECT_TRUE(parser.parse(xml.data(), static_cast<unsigned>(xml.size() - 8)));
  EXPECT_EQ(r.events, (std::vector<std::string>{"<map version=1.0 orientation=orthogonal>", "<tileset firstgid=1>",
                                                "</tileset>", "<data>", "text:a&b", "</data>", "</map>"}));
  EXPECT_EQ(r.attributeEntries, (std::vector<int>{5, 3, 1}));
  // The context handed to each callback is the parser itself.
  for (void* c : r.contexts) EXPECT_EQ(c, &parser);
}

TEST_F(SAXParserTest, FilesAndMalformedInput) {
  bundleFile("maps/level.tmx", "<map><layer name=\"ground\"/></map>");
  bundleFile("maps/empty.tmx", "");
  Recorder r;
  tessera::SAXParser parser;
  // Parsing works here without a call to init first.
  parser.setDelegator(&r);
  EXPECT_FALSE(parser.parse("maps/missing.tmx"));
  EXPECT_FALSE(parser.parse("maps/empty.tmx"));
  EXPECT_TRUE(r.events.empty());
  EXPECT_TRUE(parser.parse("maps/level.tmx"));
  EXPECT_EQ(r.events, (std::vector<std::string>{"<map>", "<layer name=ground>", "</layer>", "</map>"}));

  // Malformed XML is not reported as such; whatever was built is walked.
  r.events.clear();
  std::string bad = "<a><b></a>";
  EXPECT_TRUE(parser.parse(bad.data(), static_cast<unsigned>(bad.size())));
  // Without a delegator nothing is called.
  tessera::SAXParser silent;
  std::string ok = "<a/>";
  EXPECT_TRUE(silent.parse(ok.data(), static_cast<unsigned>(ok.size())));
}

}  // namespace

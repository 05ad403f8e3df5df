/*
 * Checks strings, the number and data wrappers, the pretty printer, the version text and the log
 * line. Values are compared through their readings and their printed form, which is built by
 * sending a printer through acceptVisitor. Clones are autoreleased and left to the fixture's
 * purge, while some strings and data objects live on the stack and are never retained or released
 * here.
 */
#include "tessera/base/String.h"

#include <string>

#include "TestObjects.h"
#include "tessera/base/Array.h"
#include "tessera/base/Bool.h"
#include "tessera/base/Data.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/Double.h"
#include "tessera/base/Float.h"
#include "tessera/base/Integer.h"
#include "tessera/base/Log.h"
#include "tessera/base/PrettyPrinter.h"
#include "tessera/base/Set.h"
#include "tessera/base/Version.h"
#include "tests/support/TestSupport.h"

namespace tessera::test {
namespace {

using StringTest = FoundationTest;

TEST_F(StringTest, BoolReadings) {
    // Only the empty text, "0" and "false" read as false. The match is exact, so other capitals, a
    // leading space or "0.0" give true.
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"", false}, {"0", false}, {"false", false}, {"FALSE", true},
        {"False", true}, {"0.0", true}, {" 0", true}, {"1", true}, {"no", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(String(c.text).boolValue(), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(StringTest, NumericReadings) {
    // Reading stops at the first character that does not fit: "42px" gives 42, and "1e3" gives 1
    // as an integer but 1000 as a float. Text without a leading number gives 0. The fractions used
    // are exact in binary, so plain equality works.
    const struct {
        const char* text;
        int intValue;
        float floatValue;
        double doubleValue;
    } cases[] = {
        {"42px", 42, 42.0f, 42.0},     {"", 0, 0.0f, 0.0},          {"1e3", 1, 1000.0f, 1000.0},
        {"  -7.5", -7, -7.5f, -7.5},   {"abc", 0, 0.0f, 0.0},       {"0.25", 0, 0.25f, 0.25},
    };
    for (const auto& c : cases) {
        String text(c.text);
        EXPECT_EQ(text.intValue(), c.intValue) << c.text;
        EXPECT_EQ(text.floatValue(), c.floatValue) << c.text;
        EXPECT_EQ(text.doubleValue(), c.doubleValue) << c.text;
    }
}

TEST_F(StringTest, CreationFromDataFormatAndFile) {
    const unsigned char bytes[] = {0x61, 0x00, 0x62};
    String* cut = String::createWithData(bytes, 3);
    ASSERT_NE(cut, nullptr);
    // The text ends at the zero byte, although three bytes were passed.
    EXPECT_EQ(cut->length(), 1u);
    EXPECT_STREQ(cut->getCString(), "a");
    // No zero byte follows, so the size passed must bound the read.
    const unsigned char unterminated[] = {'x', 'y'};
    EXPECT_STREQ(String::createWithData(unterminated, 2)->getCString(), "xy");
    EXPECT_EQ(String::createWithData(nullptr, 4), nullptr);

    EXPECT_STREQ(String::createWithFormat("%d-%s", 7, "x")->getCString(), "7-x");
    const std::string huge(200000, 'z');
    String* formatted = String::createWithFormat("%s", huge.c_str());
    // Formatted text that is too long is cut, not refused.
    EXPECT_EQ(formatted->length(), 102399u);

    vorta::test::TempDir dir;
    // The explicit length of 9 keeps the embedded zero and the tail in the file; without it the
    // std::string would end at "line".
    const std::string path = dir.write("text.txt", std::string("line\0tail", 9));
    EXPECT_STREQ(String::createWithContentsOfFile(path.c_str())->getCString(), "line");
    EXPECT_EQ(String::createWithContentsOfFile(dir.file("missing.txt").c_str()), nullptr);
}

TEST_F(StringTest, EqualityCompareAndClone) {
    String* a = String::create("same");
    String* b = String::create("same");
    EXPECT_TRUE(a->isEqual(b));
    EXPECT_FALSE(a->isEqual(String::create("other")));
    // An object of another type and null both compare as unequal.
    EXPECT_FALSE(a->isEqual(Bool::create(true)));
    EXPECT_FALSE(a->isEqual(nullptr));
    EXPECT_EQ(a->compare("same"), 0);
    // The texts first differ at 'e' against 'f', so the result is negative.
    EXPECT_LT(a->compare("samf"), 0);

    String* copy = a->clone();
    EXPECT_NE(copy, a);
    EXPECT_STREQ(copy->getCString(), "same");
    EXPECT_EQ(copy->autoreleaseCount(), 1u);

    Integer* seven = Integer::create(7);
    Integer* sevenCopy = seven->clone();
    EXPECT_NE(sevenCopy, seven);
    EXPECT_EQ(sevenCopy->getValue(), 7);
    // A clone has a single reference, and the pool holds it: the caller must retain the clone to
    // keep it past the pop.
    EXPECT_EQ(sevenCopy->retainCount(), 1u);
    EXPECT_EQ(sevenCopy->autoreleaseCount(), 1u);
    EXPECT_EQ(Bool::create(true)->clone()->getValue(), true);
    EXPECT_EQ(Double::create(2.5)->clone()->getValue(), 2.5);
}

TEST_F(StringTest, DataOwnsACopy) {
    unsigned char bytes[] = {1, 2, 3};
    Data data(bytes, 3);
    // Changes the source after construction; the data must still read 1.
    bytes[0] = 9;
    EXPECT_EQ(data.getSize(), 3);
    EXPECT_EQ(data.getBytes()[0], 1);
    EXPECT_NE(data.getBytes(), bytes);
}

// Prints one object with a fresh printer, so no earlier text is mixed in. The level is the number
// of tabs before the outermost tag, as the set printed at level 1 shows.
std::string printed(Object* value, int level = 0) {
    PrettyPrinter printer(level);
    value->acceptVisitor(printer);
    return printer.getResult();
}

TEST_F(StringTest, PrettyPrinterOutput) {
    // The closing nullptr ends the argument list and is not an element. Elements are numbered with
    // two digits.
    EXPECT_EQ(printed(Array::createWithObjects(String::create("a"), Integer::create(7), nullptr)),
              "\n<array>\n\t00: a\n\t01: 7\n</array>");
    EXPECT_EQ(printed(Dictionary::create()), "\n<dict>\n\n</dict>");
    // Unlike an array or a dictionary, a set ends with a line break.
    EXPECT_EQ(printed(Set::create()), "\n<set>\n\n</set>\n");
    EXPECT_EQ(printed(Bool::create(false)), "false");
    EXPECT_EQ(printed(Double::create(1.5)), "1.500000");
    Float single(0.25f);
    EXPECT_EQ(printed(&single), "0.250000");

    Dictionary* dictionary = Dictionary::create();
    dictionary->setObject(String::create("x"), "k");
    // A nested container starts on its own line, one tab deeper than its key.
    dictionary->setObject(Array::createWithObjects(Bool::create(true), nullptr), "list");
    EXPECT_EQ(printed(dictionary),
              "\n<dict>\n\tk: x\n\tlist: \n\t<array>\n\t\t00: true\n\t</array>\n</dict>");

    Set* set = Set::create();
    set->addObject(Integer::create(3));
    EXPECT_EQ(printed(set, 1), "\n\t<set>\n\t\t3\n\t</set>\n");

    Object plain;
    char address[32];
    // An object without a printed form of its own shows its address. How %p looks depends on the
    // platform, so the expected text is formatted the same way.
    std::snprintf(address, sizeof(address), "%p", static_cast<void*>(&plain));
    EXPECT_EQ(printed(&plain), address);
    unsigned char byte = 0;
    Data data(&byte, 1);
    std::snprintf(address, sizeof(address), "%p", static_cast<void*>(&data));
    EXPECT_EQ(printed(&data), address);

    PrettyPrinter printer;
    Integer::create(1)->acceptVisitor(printer);
    // The printer can be used again after this: the text gathered so far is dropped.
    printer.clear();
    EXPECT_EQ(printer.getResult(), "");
}

TEST_F(StringTest, VersionText) {
    EXPECT_STREQ(tesseraVersion(), "3.0-pre-alpha0");
}

TEST_F(StringTest, LogLinesArePrefixedAndCut) {
    // Must exist before the log calls, since it collects the lines they write.
    vorta::test::ScopedLogCapture capture;
    tessera::log("value %d", 5);
    tessera::log("%s", std::string(20000, 'm').c_str());
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Tessera: value 5");
    // The message is cut to 16383 characters, and the prefix is not counted in that limit.
    EXPECT_EQ(lines[1], "Tessera: " + std::string(16383, 'm'));
}

}  // namespace
}  // namespace tessera::test

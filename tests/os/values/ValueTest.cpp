/*
 * Checks the value types from single readings up to whole documents: numbers read from text,
 * UTF-16 ranges over UTF-8 text, collections, reference counting, and conversion to and from JSON
 * and property lists. The conversion tests mostly take two routes to one result, such as direct
 * parsing and parsing through a document, and compare the two. Very deep values are built, walked
 * and released inside onSmallStack, where recursion per level would exhaust the stack. The Tracked
 * type counts live objects, which shows that releasing a structure reached its innermost leaf.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "os/foundation/Paths.h"
#include "os/values/NumericReading.h"
#include "os/values/Utf16.h"
#include "os/values/Value.h"
#include "os/values/ValueConversion.h"
#include "tests/support/NestedDocuments.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace os;
using vorta::test::onSmallStack;

// One row of expected readings. The float reading has no column because it is derived from the
// double.
struct Reading {
  const char* text;
  std::int32_t intValue;
  double doubleValue;
  bool boolValue;
};

// A number is read from the longest prefix that forms one, after leading white space: "12abc"
// gives 12, "0x10" stops at the x and gives 0, and "1e" falls back to 1. The integer readings stop
// before an exponent, so "1e3" is 1 as an integer and 1000 as a double. The boolean reading is not
// derived from the numbers: "YES" is true with both numbers 0, and ".5" is false although its
// double is 0.5.
TEST(NumericReadingTest, StringReadingsFollowThePhonesRules) {
  const Reading table[] = {
      {"12abc", 12, 12.0, true},   {"  -7", -7, -7.0, true}, {"abc", 0, 0.0, false}, {"1e3", 1, 1000.0, true},
      {"YES", 0, 0.0, true},       {"y", 0, 0.0, true},      {"0", 0, 0.0, false},   {"no", 0, 0.0, false},
      {"3.9", 3, 3.9, true},       {"", 0, 0.0, false},      {"+5", 5, 5.0, true},   {" \t\n 8x", 8, 8.0, true},
      {"0x10", 0, 0.0, false},     {" 007", 7, 7.0, true},   {"-0", 0, 0.0, false},  {"true", 0, 0.0, true},
      {"1e", 1, 1.0, true},        {".5", 0, 0.5, false},    {"- 3", 0, 0.0, false}, {"1.5e-1", 1, 0.15, true},
  };
  for (const auto& r : table) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(intValue(r.text), r.intValue);
    // The rows all fit in 32 bits, so the 64-bit reading must agree here. The two differ only for
    // larger values, which the next test covers.
    EXPECT_EQ(integerValue(r.text), r.intValue);
    EXPECT_DOUBLE_EQ(doubleValue(r.text), r.doubleValue);
    EXPECT_FLOAT_EQ(floatValue(r.text), static_cast<float>(r.doubleValue));
    EXPECT_EQ(boolValue(r.text), r.boolValue);
  }
}

TEST(NumericReadingTest, IntegerReadingsSaturateAndRealsOverflowToInfinity) {
  EXPECT_EQ(intValue("99999999999"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(intValue("-99999999999"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(intValue("-2147483648"), std::numeric_limits<std::int32_t>::min());
  // The same digits that clamp in the 32-bit reading fit in 64 bits and come back whole.
  EXPECT_EQ(integerValue("99999999999"), 99999999999LL);
  // One below the smallest 64-bit integer, and on the next line one above the largest: both clamp
  // to the limit instead of wrapping round.
  EXPECT_EQ(integerValue("-9223372036854775809"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(integerValue("9223372036854775808"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(doubleValue("1e400"), HUGE_VAL);
  EXPECT_EQ(doubleValue("-1e400"), -HUGE_VAL);
  EXPECT_EQ(doubleValue("1e-400"), 0.0);
  // 1e39 is a finite double but lies above the largest float, about 3.4e38, so the float reading
  // alone overflows.
  EXPECT_EQ(floatValue("1e39"), HUGE_VALF);
}

// There are no expectations here because the checks are made inside fuzzNumericReadings. The test
// supplies the input: hand-picked edge cases first, then random strings.
TEST(NumericReadingTest, FuzzEntryHoldsItsInvariantsOnArbitraryBytes) {
  const std::string seeds[] = {"", "-", "+0", "00000000000000000000001", "9223372036854775807",
                               "-9223372036854775808", "1e99999999999", "0.000e-5", "\xff\xfe", "  +9e-9999"};
  for (const auto& s : seeds) fuzzNumericReadings(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  // The fixed seed gives the same strings on each run, so a failure can be repeated.
  std::mt19937 rng(46);
  const char alphabet[] = "0123456789+-.eEyYtT \t\nx\x80";
  for (int round = 0; round < 20000; ++round) {
    std::string s(rng() % 24, ' ');
    // Lengths run from 0 to 23, so empty input occurs too. The minus 1 keeps the literal's
    // terminating zero out of the choice.
    for (auto& c : s) c = alphabet[rng() % (sizeof alphabet - 1)];
    fuzzNumericReadings(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  }
}

TEST(Utf16Test, LengthsAndRangesCountUtf16UnitsAndRoundTripToUtf8) {
  const std::string text = "a\xF0\x9F\x98\x80\xE4\xB8\xAD";  // a, U+1F600, U+4E2D
  // In UTF-16 the a takes one unit, U+1F600 a surrogate pair of two and U+4E2D one, which makes 4
  // units for 8 bytes. U+4E2D therefore starts at unit 3.
  EXPECT_EQ(utf16Length(text), 4u);
  EXPECT_EQ(String::make(text)->length(), 4u);
  Utf16Range r = utf16Find(text, "\xE4\xB8\xAD");
  EXPECT_EQ(r, (Utf16Range{3, 1}));
  EXPECT_EQ(utf16Substring(text, r.location, r.length), "\xE4\xB8\xAD");
  EXPECT_EQ(utf16Substring(text, 1, 2), "\xF0\x9F\x98\x80");
  EXPECT_EQ(replaceUtf16Range(text, {1, 2}, "bc"), "abc\xE4\xB8\xAD");
  // An empty range at the very end is valid and appends.
  EXPECT_EQ(replaceUtf16Range(text, {4, 0}, "!"), text + "!");
  EXPECT_FALSE(utf16Find(text, "z").found());
  EXPECT_FALSE(utf16Find(text, "").found());
  EXPECT_EQ(toUtf8(toUtf16(text)), text);
  // Half a surrogate pair and malformed bytes read as U+FFFD, one per bad sequence.
  EXPECT_EQ(utf16Substring(text, 1, 1), "\xEF\xBF\xBD");
  // C0 80 is an overlong form, and both of its bytes are replaced separately. The literal is split
  // so that the b is not read as part of the hex escape.
  EXPECT_EQ(toUtf16("a\xC0\x80" "b"), u"a\uFFFD\uFFFDb");
  // Here two bytes count as one unit, since they are the start of a single three-byte sequence
  // that was cut off.
  EXPECT_EQ(utf16Length("\xE4\xB8"), 1u);
}

TEST(ValueTest, NumberAndValueReadings) {
  // Reals are cut towards zero, so 3.9 gives 3 and -3.9 gives -3. Values out of range clamp, as
  // they do when read from text.
  EXPECT_EQ(Number::real(3.9)->intValue(), 3);
  EXPECT_EQ(Number::real(-3.9)->integerValue(), -3);
  EXPECT_EQ(Number::real(1e30)->intValue(), std::numeric_limits<std::int32_t>::max());
  EXPECT_TRUE(Number::real(0.5)->boolValue());
  EXPECT_EQ(Number::boolean(true)->intValue(), 1);
  EXPECT_EQ(Number::real(0.5)->description(), "0.5");
  EXPECT_EQ(Number::real(3)->description(), "3");
  EXPECT_EQ(Number::boolean(false)->description(), "0");

  Ref<Object> text = String::make("10004");
  Ref<Object> number = Number::integer(10004);
  EXPECT_EQ(intValue(text), 10004);
  EXPECT_EQ(intValue(number), 10004);
  EXPECT_EQ(intValue(Null::null()), 0);
  EXPECT_EQ(intValue(Ref<Object>()), 0);
  // Raw data is not read as text, even when its bytes spell a number.
  EXPECT_FALSE(boolValue(Data::make("1")));
  EXPECT_EQ(textOf(Null::null()), "<null>");
  EXPECT_EQ(textOf(number), "10004");
  // textOf describes values of other kinds too, while stringOf gives text for a string and an
  // empty result for this number.
  EXPECT_EQ(stringOf(number), "");
  // Numbers compare by value across integer and real, but a string never equals a number, even
  // with the same digits.
  EXPECT_TRUE(valuesEqual(Number::integer(3).get(), Number::real(3.0).get()));
  EXPECT_FALSE(valuesEqual(String::make("3").get(), Number::integer(3).get()));
}

TEST(ValueTest, DictionaryKeepsInsertionOrderAndSharesByReference) {
  auto d = Dictionary::make({{"z", Number::integer(1)}, {"a", String::make("x")}});
  // The null value is an entry like the others and keeps its key. A null reference, as passed for
  // "a" below, removes the key.
  d->set("m", Null::null());
  d->set("z", Number::integer(2));  // replaced in place
  EXPECT_EQ(d->keys(), (std::vector<std::string>{"z", "a", "m"}));
  EXPECT_EQ(intValue(d->object("z")), 2);
  d->set("a", nullptr);  // a missing value removes the key
  EXPECT_EQ(d->keys(), (std::vector<std::string>{"z", "m"}));

  Ref<Dictionary> shared = d;
  // The second Ref names the same dictionary, so a key set through it shows up in d. The copy was
  // made before that and does not change.
  auto copy = d->copy();
  shared->setText("new", "v");
  EXPECT_TRUE(d->contains("new"));
  EXPECT_FALSE(copy->contains("new"));
  EXPECT_EQ(d->description(), "{\n    z = 2;\n    m = \"<null>\";\n    new = v;\n}");

  auto a = Array::make();
  // An array stores the null value in place of a missing one, where a dictionary drops the key.
  // Reading past the end gives a null reference and not the null value.
  a->add(nullptr);
  EXPECT_EQ(a->count(), 1u);
  EXPECT_TRUE(as<Null>(a->at(0)));
  EXPECT_FALSE(a->at(5));
}

// 1,200 nested arrays (with a dictionary at the bottom): the description is printed to a bounded
// depth, its size does not grow with the nesting below it, and the levels above it are intact.
TEST(ValueTest, DeeplyNestedValuesAreDescribedToABoundedDepth) {
  auto leaf = Dictionary::make();
  leaf->setText("k", "v");
  Ref<Object> value = leaf;
  for (int i = 0; i < 1200; ++i) value = Array::make({value});
  const std::string text = value->description();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("(\n    (\n        (\n", 0), 0u);
  EXPECT_NE(text.find("(...)"), std::string::npos);
  EXPECT_EQ(text.find("k = v"), std::string::npos);
  EXPECT_LT(text.size(), 10000u);
  // 32 levels open and close around the elision.
  EXPECT_EQ(std::count(text.begin(), text.end(), '('), 33);
  // The elided part "(...)" brings the 33rd pair of brackets.
  EXPECT_EQ(std::count(text.begin(), text.end(), ')'), 33);

  Ref<Object> shallow = leaf;
  for (int i = 0; i < 3; ++i) shallow = Array::make({shallow});
  // Indentation is four spaces a level: below three arrays the braces stand at 12 spaces and the
  // key at 16.
  EXPECT_NE(shallow->description().find("            {\n                k = v;\n            }"), std::string::npos);
}

class Tracked final : public Object {
 public:
  // The counter belongs to the test and must outlive the objects. It is atomic because the last
  // release can happen on another thread.
  explicit Tracked(std::atomic<int>& alive) : alive_(alive) { ++alive_; }
  ~Tracked() override { --alive_; }

 private:
  std::atomic<int>& alive_;
};

TEST(ValueTest, AValueNestedAHundredThousandLevelsIsDescribedAndReleasedWithoutRecursion) {
  constexpr int kLevels = 100000;
  struct Case {
    const char* name;
    std::function<Ref<Object>(Ref<Object>)> wrap;
  };
  const Case cases[] = {
      {"arrays", [](Ref<Object> inner) -> Ref<Object> { return Array::make({std::move(inner)}); }},
      {"dictionaries",
       [](Ref<Object> inner) -> Ref<Object> { return Dictionary::make({{"k", std::move(inner)}}); }},
      {"both in turn with siblings",
       [](Ref<Object> inner) -> Ref<Object> {
         // This case adds two collections a step, a dictionary and an array, and places the nested
         // value between siblings, so the walk has to resume after coming back up.
         auto d = Dictionary::make({{"a", String::make("x")}});
         d->set("k", Array::make({Number::integer(1), std::move(inner), String::make("y")}));
         return d;
       }},
  };
  for (const Case& c : cases) {
    std::atomic<int> alive{0};
    std::string text;
    onSmallStack([&] {
      Ref<Object> value = make<Tracked>(alive);
      for (int i = 0; i < kLevels; ++i) value = c.wrap(std::move(value));
      text = value->description();
      // Releasing here puts the teardown of all the levels on the small stack too.
      value = nullptr;
    });
    EXPECT_EQ(alive, 0) << c.name;  // the leaf went with the rest
    EXPECT_LT(text.size(), 20000u) << c.name;
  }

  // A collection someone else still holds keeps its elements when the value around it goes.
  Ref<Array> shared = Array::make({String::make("kept")});
  onSmallStack([&] {
    Ref<Object> value = shared;
    for (int i = 0; i < kLevels; ++i) value = Array::make({std::move(value)});
  });
  // The teardown reached this array through the innermost level, but shared still held a
  // reference, so it had to stop there without emptying it.
  ASSERT_EQ(shared->count(), 1u);
  EXPECT_EQ(stringOf(shared->at(0)), "kept");
}

TEST(ObjectTest, WeakReferenceToADestroyedObjectReadsNull) {
  std::atomic<int> alive{0};
  Weak<Tracked> weak;
  {
    auto strong = make<Tracked>(alive);
    weak = Weak<Tracked>(strong);
    EXPECT_EQ(weak.lock(), strong);
    // The reference returned by lock() above was a temporary and is already gone, and the weak
    // reference does not count, so 1 remains.
    EXPECT_EQ(strong->retainCount(), 1);
  }
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(weak.lock());
}

TEST(ObjectTest, WeakLocksRacingTheLastReleaseNeverSeeADeadObject) {
  std::atomic<int> alive{0};
  for (int round = 0; round < 100; ++round) {
    auto strong = make<Tracked>(alive);
    Weak<Tracked> weak(strong);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&] {
        while (!go) std::this_thread::yield();
        for (int i = 0; i < 50; ++i) {
          if (auto r = weak.lock()) {
            // A lock that succeeds holds a reference of its own, so the count is at least 1 while
            // r lives, even if strong has been reset meanwhile.
            EXPECT_GT(r->retainCount(), 0);
          }
        }
      });
    // The threads wait for this flag, so their locks start at about the time of the reset below
    // instead of one after another as they are created.
    go = true;
    strong.reset();
    // The threads use weak and go by reference, so they must finish before those leave scope.
    // After the joins no locked reference is left and the object must be gone.
    for (auto& t : threads) t.join();
    EXPECT_FALSE(weak.lock());
  }
  EXPECT_EQ(alive, 0);
}

TEST(ValueConversionTest, JsonNullStaysDistinctFromAMissingKeyAndOrderIsKept) {
  auto root = parseJson(R"({"zeta":1,"alpha":null,"mid":[true,2.5,"s",{"k":-3}]})");
  // A plain pointer into the parsed value: root has to stay alive while d and mid are used.
  auto* d = as<Dictionary>(root);
  ASSERT_TRUE(d);
  // A key holding JSON null gives the null value, while a missing key gives a null reference. Both
  // hold no data, but contains() and the written text tell them apart.
  EXPECT_TRUE(as<Null>(d->object("alpha")));
  EXPECT_TRUE(d->contains("alpha"));
  EXPECT_FALSE(d->object("missing"));
  EXPECT_EQ(d->keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
  auto* mid = as<Array>(d->object("mid"));
  ASSERT_TRUE(mid);
  EXPECT_TRUE(as<Number>(mid->at(0))->isBoolean());
  EXPECT_EQ(serializeJson(root.get()), std::optional<std::string>(R"({"zeta":1,"alpha":null,"mid":[true,2.5,"s",{"k":-3}]})"));

  EXPECT_FALSE(parseJson(""));
  EXPECT_FALSE(parseJson("{\"a\":"));
  EXPECT_FALSE(serializeJson(Data::make("x").get()));
  EXPECT_FALSE(serializeJson(Number::real(NAN).get()));
  auto withData = Dictionary::make({{"d", Data::make("x")}});
  // One value without a JSON form makes the whole write fail; it is not skipped.
  EXPECT_FALSE(serializeJson(withData.get()));
}

// Texts read straight into values and values written straight into text give what the document
// in between gives (fromJson of the parsed document, toJson(...)->dump()): number kinds and
// extremes, escapes, invalid and cut-off UTF-8 (replaced), repeated keys (first place, last
// value), nesting, and the texts that are no JSON.
TEST(ValueConversionTest, DirectReadingAndWritingMatchTheDocumentInBetween) {
  using Json = nlohmann::ordered_json;
  const std::vector<std::string> texts = {
      R"({"a":1,"b":-0,"c":18446744073709551615,"d":9223372036854775807,"e":-9223372036854775808})",
      R"([1.5,-2.25e-300,1e308,0.1,100000000000000000000,3.0,1E2,-0.0,5e-324])",
      R"({"s":"tab\t quote\" slash\/ back\\ nl\n \u0001 \u001f \u007f \ud83d\ude00 玩家"})",
      "{\"k\":1,\"j\":2,\"k\":[3],\"j\":null}",
      R"([[[[[]]]],{},{"":""},[null,true,false]])",
      "\"top-level text\"",
      "  42  ",
      "null",
  };
  for (const std::string& text : texts) {
    Json json = Json::parse(text);
    Ref<Object> direct = parseJson(text), viaDocument = fromJson(json);
    // The text null passes this check as well, because it reads as the null value and not as a
    // null reference.
    ASSERT_TRUE(direct) << text;
    EXPECT_TRUE(valuesEqual(direct.get(), viaDocument.get())) << text;
    EXPECT_EQ(serializeJson(direct.get()), toJson(viaDocument.get())->dump()) << text;
    if (auto* d = as<Dictionary>(direct)) {
      // Key order is checked on its own. For the text with repeated keys both routes must give k,
      // j, the places of the first appearances, with the later values.
      EXPECT_EQ(d->keys(), as<Dictionary>(viaDocument)->keys()) << text;
    }
  }
  // Number kinds survive the direct read.
  Ref<Object> read = parseJson("[true,1,1.0,18446744073709551615]");
  auto* kinds = as<Array>(read);
  ASSERT_TRUE(kinds);
  EXPECT_TRUE(as<Number>(kinds->at(0))->isBoolean());
  EXPECT_EQ(as<Number>(kinds->at(1))->kind(), Number::Kind::Integer);
  EXPECT_TRUE(as<Number>(kinds->at(2))->isReal());
  // 18446744073709551615 is above the largest signed 64-bit integer, so it is kept as a real.
  EXPECT_TRUE(as<Number>(kinds->at(3))->isReal());

  // Strings with bytes that are no UTF-8 (lone continuation, cut-off sequences, overlong forms,
  // a cut at the very end) are written with the replacement character, as the document's dump.
  for (const std::string& bytes : {std::string("a\x80" "b"), std::string("\xE7\x8E"), std::string("x\xE7\x8E" "y"),
                                   std::string("\xC0\xAF"), std::string("\xF0\x9F\x98"), std::string("ok\xFF\xFE" "end"),
                                   std::string("\xED\xA0\x80")}) {
    // The bytes serve both as a value and as a key, since keys need the same replacement.
    auto value = Array::make({String::make(bytes), Dictionary::make({{bytes, String::make("v")}})});
    // The library's default handler throws on invalid UTF-8, so the replacing one is asked for.
    // The other arguments are the defaults: compact, and not escaped to ASCII.
    EXPECT_EQ(serializeJson(value.get()), toJson(value.get())->dump(-1, ' ', false, Json::error_handler_t::replace));
  }
  // What is no JSON reads as a missing value.
  for (const char* bad : {"{\"a\":1,}", "[1 2]", "{\"a\" 1}", "tru", "[1]]", "{} {}", "\"\\x\"", "[\"\x01\"]"})
    EXPECT_FALSE(parseJson(bad)) << bad;
  // A value that cannot be written deep inside leaves no text.
  auto deep = Array::make({Dictionary::make({{"ok", Number::integer(1)}, {"bad", Array::make({Number::real(INFINITY)})}})});
  EXPECT_FALSE(serializeJson(deep.get()));
}

TEST(ValueConversionTest, TextNestedDeeperThan512LevelsIsRefusedByBothReaders) {
  auto nested = [](int levels, bool objects) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += objects ? "{\"k\":" : "[";
    text += "1";
    for (int i = 0; i < levels; ++i) text += objects ? "}" : "]";
    return text;
  };
  struct Case {
    int levels;
    bool objects;
    bool read;
  };
  // The cases lie on both sides of the bound, for arrays and for objects. The 100,000 levels show
  // that the refusal itself does not use stack in proportion to the depth.
  const Case cases[] = {{512, false, true}, {512, true, true}, {513, false, false},
                        {513, true, false}, {100000, false, false}, {100000, true, false}};
  for (const Case& c : cases) {
    const std::string text = nested(c.levels, c.objects);
    SCOPED_TRACE(std::to_string(c.levels) + (c.objects ? " objects" : " arrays"));
    onSmallStack([&] {
      Ref<Object> parsed = parseJson(text);
      EXPECT_EQ(static_cast<bool>(parsed), c.read);
    });
    // The document reader's path: nlohmann reads it, the conversion bounds it.
    Ref<Object> converted;
    // The document is parsed on the normal stack; just the conversion under test runs on the small
    // one.
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(text);
    onSmallStack([&] { converted = fromJson(document); });
    EXPECT_EQ(static_cast<bool>(converted), c.read);
    if (c.read) {
      // The innermost value is there.
      Ref<Object> at = converted;
      // Goes down as many levels as were written, so finding the 1 proves that no level was lost
      // or added.
      for (int i = 0; i < c.levels; ++i)
        at = c.objects ? as<Dictionary>(at)->object("k") : as<Array>(at)->at(0);
      EXPECT_EQ(integerValue(at), 1);
    }
  }
  // Depth is the nesting, not the count: many collections side by side are fine.
  std::string wide = "[";
  // The comma goes before all but the first element. The result has 5,000 elements but is only
  // three levels deep.
  for (int i = 0; i < 5000; ++i) wide += i ? ",[[1]]" : "[[1]]";
  wide += "]";
  ASSERT_TRUE(as<Array>(parseJson(wide)));
  EXPECT_EQ(as<Array>(parseJson(wide))->count(), 5000u);
}

TEST(ValueConversionTest, XmlPlistRoundTripKeepsOrderAndKinds) {
  // The keys are deliberately out of alphabetical order, so a writer or reader that sorted them
  // would fail the key comparison. The blob is given its length because its first byte is zero.
  auto d = Dictionary::make({{"zeta", String::make("\xE7\x8E\xA9\xE5\xAE\xB6")},
                             {"alpha", Number::integer(-30)},
                             {"flag", Number::boolean(true)},
                             {"ratio", Number::real(0.5)},
                             {"blob", Data::make(std::string("\0\1", 2))},
                             {"list", Array::make({String::make("a"), Dictionary::make({{"k", String::make("v")}})})}});
  auto xml = plistXml(d.get());
  ASSERT_TRUE(xml);
  auto back = parsePlist(xml->data(), xml->size());
  ASSERT_TRUE(back);
  EXPECT_EQ(as<Dictionary>(back)->keys(), d->keys());
  EXPECT_TRUE(valuesEqual(back.get(), d.get()));
  // Equality alone does not prove a number's kind, as integer 3 equals real 3.0, so the flag is
  // checked separately.
  EXPECT_TRUE(as<Number>(as<Dictionary>(back)->object("flag"))->isBoolean());

  // The null value has no property-list form; the writer refuses rather than dropping it.
  auto withNull = Dictionary::make({{"n", Null::null()}});
  EXPECT_FALSE(plistXml(withNull.get()));
  EXPECT_FALSE(parsePlist("not a plist", 11));
}

TEST(ValueConversionTest, BinaryPlistReadsInDocumentOrderWithDatesLeftOut) {
  std::string bytes;
  ASSERT_TRUE(os::readFile(vorta::test::fixturePath("platform/types.bplist"), bytes));
  auto root = parsePlist(bytes.data(), bytes.size());
  auto* d = as<Dictionary>(root);
  ASSERT_TRUE(d);
  // The whole list is compared, so a date that was read as a value would show up as an extra key.
  EXPECT_EQ(d->keys(), (std::vector<std::string>{"name", "count", "ratio", "flag", "off", "offset", "blob", "frames",
                                                 "nested"}));
  EXPECT_EQ(intValue(d->object("offset")), -30);
  EXPECT_EQ(as<Array>(d->object("frames"))->count(), 3u);
}

// `levels` collections, arrays and dictionaries in turn, around the integer `leaf`.
Ref<Object> nestedValue(std::size_t levels, std::int64_t leaf = 1) {
  // Builds from the inside out, starting with a dictionary: nestedValue(2) is ["x", {"k": 1}]. An
  // even number of levels has an array outermost, an odd number a dictionary.
  Ref<Object> value = Number::integer(leaf);
  for (std::size_t i = 0; i < levels; ++i) {
    if (i % 2)
      value = Array::make({String::make("x"), std::move(value)});
    else
      value = Dictionary::make({{"k", std::move(value)}});
  }
  return value;
}

// Every writer refuses a value nested deeper than the readers take, so what is written reads
// back; at the bound each writes it whole. No writer recurses per level.
TEST(ValueConversionTest, WritersRefuseAValueNestedDeeperThanTheBound) {
  // At the bound, one past it and far past it.
  for (std::size_t levels : {kMaxJsonDepth, kMaxJsonDepth + 1, std::size_t{100000}}) {
    SCOPED_TRACE(levels);
    const bool writes = levels <= kMaxJsonDepth;
    onSmallStack([&] {
      const Ref<Object> value = nestedValue(levels);
      std::optional<std::string> text = serializeJson(value.get());
      std::optional<std::string> xml = plistXml(value.get());
      EXPECT_EQ(static_cast<bool>(toJson(value.get())), writes);
      EXPECT_EQ(static_cast<bool>(text), writes);
      EXPECT_EQ(static_cast<bool>(toPlist(value.get())), writes);
      EXPECT_EQ(static_cast<bool>(xml), writes);
      // Leaves just the lambda, so the loop goes on with the next depth. The optionals are empty
      // in this case and must not be dereferenced below.
      if (!writes) return;
      EXPECT_EQ(*text, toJson(value.get())->dump());
      EXPECT_TRUE(valuesEqual(parseJson(*text).get(), value.get()));
      EXPECT_TRUE(valuesEqual(parsePlist(xml->data(), xml->size()).get(), value.get()));
    });
  }
}

// Comparing, and converting a property-list tree, walk values of any depth without recursion.
TEST(ValueConversionTest, DeepValuesAreComparedAndConvertedFromPropertyListsWithoutRecursion) {
  constexpr std::size_t kLevels = 100000;
  onSmallStack([&] {
    // The third value differs in its innermost integer alone, so the comparison has to go all the
    // way down to find it.
    const Ref<Object> value = nestedValue(kLevels), same = nestedValue(kLevels), other = nestedValue(kLevels, 2);
    EXPECT_TRUE(valuesEqual(value.get(), same.get()));
    EXPECT_FALSE(valuesEqual(value.get(), other.get()));
    // With one level fewer the outermost collection is a dictionary instead of an array, so these
    // two already differ at the top.
    EXPECT_FALSE(valuesEqual(value.get(), nestedValue(kLevels - 1).get()));

    PlistValue plist = PlistValue::integer(1);
    for (std::size_t i = 0; i < kLevels; ++i) {
      PlistValue next = PlistValue::array();
      // The date stands before the nested array. Leaving it out moves the nested value to index 0
      // and makes the count 1, which the loop below checks at each level.
      next.arrayValue().push_back(PlistValue::date(0));  // left out
      next.arrayValue().push_back(std::move(plist));
      plist = std::move(next);
    }
    Ref<Object> converted = fromPlist(plist);
    for (std::size_t i = 0; i < kLevels; ++i) {
      auto* a = as<Array>(converted);
      ASSERT_TRUE(a && a->count() == 1);
      // This lets go of the outer array, so the pointer a must not be used after it.
      converted = a->at(0);
    }
    EXPECT_EQ(integerValue(converted), 1);
  });
}

// The reader tells why it refused: the JSON reader's own text, or the depth.
TEST(ValueConversionTest, TheReaderTellsWhyItRefusedTheText) {
  std::string error;
  EXPECT_TRUE(parseJson("{\"a\":[1]}", error));
  struct Case {
    std::string text;
    const char* says;
  } cases[] = {
      {"", "unexpected end of input"},
      {"{\"a\":}", "syntax error"},
      {"[1 2]", "syntax error"},
      {std::string(kMaxJsonDepth + 1, '['), "nested deeper than 512 levels"},
  };
  for (const Case& c : cases) {
    // Without the clear, a message left from the case before could satisfy the check. The last
    // case never closes its brackets, yet it must report the depth and not the end of input.
    error.clear();
    EXPECT_FALSE(parseJson(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace

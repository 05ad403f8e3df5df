/*
 * Checks the text helpers: regular expressions, trimming, integer detection, local dates and
 * percent encoding. Most tests are tables or short lists of inputs with exact expected results, so
 * a changed rule shows up as one named case. The inputs mix ASCII with Chinese, Cyrillic and
 * Arabic-Indic text, because the helpers must work on characters and not on bytes. The date test
 * is the one that alters process state: it changes TZ and has to put it back for the tests that
 * follow.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "os/text/PercentEncoding.h"
#include "os/text/Regex.h"
#include "os/text/TextHelpers.h"

namespace {

using namespace os::text;

const char* kEmail = R"(\w+([-+.]\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*)";
// Three prefix digits and eight more make eleven. [^4,\D] takes a digit other than 4, so 155
// passes and 154 fails; after 18 the digits 0 and 5 to 9 pass, so 181 fails.
const char* kTel = R"(^((13[0-9])|(147)|(15[^4,\D])|(18[0,5-9]))\d{8}$)";
const char* kNickname = R"(^[一-龥\w]+$)";

TEST(RegexTest, FullMatchHasIcuSemantics) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  };
  const Case cases[] = {
      {kNickname, "玩家_01", true},
      {kNickname, "Ёжик", true},  // \w takes letters of every script
      {kNickname, "玩家 01", false},
      {kNickname, "玩-家", false},
      {kNickname, "", false},
      {kEmail, "first.last-x@mail.example.com", true},
      {kEmail, "no-at-sign.example.com", false},
      {kEmail, "a@b.c trailing", false},  // the whole text must match
      {kTel, "13912345678", true},
      {kTel, "14712345678", true},
      {kTel, "15512345678", true},
      {kTel, "18012345678", true},
      {kTel, "18612345678", true},
      {kTel, "15412345678", false},
      {kTel, "14612345678", false},
      {kTel, "18112345678", false},
      {kTel, "1391234567", false},
      {R"(^\d*$)", "", true},
      {R"(^\d*$)", "12a4", false},
      {R"(^\d*$)", "٣٤", true},  // \d is Unicode-aware too
  };
  for (const auto& c : cases) {
    // Names the pattern and text in a failure message, since every row shares the same EXPECT
    // line.
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.text);
    EXPECT_EQ(fullMatch(c.text, c.pattern), c.matches);
  }
  // A pattern that does not compile gives an empty result, and fullMatch turns that into a plain
  // false.
  EXPECT_FALSE(Regex::compile("([unclosed"));
  EXPECT_FALSE(fullMatch("x", "([unclosed"));
}

TEST(RegexTest, FindAllGivesMatchesInOrderWithGroupsAndUtf16Ranges) {
  // The second argument makes matching ignore case, which the [ATTACH] link below needs.
  auto attach = Regex::compile(R"(\[attach\]([0-9]*?)\[\/attach\])", true);
  ASSERT_TRUE(attach);
  auto matches = attach->findAll("帖子[attach]12[/attach] and [ATTACH]7[/Attach][attach]12[/attach]");
  ASSERT_EQ(matches.size(), 3u);
  // groups leaves out the whole match, so index 0 is the first parenthesis.
  EXPECT_EQ(matches[0].groups, (std::vector<std::string>{"12"}));
  // Start and length count UTF-16 units: the two Chinese characters take one each, hence 2, and 8
  // + 2 + 9 gives 19. Byte offsets would start at 6.
  EXPECT_EQ(matches[0].range, (os::Utf16Range{2, 19}));
  EXPECT_EQ(matches[1].text, "[ATTACH]7[/Attach]");
  EXPECT_EQ(matches[2].groups[0], "12");
  EXPECT_TRUE(attach->findAll("nothing here").empty());
}

TEST(TextHelpersTest, TrimsUnicodeWhiteSpaceAndLineBreaks) {
  EXPECT_EQ(trimWhitespaceAndNewlines("\u3000 \t a b \u00A0\r\n\u2028"), "a b");
  EXPECT_EQ(trimWhitespaceAndNewlines(" \n "), "");
  EXPECT_EQ(trimWhitespaceAndNewlines("玩家"), "玩家");
  EXPECT_EQ(trimWhitespaceAndNewlines("\x85x"), "\x85x");  // a stray byte is no white space
  EXPECT_EQ(trimWhitespaceAndNewlines("\xC2\x85x\xC2\x85"), "x");  // U+0085 is
}

TEST(TextHelpersTest, IsPureIntTakesOneSignedIntegerWithSpaceAround) {
  // The last value does not fit in 32 bits, so the check looks at the form of the number and not
  // at the range of int.
  for (const char* yes : {"42", "-7", " 42 ", "+3", "\n12\t", "99999999999"}) EXPECT_TRUE(isPureInt(yes)) << yes;
  for (const char* no : {"4.2", "42a", "", " ", "-", "4 2", "0x1"}) EXPECT_FALSE(isPureInt(no)) << no;
}

TEST(TextHelpersTest, LocalDatesFollowTheTimeZone) {
  // Copied into a string because the pointer from getenv may not survive the setenv calls below.
  std::optional<std::string> previous;
  if (const char* tz = std::getenv("TZ")) previous = tz;
  // POSIX zone strings count westward, so -8 means eight hours ahead of UTC.
  setenv("TZ", "CST-8", 1);  // China time, without the zone database
  tzset();
  // 2013-06-01 04:05:00 UTC is 12:05 in Shanghai.
  EXPECT_EQ(localDateTime(1370059500), "2013-06-01 12:05");
  EXPECT_EQ(localDateTimeNoYear(1370059500), "06-01 12:05");
  setenv("TZ", "UTC0", 1);
  tzset();
  EXPECT_EQ(localDateTime(1370059500), "2013-06-01 04:05");
  // EXPECT lets a failed test run on to this point; an ASSERT above would return early and leave
  // the changed zone for later tests.
  if (previous)
    setenv("TZ", previous->c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

// The value and reserved encoders agree on every row here, while the URL encoder keeps separators
// such as : / ? & = #. All three turn % into %25, so encoding twice changes the text again.
TEST(PercentEncodingTest, TheThreeEncodersKeepTheirOwnSets) {
  struct Case {
    std::string text, value, reserved, url;
  };
  const Case cases[] = {
      {"a b&c", "a%20b%26c", "a%20b%26c", "a%20b&c"},
      {"http://h/start?ip=1&a=b c#f", "http%3A%2F%2Fh%2Fstart%3Fip%3D1%26a%3Db%20c%23f",
       "http%3A%2F%2Fh%2Fstart%3Fip%3D1%26a%3Db%20c%23f", "http://h/start?ip=1&a=b%20c#f"},
      {"-._~", "-._~", "-._~", "-._~"},
      {"!$'()*+,;@", "%21%24%27%28%29%2A%2B%2C%3B%40", "%21%24%27%28%29%2A%2B%2C%3B%40", "!$'()*+,;@"},
      {"\"<>\t\n%[]{}|\\^`", "%22%3C%3E%09%0A%25%5B%5D%7B%7D%7C%5C%5E%60", "%22%3C%3E%09%0A%25%5B%5D%7B%7D%7C%5C%5E%60",
       "%22%3C%3E%09%0A%25%5B%5D%7B%7D%7C%5C%5E%60"},
      {"玩\uFFFC", "%E7%8E%A9%EF%BF%BC", "%E7%8E%A9%EF%BF%BC", "%E7%8E%A9%EF%BF%BC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(percentEncodeValue(c.text), c.value);
    EXPECT_EQ(percentEncodeReserved(c.text), c.reserved);
    EXPECT_EQ(percentEscapeUrl(c.text), c.url);
    // Only the value form is decoded back.
    EXPECT_EQ(percentDecode(c.value), std::optional<std::string>(c.text));
  }
}

TEST(PercentEncodingTest, QueryValueTakesTheFirstOccurrenceAndDecodesIt) {
  EXPECT_EQ(queryValue("http://h/m/home?code=0", "code"), std::optional<std::string>("0"));
  // The first "code" sits inside "xcode", and the search does not go on to the later one.
  EXPECT_EQ(queryValue("http://h/m/home?xcode=1&code=2", "code"), std::nullopt);
  // A # may precede the name as ? and & do, and the name may be given with its equals sign.
  EXPECT_EQ(queryValue("http://h/m/home#code=a%20b&x=1", "code="), std::optional<std::string>("a b"));
  // The start of the text also counts as a boundary, and + stays a plus instead of becoming a
  // space.
  EXPECT_EQ(queryValue("code=a+b", "code"), std::optional<std::string>("a+b"));
  // A present but empty value is an empty string, distinct from the nullopt of a missing name.
  EXPECT_EQ(queryValue("http://h/?token=", "token"), std::optional<std::string>(""));
  EXPECT_EQ(queryValue("http://h/?a=1", "token"), std::nullopt);
  EXPECT_EQ(queryValue("http://h/?name=%E7%8E%A9", "name"), std::optional<std::string>("玩"));
  // Broken escapes and bytes that are no UTF-8 give no value.
  EXPECT_EQ(queryValue("http://h/?v=%2", "v"), std::nullopt);
  EXPECT_EQ(queryValue("http://h/?v=%zz", "v"), std::nullopt);
  EXPECT_EQ(queryValue("http://h/?v=%FF", "v"), std::nullopt);
}

}  // namespace

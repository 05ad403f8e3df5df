/*
 * Checks the text conversions: base64 to bytes, UTF-8 to UTF-16 and back, and the helpers that
 * trim and search UTF-16 text. The cases sit in tables, with malformed and cut-off input next to
 * valid input. Functions that allocate their result hand it to the caller, so the tests free it
 * with delete[]. A length of -1 means reading up to the terminator.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tessera/platform/TextEncoding.h"
#include "tessera/platform/base64.h"

namespace {

using Units = std::vector<unsigned short>;

std::string decode64(const std::string& in, bool* isNull = nullptr) {
  // Starts as a non-null dummy so that a null afterwards can only have been written by the
  // decoder. The decoder must set it in every case, since the pointer is passed to delete[] below.
  unsigned char* out = reinterpret_cast<unsigned char*>(1);
  int n = tessera::base64_decode(reinterpret_cast<const unsigned char*>(in.data()), static_cast<unsigned>(in.size()),
                                 &out);
  if (isNull) *isNull = out == nullptr;
  std::string s = out ? std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n)) : std::string();
  delete[] out;
  return s;
}

TEST(Base64Test, PaddingGroupsAndSkippedCharacters) {
  // Four characters carry three bytes. Before a closing "=", three characters give two bytes and
  // two give one, while a single one holds too few bits for a byte.
  struct Case {
    const char* in;
    std::string out;
    bool null;
  } cases[] = {
      {"SGk=", "Hi", false},
      {"SG==", "H", false},
      {"S=", "", true},  // one character before "=" is malformed
      {"SGVsbG8", "Hel", false},  // no closing "=": the partial group is dropped
      {"SGVs\nbG8 =", "Hello", false},
      {"SGVsbG8=trailing", "Hello", false},  // "=" ends the data
      {"", "", false},
      {"/+/+", "\xFF\xEF\xFE", false},
  };
  for (const auto& c : cases) {
    bool isNull = false;
    EXPECT_EQ(decode64(c.in, &isNull), c.out) << c.in;
    EXPECT_EQ(isNull, c.null) << c.in;
  }
  // This variant fills the caller's buffer, which has to be large enough, and returns 0 for
  // success. "QQ=" gives the one byte 'A'; "QUJDR=" has a full group and then a lone character, so
  // it returns 1.
  unsigned char buffer[8];
  unsigned length = 99;
  EXPECT_EQ(tessera::base64_decode_into(reinterpret_cast<const unsigned char*>("QQ="), 3, buffer, &length), 0);
  EXPECT_EQ(length, 1u);
  EXPECT_EQ(buffer[0], 'A');
  EXPECT_EQ(tessera::base64_decode_into(reinterpret_cast<const unsigned char*>("QUJDR="), 6, buffer, &length), 1);
}

// The limit counts bytes, not characters: the two bytes of U+00E9 give 0 under a limit of 1 and 1
// under a limit of 2.
TEST(Utf8Test, CharacterCounts) {
  struct Case {
    const char* text;
    int limit;
    int count;
  } cases[] = {
      {"abc", -1, 3}, {"abc", 3, 3},  {"abc", 10, 3},        {"abc", 0, 0},
      {"", -1, 0},    {nullptr, 5, 0}, {"\xC3\xA9", 1, 0},    {"\xC3\xA9", 2, 1},
      {"a\x80z", -1, 3},  // a stray continuation byte counts
      {"\xE4\xB8\xAD\xF0\x9F\x98\x80", -1, 2},
      {"\xE4\xB8", -1, 0},  // cut by the terminator: not counted
  };
  for (const auto& c : cases)
    EXPECT_EQ(tessera::utf8_char_count(c.text, c.limit), c.count) << (c.text ? c.text : "(null)") << " " << c.limit;
}

TEST(Utf8Test, ToUtf16OneUnitPerCharacter) {
  struct Case {
    std::string text;
    Units units;
  } cases[] = {
      {"\xC3\xA9", {0x00E9}},
      {"\x80", {0xFFFF}},
      {"A\xE4\xB8\xAD", {0x41, 0x4E2D}},
      {"\xF0\x9F\x98\x80", {0xF600}},  // U+1F600 keeps its low 16 bits
      {"\xC3\x41x", {0xFFFF, 0x78}},   // a bad continuation byte; the lead's length is skipped
      {"\xFE\xFF", {0xFFFF, 0xFFFF}},
  };
  for (const auto& c : cases) {
    int count = -1;
    unsigned short* u = tessera::utf8_to_utf16(c.text.c_str(), -1, &count);
    ASSERT_TRUE(u);
    EXPECT_EQ(count, static_cast<int>(c.units.size())) << c.text;
    EXPECT_EQ(tessera::utf16_vector_from_string(u), c.units) << c.text;
    EXPECT_EQ(tessera::utf16_length(u), count);
    delete[] u;
  }
  // Null input still yields an allocated, terminated empty string, and the count pointer may be
  // null.
  unsigned short* empty = tessera::utf8_to_utf16(nullptr, -1, nullptr);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty[0], 0);
  delete[] empty;
}

// The pair D83D DE00 is joined as 0x10000 + (0x3D << 10) + 0x200 = U+1F600. A lone low half, or a
// high half followed by an ordinary unit, gives no result. A high half at the very end is accepted
// only when the caller asks for the read count, since that is how the cut can be noticed.
TEST(Utf16Test, ToUtf8WithSurrogates) {
  struct Case {
    Units units;
    int length;
    bool askRead;
    const char* out;  // null: no result
    int read;
  } cases[] = {
      {{0xD83D, 0xDE00, 0}, -1, true, "\xF0\x9F\x98\x80", 2},
      {{0xDE00, 0}, -1, true, nullptr, 0},
      {{0x41, 0xD800, 0x42, 0}, -1, true, nullptr, 2},
      {{0x41, 0xD800, 0}, -1, false, nullptr, 0},
      {{0x41, 0xD800, 0}, -1, true, "A", 2},  // cut short: the half pair is left out
      {{0x41, 0x42, 0x43, 0}, 2, true, "AB", 2},
      {{0xE9, 0x4E2D, 0}, -1, true, "\xC3\xA9\xE4\xB8\xAD", 2},
  };
  for (const auto& c : cases) {
    int read = -1;
    int written = -1;
    char* out = tessera::utf16_to_utf8(c.units.data(), c.length, c.askRead ? &read : nullptr, &written);
    if (c.out) {
      ASSERT_TRUE(out);
      EXPECT_STREQ(out, c.out);
      // The written count is in bytes and leaves out the terminator.
      EXPECT_EQ(written, static_cast<int>(std::string(c.out).size()));
    } else {
      EXPECT_EQ(out, nullptr);
    }
    if (c.askRead) {
      EXPECT_EQ(read, c.read);
    }
    delete[] out;
  }
  EXPECT_EQ(tessera::utf16_to_utf8(nullptr, -1, nullptr, nullptr), nullptr);
}

TEST(Utf16Test, UnicharLengthsAndBytes) {
  char buf[4];
  // A null buffer asks for the length only. The values sit on both sides of the steps from one to
  // two and from three to four bytes.
  EXPECT_EQ(tessera::unichar_to_utf8(0x7F, nullptr), 1);
  EXPECT_EQ(tessera::unichar_to_utf8(0x80, nullptr), 2);
  EXPECT_EQ(tessera::unichar_to_utf8(0xFFFF, nullptr), 3);
  EXPECT_EQ(tessera::unichar_to_utf8(0x10000, nullptr), 4);
  ASSERT_EQ(tessera::unichar_to_utf8(0x20AC, buf), 3);
  // No terminator is relied on, so the string is built from the returned length.
  EXPECT_EQ(std::string(buf, 3), "\xE2\x82\xAC");
}

TEST(Utf16Test, TrimmingAndSearching) {
  Units v = {'A', ' ', 0x3000};
  tessera::utf16_trim_trailing_space(v);
  EXPECT_EQ(v, Units{'A'});
  Units spaces = {' ', '\t', 0x2028};
  tessera::utf16_trim_trailing_space(spaces);
  EXPECT_TRUE(spaces.empty());
  // Trimming stops at the first unit from the end that is not white space, so the leading space
  // stays as well.
  Units inner = {' ', 'A', 0x200B};  // a zero-width space is no white space
  tessera::utf16_trim_trailing_space(inner);
  EXPECT_EQ(inner.size(), 3u);
  for (unsigned short u : {0x09, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A, 0x2029, 0x202F, 0x205F, 0x3000})
    EXPECT_TRUE(tessera::is_unicode_space(u)) << u;
  for (unsigned short u : {0x08, 0x0E, 0x41, 0x200B, 0xFEFF}) EXPECT_FALSE(tessera::is_unicode_space(u)) << u;

  // Gives the index of the last unit that differs from the one named, and -1 when there is none,
  // which includes an empty list.
  EXPECT_EQ(tessera::utf16_find_last_not({'a', 'b', 'b'}, 'b'), 0);
  EXPECT_EQ(tessera::utf16_find_last_not({'b', 'b'}, 'b'), -1);
  EXPECT_EQ(tessera::utf16_find_last_not({}, 'b'), -1);
  EXPECT_EQ(tessera::utf16_find_last_not({'a', 'c'}, 'b'), 1);
}

}  // namespace

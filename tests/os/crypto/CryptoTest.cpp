/*
 * Checks the MD5, AES and Base64 functions against answers made beforehand with the openssl tool.
 * The fixture reads them into a map keyed by kind and name; inputs, keys and IVs are hex there and
 * become bytes before use. Ciphers and Base64 are tried both ways: encoding has to give the stored
 * answer and decoding has to give the input back. Further tests feed wrong keys, cut ciphertext,
 * malformed Base64 and random bytes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "os/crypto/Aes.h"
#include "os/crypto/Base64.h"
#include "os/crypto/Md5.h"
#include "os/values/Utf16.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace os::crypto;

// The answer's form depends on the kind: hex for digests and ciphers, the encoded text itself for
// Base64.
struct Vector {
  std::string kind, name, key, iv, input, answer;
};

// Takes two digits a byte, so "4a4b" gives "JK". A single digit left at the end is dropped, and a
// pair that does not start with a hex digit makes stoi throw.
std::string fromHex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// tests/fixtures/crypto/vectors.txt, made by make_vectors.sh beside it with the openssl tool.
std::map<std::string, Vector> loadVectors() {
  std::ifstream in(vorta::test::fixturePath("crypto/vectors.txt"));
  std::map<std::string, Vector> out;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Vector v;
    fields >> v.kind >> v.name >> v.key >> v.iv >> v.input >> v.answer;
    // Fields are split at white space, so an empty one could not be seen; the file writes "-" for
    // it, and that is turned back into an empty string here.
    for (auto* f : {&v.key, &v.iv, &v.input, &v.answer})
      if (*f == "-") f->clear();
    // The kind is part of the key because the same name may occur under two kinds, as "hundred"
    // does for base64 and base64lines.
    out[v.kind + "/" + v.name] = v;
  }
  return out;
}

class CryptoTest : public ::testing::Test {
 protected:
  const Vector& vec(const std::string& id) {
    auto it = vectors_.find(id);
    if (it == vectors_.end()) ADD_FAILURE() << "no vector " << id;
    return it->second;
  }
  std::map<std::string, Vector> vectors_ = loadVectors();
};

TEST_F(CryptoTest, Md5MatchesTheOpensslToolInBothCases) {
  for (const char* name : {"empty", "abc", "sign", "chinese"}) {
    SCOPED_TRACE(name);
    const Vector& v = vec(std::string("md5/") + name);
    std::string text = fromHex(v.input);
    EXPECT_EQ(md5Hex(text), v.answer);
    std::string upper = v.answer;
    // Going through unsigned char matters because toupper is undefined for negative values other
    // than EOF.
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(md5Hex(text, HexCase::Upper), upper);
  }
  // A text is hashed up to its first zero byte.
  EXPECT_EQ(md5HexOfText(std::string("abc\0def", 7)), vec("md5/abc").answer);
  // md5Hex takes the full seven bytes, zero included, so its digest differs from that of "abc".
  EXPECT_NE(md5Hex(std::string("abc\0def", 7)), vec("md5/abc").answer);
}

TEST_F(CryptoTest, Aes128EcbFollowsTheKitsKeyRules) {
  struct Case {
    const char* name;
    std::string keyText;
  };
  // The kit key's last 16 characters (counted in UTF-16 units) are the channel's key text.
  const std::string kitKey = "0123456789abcdeffedcba9876543210";
  // The kit key has 32 characters, so its last 16 start at 32 - 16 = 16, which gives
  // "fedcba9876543210".
  const Case cases[] = {
      {"shortKey", "abc"},                     // filled up with zero bytes
      {"sixteen", "0123456789abcdef"},         // used as it stands
      {"blockExact", "0123456789abcdef"},      // a whole block of text gains a block of padding
      {"emptyText", "0123456789abcdef"},       // nothing encrypts to one block of padding
      {"longKeyFirst16", "0123456789abcdefXYZ"},  // cut to its first 16 bytes
      {"kitKeyLast16", os::utf16Substring(kitKey, os::utf16Length(kitKey) - 16, 16)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector& v = vec(std::string("aes128ecb/") + c.name);
    std::string key = aes128Key(c.keyText);
    // The derived key is compared before it is used, so a fault in the key rules shows up apart
    // from one in the cipher.
    EXPECT_EQ(toHex(key), v.key);
    auto cipher = aes128EcbEncrypt(fromHex(v.input), key);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(toHex(*cipher), v.answer);
    EXPECT_EQ(aes128EcbDecrypt(*cipher, key), std::optional<std::string>(fromHex(v.input)));
  }
}

TEST_F(CryptoTest, Aes256CbcMatchesWithTheHelpersKeyAndIv) {
  const Vector& secret = vec("aes256cbc/secretKey");
  EXPECT_EQ(toHex(aes256Key("secret")), secret.key);
  // The text has 34 characters, two more than the 32 bytes of an AES-256 key.
  EXPECT_EQ(toHex(aes256Key("0123456789abcdef0123456789abcdefXX")), vec("aes256cbc/fullKey").key);
  // The IV is the last 16 characters of a lower-case MD5 text, as ASCII bytes.
  std::string iv = md5HexOfText("1700000000-secret").substr(16);
  // An MD5 text has 32 digits; dropping 16 leaves 16, which is the AES block size an IV must have.
  EXPECT_EQ(toHex(iv), vec("aes256cbc/md5Iv").iv);
  for (const char* name : {"secretKey", "md5Iv", "fullKey"}) {
    SCOPED_TRACE(name);
    const Vector& v = vec(std::string("aes256cbc/") + name);
    // Key and IV come straight from the vector, so this loop tests the cipher without the
    // derivation checked above.
    auto cipher = aes256CbcEncrypt(fromHex(v.input), fromHex(v.key), fromHex(v.iv));
    ASSERT_TRUE(cipher);
    EXPECT_EQ(toHex(*cipher), v.answer);
    EXPECT_EQ(aes256CbcDecrypt(*cipher, fromHex(v.key), fromHex(v.iv)), std::optional<std::string>(fromHex(v.input)));
  }
}

TEST_F(CryptoTest, CipherFailuresGiveNoResult) {
  const std::string key = aes128Key("0123456789abcdef");
  auto cipher = aes128EcbEncrypt("some text", key);
  ASSERT_TRUE(cipher);
  // 15 bytes are one short of a block, and ECB ciphertext with padding is a whole number of
  // 16-byte blocks.
  EXPECT_FALSE(aes128EcbDecrypt(cipher->substr(0, 15), key));  // no whole block
  EXPECT_FALSE(aes128EcbDecrypt("", key));
  EXPECT_FALSE(aes128EcbDecrypt(*cipher, aes128Key("another key")));  // padding does not check out
  EXPECT_FALSE(aes128EcbEncrypt("x", "short"));                       // a key of the wrong size
  // The key is good here; the call fails because the IV has 8 bytes instead of 16.
  EXPECT_FALSE(aes256CbcEncrypt("x", aes256Key("k"), "short iv"));
}

TEST_F(CryptoTest, Base64MatchesTheOpensslToolWithAndWithoutLineBreaks) {
  for (const char* name : {"empty", "one", "two", "three", "hundred", "oneLine", "binary"}) {
    SCOPED_TRACE(name);
    std::string bytes = fromHex(vec(std::string("base64/") + name).input);
    std::string plain = vec(std::string("base64/") + name).answer;
    // openssl writes LF after every line; the kit's form puts CR LF between lines only.
    std::string lines = vec(std::string("base64lines/") + name).answer;
    std::string crlf;
    // The fixture keeps each vector on one line, so "|" stands for a line break in it; that
    // character is not in the Base64 alphabet and cannot be mistaken for data.
    for (char c : lines) crlf += c == '|' ? std::string("\r\n") : std::string(1, c);
    std::string lf = lines;
    for (auto& c : lf)
      if (c == '|') c = '\n';
    EXPECT_EQ(base64Encode(bytes), plain);
    EXPECT_EQ(base64EncodeLines(bytes), crlf);
    EXPECT_EQ(base64Decode(plain), std::optional<std::string>(bytes));
    EXPECT_EQ(base64Decode(crlf), std::optional<std::string>(bytes));
    // The extra LF gives the form openssl writes, with a break after the last line too; the
    // decoder has to accept it like the other two.
    EXPECT_EQ(base64Decode(lf + "\n"), std::optional<std::string>(bytes));
  }
}

TEST_F(CryptoTest, Base64DecodeRefusesWhatIsNotBase64) {
  EXPECT_EQ(base64Decode("YQ=="), std::optional<std::string>("a"));  // padding is not decoded as bytes
  EXPECT_EQ(base64Decode("YWI="), std::optional<std::string>("ab"));
  // Missing or misplaced padding, a foreign character and data after the padding are refused. So
  // are space and tab, although CR and LF are passed over.
  for (const char* bad : {"YQ", "YQ=", "Y===", "====", "YQ=A", "YW I=", "YWJj\t", "YW*j", "YQ==YQ=="}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(base64Decode(bad));
  }
}

TEST_F(CryptoTest, Base64FuzzEntryHoldsItsInvariants) {
  // A fixed seed gives the same inputs on each run, so a failing round can be repeated.
  std::mt19937 rng(46);
  const char alphabet[] = "ABCxyz019+/=\r\n \x80";
  for (int round = 0; round < 5000; ++round) {
    std::string s(rng() % 140, '\0');
    bool text = round % 2 == 0;
    // Even rounds draw from mostly valid characters, to get further into the decoder than the
    // random bytes of odd rounds do. The - 1 leaves out the literal's closing zero.
    for (auto& c : s) c = text ? alphabet[rng() % (sizeof alphabet - 1)] : static_cast<char>(rng());
    fuzzBase64(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  }
}

}  // namespace

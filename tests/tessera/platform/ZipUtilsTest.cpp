/*
 * Checks inflation of zlib and gzip buffers, gzip files and CCZ files, using streams the helpers
 * build with zlib itself. ccz() puts a 16-byte header before a zlib stream, scramble() applies the
 * library's keystream to the result, and readCCZ() writes bytes to a file and reads them back
 * through ZipUtils. The size limit, the key and the keystream block come from os::Settings, so a
 * test sets them before the calls that depend on them. Output buffers belong to the caller, who
 * frees them with delete[].
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "os/foundation/Settings.h"
#include "tessera/platform/ZipUtils.h"
#include "tests/support/ScopedSetting.h"
#include "tests/tessera/platform/PlatformTestSupport.h"

namespace {

using tessera::ZipUtils;

// Repeatable pseudo-random bytes from 0 to 20 (a remainder below 19 plus 0, 1 or 2). So few values
// compress, but without a simple pattern the stream stays long enough to cut, corrupt and
// scramble.
std::string patterned(size_t n) {
  std::string s(n, '\0');
  unsigned x = 777;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    s[i] = static_cast<char>((x >> 16) % 19 + (i % 3));
  }
  return s;
}

std::string zlibWrap(const std::string& data, bool gzip) {
  z_stream s{};
  // Window bits of 15 give a zlib wrapper; adding 16 gives a gzip wrapper around the same deflate
  // data.
  EXPECT_EQ(deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound needs the initialised stream. With this much room one Z_FINISH call completes,
  // and the string is then trimmed to total_out.
  std::string out(deflateBound(&s, data.size()) + 32, '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

// Inflates through the in-memory call; "<fail>" when it fails.
std::string inflate(const std::string& in, unsigned hint = 0) {
  // A non-null dummy, so the null check after a failure proves that the call cleared the pointer.
  unsigned char* out = reinterpret_cast<unsigned char*>(1);
  const auto* bytes = reinterpret_cast<const unsigned char*>(in.data());
  int n = hint ? ZipUtils::ccInflateMemoryWithHint(bytes, static_cast<unsigned>(in.size()), &out, hint)
               : ZipUtils::ccInflateMemory(bytes, static_cast<unsigned>(in.size()), &out);
  // These in-memory calls report failure as 0, unlike the file calls, which return -1.
  if (n == 0) {
    EXPECT_EQ(out, nullptr);
    return "<fail>";
  }
  std::string s(reinterpret_cast<char*>(out), static_cast<size_t>(n));
  delete[] out;
  return s;
}

// Most significant byte first: 5000 (0x1388) in four bytes becomes 00 00 13 88, and version 2 in
// two bytes becomes 00 02.
void putBigEndian(std::string& s, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + i] = static_cast<char>(v >> (8 * (bytes - 1 - i)));
}

// Header layout: signature at 0, type at 4, version at 6, four zero bytes at 8, uncompressed
// length at 12, and the zlib stream from 16. A length of UINT32_MAX stands for the payload's true
// size, so that one value cannot itself be written as a false length.
std::string ccz(const std::string& payload, const char* signature = "CCZ!", uint16_t type = 0, uint16_t version = 2,
                uint32_t length = UINT32_MAX) {
  std::string file(16, '\0');
  std::memcpy(&file[0], signature, 4);
  putBigEndian(file, 4, type, 2);
  putBigEndian(file, 6, version, 2);
  putBigEndian(file, 12, length == UINT32_MAX ? static_cast<uint32_t>(payload.size()) : length, 4);
  return file + zlibWrap(payload, false);
}

// Scrambles (the routine is symmetric) everything from offset 12, in whole words.
std::string scramble(std::string file) {
  // The range starts at the length field, so that is scrambled too. One to three bytes left over
  // at the end stay as they are: a 103-byte file has 91 bytes from offset 12, giving 22 words and
  // 3 untouched bytes.
  size_t words = (file.size() - 12) / 4;
  std::vector<unsigned int> w(words);
  std::memcpy(w.data(), file.data() + 12, words * 4);
  ZipUtils::ccDecodeEncodedPvr(w.data(), static_cast<int>(words));
  std::memcpy(&file[12], w.data(), words * 4);
  return file;
}

const char* const kTestKey = "0123456789abcdeffedcba9876543210";

// 1024 words of eight hex digits each, 8192 digits in all. The product wraps at 32 bits: word 0 is
// 00000000, word 1 is 9e3779b1 and word 2 is 3c6ef362.
std::string testBlockHex() {
  std::string hex;
  char buf[9];
  for (uint32_t i = 0; i < 1024; ++i) {
    std::snprintf(buf, sizeof buf, "%08x", i * 0x9E3779B1u);
    hex += buf;
  }
  return hex;
}

class ZipUtilsTest : public vorta::test::BundleTest {
 protected:
  void useTestKey() {
    os::Settings::instance().set("tessera.ccz.key", kTestKey);
    os::Settings::instance().set("tessera.ccz.keystreamBlock", testBlockHex());
  }
  int readCCZ(const std::string& bytes, std::string* out = nullptr) {
    std::string path = writeFile(home_.dir().file("t.ccz"), bytes);
    unsigned char* data = nullptr;
    int n = ZipUtils::ccInflateCCZFile(path.c_str(), &data);
    // Failure is -1, so 0 would count as a valid empty result. On failure `out` keeps its old
    // content, and deleting a null `data` does nothing.
    if (n >= 0 && out) out->assign(reinterpret_cast<char*>(data), static_cast<size_t>(n));
    delete[] data;
    return n;
  }
};

TEST_F(ZipUtilsTest, InflatesAMegabyteThroughTheDoublingBuffer) {
  std::string big = patterned(1024 * 1024);
  EXPECT_EQ(inflate(zlibWrap(big, false)), big);
  unsigned char* out = nullptr;
  unsigned length = 0;
  std::string z = zlibWrap(big, false);
  // Starting from 256 KiB, a 1 MiB result forces the buffer to grow more than once.
  EXPECT_EQ(ZipUtils::inflateIntoBuffer(reinterpret_cast<const unsigned char*>(z.data()),
                                        static_cast<unsigned>(z.size()), &out, &length, 256 * 1024),
            Z_OK);
  EXPECT_EQ(length, big.size());
  delete[] out;
  // Tiny hints grow too.
  EXPECT_EQ(inflate(z, 1), big);
}

TEST_F(ZipUtilsTest, GzipAndZlibThroughOneCall) {
  std::string text = "the same text, wrapped twice";
  // No flag tells the call which wrapper it gets; it has to recognise it from the data.
  EXPECT_EQ(inflate(zlibWrap(text, false)), text);
  EXPECT_EQ(inflate(zlibWrap(text, true)), text);
}

TEST_F(ZipUtilsTest, BadOrCutStreamsFail) {
  std::string z = zlibWrap(patterned(300 * 1024), false);
  EXPECT_EQ(inflate(""), "<fail>");
  EXPECT_EQ(inflate("not compressed at all"), "<fail>");
  // Cuts at 1 and 2 end within or right after the zlib header. The cut at size - 1 loses just the
  // last byte of the trailing checksum: the data is complete, yet the stream must still fail.
  for (size_t cut : {size_t(1), size_t(2), size_t(10), z.size() / 2, z.size() - 1})
    EXPECT_EQ(inflate(z.substr(0, cut)), "<fail>") << cut;
  std::string flipped = z;
  flipped[z.size() / 2] ^= 0x40;
  EXPECT_EQ(inflate(flipped), "<fail>");
}

TEST_F(ZipUtilsTest, InflationStopsAtTheLimit) {
  const size_t limit = 1024 * 1024;
  // Held in an optional so the override can end inside the test and the default limit be checked
  // afterwards.
  std::optional<vorta::test::ScopedSetting> limitSetting(std::in_place, "tessera.inflateLimit", limit);
  EXPECT_EQ(ZipUtils::inflateLimit(), limit);
  std::string exact = patterned(limit);
  std::string over = patterned(limit + 1);
  // The limit is inclusive: exactly 1 MiB passes and one byte more fails. A hint of 4 MiB does not
  // raise it.
  EXPECT_EQ(inflate(zlibWrap(exact, false)), exact);
  EXPECT_EQ(inflate(zlibWrap(over, false)), "<fail>");
  EXPECT_EQ(inflate(zlibWrap(over, true), 4 * 1024 * 1024), "<fail>");

  std::string gz = home_.dir().file("over.gz");
  gzFile f = gzopen(gz.c_str(), "wb");
  gzwrite(f, over.data(), static_cast<unsigned>(over.size()));
  gzclose(f);
  unsigned char* out = nullptr;
  EXPECT_EQ(ZipUtils::ccInflateGZipFile(gz.c_str(), &out), -1);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(readCCZ(ccz(over)), -1);
  EXPECT_EQ(readCCZ(ccz(exact)), static_cast<int>(limit));
  // A header that asks for more than the limit is refused before anything is inflated.
  EXPECT_EQ(readCCZ(ccz("small", "CCZ!", 0, 2, 0xFFFFFFF0u)), -1);

  limitSetting.reset();
  EXPECT_EQ(ZipUtils::inflateLimit(), ZipUtils::kDefaultInflateLimit);
}

TEST_F(ZipUtilsTest, GzipFilesInGrowingChunks) {
  // The extra 17 bytes keep the end of the data off a round chunk boundary.
  std::string data = patterned(1536 * 1024 + 17);
  std::string gz = home_.dir().file("data.gz");
  gzFile f = gzopen(gz.c_str(), "wb");
  ASSERT_TRUE(f);
  gzwrite(f, data.data(), static_cast<unsigned>(data.size()));
  gzclose(f);
  unsigned char* out = nullptr;
  int n = ZipUtils::ccInflateGZipFile(gz.c_str(), &out);
  ASSERT_EQ(n, static_cast<int>(data.size()));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n)), data);
  delete[] out;
  out = reinterpret_cast<unsigned char*>(1);
  EXPECT_EQ(ZipUtils::ccInflateGZipFile(home_.dir().file("missing.gz").c_str(), &out), -1);
  EXPECT_EQ(out, nullptr);
}

TEST_F(ZipUtilsTest, CCZHeaderRules) {
  std::string payload = patterned(5000);
  // Versions 0 and 2 are accepted and 3 is not; the stated length must match the inflated size
  // exactly, so being off by one either way fails.
  struct Case {
    const char* name;
    std::string file;
    int result;
  } cases[] = {
      {"plain v0", ccz(payload, "CCZ!", 0, 0), 5000},
      {"plain v2", ccz(payload, "CCZ!", 0, 2), 5000},
      {"plain v3", ccz(payload, "CCZ!", 0, 3), -1},
      {"compression type 1", ccz(payload, "CCZ!", 1, 2), -1},
      {"not C C", ccz(payload, "XCZ!", 0, 2), -1},
      {"unknown ending", ccz(payload, "CCZx", 0, 2), -1},
      {"header says more", ccz(payload, "CCZ!", 0, 2, 5001), -1},
      {"header says less", ccz(payload, "CCZ!", 0, 2, 4999), -1},
      {"empty file", "", -1},
      {"header only", ccz(payload).substr(0, 16), -1},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(readCCZ(c.file, &out), c.result) << c.name;
    if (c.result > 0) {
      EXPECT_EQ(out, payload) << c.name;
    }
  }
  std::string good = ccz(payload);
  // Cuts spread over the whole file, the first inside the header. For a 3000-byte file the step is
  // 333, giving cuts at 1, 334 and so on up to 2998.
  for (size_t cut = 1; cut < good.size(); cut += good.size() / 9) EXPECT_EQ(readCCZ(good.substr(0, cut)), -1) << cut;
  unsigned char* out = nullptr;
  EXPECT_EQ(ZipUtils::ccInflateCCZFile("missing.ccz", &out), -1);
}

TEST_F(ZipUtilsTest, KeystreamIsXXTEAOfTheConfiguredBlock) {
  useTestKey();
  // XORing zeros shows the keystream: words 0-511 in order, then every 64th word from 512 with
  // the following keystream words, wrapping after word 1023. Values from an independent XXTEA.
  const int n = 512 + 64 * 513;
  // The strided part has 513 steps: 512 of them use keystream words 512 to 1023, and the last
  // wraps round to word 0.
  std::vector<unsigned int> w(n, 0);
  ZipUtils::ccDecodeEncodedPvr(w.data(), n);
  EXPECT_EQ(w[0], 0xe41c3eebu);
  EXPECT_EQ(w[1], 0xdb989733u);
  EXPECT_EQ(w[2], 0x31525b5eu);
  EXPECT_EQ(w[511], 0x49f69652u);
  EXPECT_EQ(w[512], 0x5b2b2771u);
  // Words between the strides are left alone. Index 576 is the next one touched, and it takes
  // keystream word 513, not word 576.
  EXPECT_EQ(w[513], 0u);
  EXPECT_EQ(w[576], 0xc5d4dbcbu);
  EXPECT_EQ(w[512 + 64 * 511], 0x21dd08ecu);
  // Same value as w[0], which shows the wrap.
  EXPECT_EQ(w[512 + 64 * 512], 0xe41c3eebu);
  // Symmetric.
  ZipUtils::ccDecodeEncodedPvr(w.data(), n);
  EXPECT_EQ(w, std::vector<unsigned int>(n, 0));
}

TEST_F(ZipUtilsTest, ScrambledCCZRoundTripWithTheTestKey) {
  vorta::test::ScopedLogCapture log;
  std::string payload = patterned(40000);  // more than 512 words after compression
  std::string plain = ccz(payload, "CCZp", 0, 0);

  // Without the key settings a scrambled file cannot be read, and scrambling does nothing.
  EXPECT_FALSE(ZipUtils::hasDescramblingKey());
  EXPECT_EQ(scramble(plain), plain);
  EXPECT_EQ(readCCZ(plain), -1);

  useTestKey();
  ASSERT_TRUE(ZipUtils::hasDescramblingKey());
  std::string scrambled = scramble(plain);
  // 512 words from offset 12 end at byte 2060, so a file this long also reaches the strided part
  // of the keystream.
  ASSERT_GT(scrambled.size(), 16u + 512 * 4);
  EXPECT_NE(scrambled, plain);
  // Signature, type and version stay readable, so the reader can recognise a scrambled file before
  // it descrambles the rest.
  EXPECT_EQ(scrambled.substr(0, 12), plain.substr(0, 12));
  std::string out;
  EXPECT_EQ(readCCZ(scrambled, &out), 40000);
  EXPECT_EQ(out, payload);

  // With this signature version 1 is refused, as is compression type 1, although both files are
  // scrambled with the right key.
  EXPECT_EQ(readCCZ(scramble(ccz(payload, "CCZp", 0, 1))), -1);
  EXPECT_EQ(readCCZ(scramble(ccz(payload, "CCZp", 1, 0))), -1);
  // Another key descrambles to garbage.
  os::Settings::instance().set("tessera.ccz.key", std::vector<long long>{1, 2, 3, 4});
  EXPECT_EQ(readCCZ(scrambled), -1);
  // A key that does not parse counts as no key at all.
  os::Settings::instance().set("tessera.ccz.key", "not hex");
  EXPECT_FALSE(ZipUtils::hasDescramblingKey());

  // The log capture was opened before the settings were made, so it covers everything above;
  // neither the key nor the first two words of the block may show up in it.
  EXPECT_TRUE(os::Settings::instance().isSecret("tessera.ccz.key"));
  EXPECT_TRUE(os::Settings::instance().isSecret("tessera.ccz.keystreamBlock"));
  EXPECT_FALSE(log.contains(kTestKey));
  EXPECT_FALSE(log.contains(testBlockHex().substr(0, 16)));
}

}  // namespace

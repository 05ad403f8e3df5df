#include <gtest/gtest.h>
#include <zip.h>

#include <cstring>
#include <string>

#include "os/foundation/Paths.h"
#include "tests/tessera/platform/PlatformTestSupport.h"

namespace {

struct Entry {
  std::string name;
  std::string content;
  bool deflate;
};

// Writes an archive with minizip's own writer.
bool makeZip(const std::string& path, const std::vector<Entry>& entries) {
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zf) return false;
  for (const auto& e : entries) {
    zip_fileinfo info{};
    if (zipOpenNewFileInZip64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, e.deflate ? Z_DEFLATED : 0,
                              e.deflate ? Z_DEFAULT_COMPRESSION : 0, 0) != ZIP_OK)
      return false;
    if (zipWriteInFileInZip(zf, e.content.data(), static_cast<unsigned>(e.content.size())) != ZIP_OK) return false;
    zipCloseFileInZip(zf);
  }
  return zipClose(zf, nullptr) == ZIP_OK;
}

std::string patterned(size_t n) {
  std::string s(n, '\0');
  unsigned x = 12345;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    s[i] = static_cast<char>('a' + (x >> 16) % 7);
  }
  return s;
}

// Sets the uncompressed size recorded for the archive's only entry, in the local header (offset
// 22) and in the central directory (offset 24).
void patchRecordedSize(std::string& zip, uint32_t size) {
  auto put = [&](size_t at) { std::memcpy(&zip[at], &size, 4); };
  size_t local = zip.find(std::string("PK\x03\x04", 4));
  size_t central = zip.find(std::string("PK\x01\x02", 4));
  ASSERT_NE(local, std::string::npos);
  ASSERT_NE(central, std::string::npos);
  put(local + 22);
  put(central + 24);
}

class ZipEntryTest : public vorta::test::BundleTest {
 protected:
  std::string read(const std::string& zip, const char* entry, unsigned long* size) {
    return readAt(zip.c_str(), entry, size);
  }
  std::string readAt(const char* zip, const char* entry, unsigned long* size) {
    *size = 77;
    unsigned char* data = files_->getFileDataFromZip(zip, entry, size);
    if (!data) return "<null>";
    std::string out(reinterpret_cast<char*>(data), *size);
    delete[] data;
    return out;
  }
};

TEST_F(ZipEntryTest, ReadsEachEntryByItsExactName) {
  std::string big = patterned(200 * 1024);
  std::string zip = home_.dir().file("pack.zip");
  ASSERT_TRUE(makeZip(zip, {{"a.txt", "hello zip", true}, {"Dir/B.bin", std::string("\x00\x01\x02", 3), false},
                            {"big.bin", big, true}, {"empty.txt", "", true}}));
  unsigned long size = 0;
  EXPECT_EQ(read(zip, "a.txt", &size), "hello zip");
  EXPECT_EQ(size, 9u);
  EXPECT_EQ(read(zip, "Dir/B.bin", &size), std::string("\x00\x01\x02", 3));
  EXPECT_EQ(read(zip, "big.bin", &size), big);
  EXPECT_EQ(read(zip, "empty.txt", &size), "");
  EXPECT_EQ(size, 0u);

  struct Miss {
    const char* zip;
    const char* entry;
  } misses[] = {
      {zip.c_str(), "dir/b.bin"},  // names are case-sensitive
      {zip.c_str(), "nothing"},
      {"", "a.txt"},
      {nullptr, "a.txt"},
      {zip.c_str(), nullptr},
      {"/no/such.zip", "a.txt"},
  };
  for (const auto& m : misses) {
    EXPECT_EQ(readAt(m.zip, m.entry, &size), "<null>") << (m.entry ? m.entry : "(null)");
    EXPECT_EQ(size, 0u);
  }
}

TEST_F(ZipEntryTest, DamagedEntriesGiveNull) {
  std::string content = patterned(50 * 1024);
  for (bool deflate : {true, false}) {
    std::string path = home_.dir().file(deflate ? "d.zip" : "s.zip");
    ASSERT_TRUE(makeZip(path, {{"e.bin", content, deflate}}));
    std::string good;
    ASSERT_TRUE(os::readFile(path, good));
    unsigned long size = 0;

    // Recorded size larger than the data: the read comes up short.
    std::string longer = good;
    patchRecordedSize(longer, static_cast<uint32_t>(content.size() + 5));
    EXPECT_EQ(read(writeFile(path, longer), "e.bin", &size), "<null>") << deflate;
    // Recorded size smaller: the entry holds more than it says.
    std::string shorter = good;
    patchRecordedSize(shorter, static_cast<uint32_t>(content.size() - 5));
    EXPECT_EQ(read(writeFile(path, shorter), "e.bin", &size), "<null>") << deflate;
    // A size near 4 GiB is refused before anything is allocated.
    std::string huge = good;
    patchRecordedSize(huge, 0xFFFFFF00u);
    EXPECT_EQ(read(writeFile(path, huge), "e.bin", &size), "<null>") << deflate;
    // A flipped byte in the data: the checksum (or the inflater) catches it.
    std::string flipped = good;
    flipped[30 + 5 + 100] ^= 0x5A;
    EXPECT_EQ(read(writeFile(path, flipped), "e.bin", &size), "<null>") << deflate;
    // An archive cut short (into its directory, its data, its first header).
    for (size_t cut : {good.size() - 30, good.size() / 2, size_t(40), size_t(4)}) {
      EXPECT_EQ(read(writeFile(path, good.substr(0, cut)), "e.bin", &size), "<null>") << cut;
      EXPECT_EQ(size, 0u);
    }
  }
}

}  // namespace

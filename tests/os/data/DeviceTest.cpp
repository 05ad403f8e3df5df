#include <gtest/gtest.h>

#include <string>

#include "os/device/FreeMemory.h"
#include "os/device/PhotoAlbum.h"
#include "os/device/Profile.h"
#include "os/foundation/Paths.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(FreeMemoryTest, ParsesMemFreeInSixtyFourBits) {
  struct Case {
    const char* text;
    std::optional<std::uint64_t> bytes;
  } cases[] = {
      {"MemTotal:       24000000 kB\nMemFree:         1024 kB\n", 1024ull * 1024},
      // 20 GiB free: far beyond what a 32-bit product holds.
      {"MemFree:       20971520 kB\n", 20ull * 1024 * 1024 * 1024},
      {"MemFree: 12\n", 12},
      {"MemTotal: 5 kB\n", std::nullopt},
      {"MemFree: abc kB\n", std::nullopt},
      {"MemFree: 99999999999999999999999 kB\n", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(os::device::parseFreeMemory(c.text), c.bytes) << c.text;
}

TEST(FreeMemoryTest, ThisMachineReportsAFigure) {
  auto bytes = os::device::freeMemoryBytes();
  ASSERT_TRUE(bytes);
  EXPECT_GT(*bytes, 0u);
}

TEST(DeviceProfileTest, ReadsEachDeviceSettingAndSeesLaterChanges) {
  os::device::Profile phone = os::device::current();
  EXPECT_EQ(phone.width, 640);
  EXPECT_EQ(phone.height, 960);
  EXPECT_DOUBLE_EQ(phone.scale, 2.0);
  EXPECT_EQ(phone.idiom, "phone");
  EXPECT_FALSE(phone.isPad());
  EXPECT_EQ(phone.orientation, 1);
  EXPECT_DOUBLE_EQ(phone.widthInPoints(), 320);
  EXPECT_DOUBLE_EQ(phone.heightInPoints(), 480);

  // Values from the environment or a config file may come as text.
  vorta::test::ScopedSetting width("device.width", "2048");
  vorta::test::ScopedSetting height("device.height", 1536);
  vorta::test::ScopedSetting scale("device.scale", "1.5");
  vorta::test::ScopedSetting idiom("device.idiom", "pad");
  vorta::test::ScopedSetting language("device.language", "fr-FR");
  vorta::test::ScopedSetting orientation("device.orientation", 3);
  os::device::Profile pad = os::device::current();
  EXPECT_EQ(pad.width, 2048);
  EXPECT_EQ(pad.height, 1536);
  EXPECT_DOUBLE_EQ(pad.scale, 1.5);
  EXPECT_TRUE(pad.isPad());
  EXPECT_EQ(pad.language, "fr-FR");
  EXPECT_EQ(pad.orientation, 3);
  EXPECT_NEAR(pad.heightInPoints(), 1024, 1e-9);
}

TEST(PhotoAlbumTest, SavesImageCopiesUnderNewNames) {
  vorta::test::ScopedAppHome home;
  vorta::test::TempDir src;
  std::string png = src.write("shot.png", std::string("\x89PNG\r\n\x1a\n", 8) + "rest-of-image");
  std::string jpg = src.write("photo.dat", std::string("\xFF\xD8\xFF\xE0", 4) + "jpeg");
  std::string text = src.write("notes.png", "not an image");

  std::string first = os::device::PhotoAlbum::saveImageFile(png);
  std::string second = os::device::PhotoAlbum::saveImageFile(png);
  std::string third = os::device::PhotoAlbum::saveImageFile(jpg);
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(third.substr(third.size() - 4), ".jpg");
  EXPECT_EQ(first.rfind(os::Paths::instance().deviceRoot() + "/PhotoAlbum/", 0), 0u);
  EXPECT_TRUE(os::device::PhotoAlbum::saveImageFile(text).empty());
  EXPECT_TRUE(os::device::PhotoAlbum::saveImageFile(src.file("missing.png")).empty());

  os::device::PhotoAlbum::failNextSave();
  EXPECT_TRUE(os::device::PhotoAlbum::saveImageFile(png).empty());

  auto saved = os::device::PhotoAlbum::list();
  ASSERT_EQ(saved.size(), 3u);
  std::string bytes;
  ASSERT_TRUE(os::readFile(saved[0], bytes));
  EXPECT_EQ(bytes, std::string("\x89PNG\r\n\x1a\n", 8) + "rest-of-image");
  // The source is only read.
  EXPECT_TRUE(os::fileExists(png));
}

}  // namespace

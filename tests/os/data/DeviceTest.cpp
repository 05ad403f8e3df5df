/*
 * Checks what is reported about the device and how pictures are saved to the photo album. A
 * profile is built from the settings as they stand at the call, so the tests change settings for a
 * scope and ask again; a revision number tells when the device has changed. The album tests save
 * into a temporary app home, either copying an image file at once or writing decoded pixels, whose
 * outcome arrives in a completion on the main loop.
 */
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <memory>
#include <string>
#include <utility>

#include "os/device/FreeMemory.h"
#include "os/device/PhotoAlbum.h"
#include "os/device/Profile.h"
#include "os/foundation/Paths.h"
#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "os/gfx/ImageCodec.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"

namespace {

// Parses the MemFree line of a meminfo text into bytes. A kB figure is multiplied by 1024, so
// 20971520 kB gives 21474836480, about five times what 32 bits hold; a figure without a unit is
// taken as bytes. A missing line, a word in place of the number and a number too large for 64 bits
// give no value rather than 0.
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
  // Asks the machine running the test, so no exact figure can be expected, only that there is one
  // above zero.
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
  // Points are pixels divided by the scale: 640 / 2 = 320 and 960 / 2 = 480.
  EXPECT_DOUBLE_EQ(phone.widthInPoints(), 320);
  EXPECT_DOUBLE_EQ(phone.heightInPoints(), 480);

  // Values from the environment or a config file may come as text.
  vorta::test::ScopedSetting width("device.width", "2048");
  // Numbers and texts are mixed on purpose, since the profile has to read a setting given either
  // way.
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
  // 1536 / 1.5 = 1024, compared with a tolerance because the scale was parsed from text and the
  // result is a floating-point quotient.
  EXPECT_NEAR(pad.heightInPoints(), 1024, 1e-9);
}

TEST(DeviceProfileTest, SystemModelMachineCarrierAndCamerasFollowTheirSettings) {
  // With no machine setting the profile falls back on what uname reports, so the expected value is
  // read from the same call instead of being written down.
  struct utsname u {};
  ASSERT_EQ(::uname(&u), 0);
  os::device::Profile phone = os::device::current();
  EXPECT_EQ(phone.systemVersion, "7.0");
  EXPECT_DOUBLE_EQ(phone.systemVersionNumber(), 7.0);
  EXPECT_EQ(phone.model(), "iPhone");
  EXPECT_EQ(phone.machine, u.machine);
  EXPECT_FALSE(phone.carrier);
  EXPECT_FALSE(phone.camera);
  EXPECT_TRUE(phone.photoLibrary);

  vorta::test::ScopedSetting idiom("device.idiom", "pad");
  vorta::test::ScopedSetting machine("device.machine", "iPad3,4");
  vorta::test::ScopedSetting carrier("device.carrier", "中国联通");
  // Given as text, which has to be read as a boolean.
  vorta::test::ScopedSetting camera("device.camera", "true");
  os::device::Profile pad = os::device::current();
  EXPECT_EQ(pad.model(), "iPad");
  EXPECT_EQ(pad.machine, "iPad3,4");
  EXPECT_EQ(pad.carrier, "中国联通");
  EXPECT_TRUE(pad.camera);

  // The phone's callers compare the version as a number: "6.1.3" reads 6.1.
  for (auto [text, number] : {std::pair{"6.1.3", 6.1}, {"5.0", 5.0}, {"10", 10.0}, {"beta", 0.0}}) {
    // Each version is set for one turn of the loop only. "10" has no dot and reads 10, while
    // "beta" does not start with a number and reads 0 instead of failing.
    vorta::test::ScopedSetting version("device.systemVersion", text);
    EXPECT_DOUBLE_EQ(os::device::current().systemVersionNumber(), number) << text;
  }
  vorta::test::ScopedSetting noSim("device.carrier", "");
  EXPECT_FALSE(os::device::current().carrier);
}

// The revision is compared for being equal or different, nothing else; callers can hold on to a
// number and ask again to learn whether what they derived from the profile is out of date.
TEST(DeviceProfileTest, TheRevisionMovesWhenTheDeviceChangesAndOnlyThen) {
  const std::uint64_t phone = os::device::revision();
  EXPECT_EQ(os::device::revision(), phone);
  {
    // Settings of other things, and a device setting set to what it already reads, keep it.
    vorta::test::ScopedSetting server("platform.accountServer", "http://127.0.0.1:9/");
    // 640 is the width already in force, so adding this setting changes no value in the profile.
    vorta::test::ScopedSetting same("device.width", 640);
    EXPECT_EQ(os::device::revision(), phone);
    vorta::test::ScopedSetting pad("device.idiom", "pad");
    const std::uint64_t tablet = os::device::revision();
    EXPECT_NE(tablet, phone);
    // Asking twice with no change between gives the same number, so reading the revision does not
    // move it.
    EXPECT_EQ(os::device::revision(), tablet);
    {
      vorta::test::ScopedSetting version("device.systemVersion", "6.1");
      EXPECT_NE(os::device::revision(), tablet);
    }
    // The version setting has gone, so the profile equals the one behind tablet again, yet the
    // number differs. A revision therefore marks a change, not a state: equal profiles may have
    // different revisions.
    EXPECT_NE(os::device::revision(), tablet) << "back to a device seen before still counts as a change";
  }
  // A device setting set and removed straight on the settings moves it too.
  const std::uint64_t before = os::device::revision();
  os::Settings::instance().set("device.scale", 1.0);
  const std::uint64_t changed = os::device::revision();
  EXPECT_NE(changed, before);
  // Removing the setting brings the former scale back, which counts as a second change.
  os::Settings::instance().unset("device.scale");
  EXPECT_NE(os::device::revision(), changed);
}

TEST(PhotoAlbumTest, SavesImageCopiesUnderNewNames) {
  vorta::test::ScopedAppHome home;
  vorta::test::TempDir src;
  // The kind of image is told from the first bytes, not from the name: photo.dat starts as a JPEG
  // does and is saved as .jpg, while notes.png holds plain text and is refused.
  std::string png = src.write("shot.png", std::string("\x89PNG\r\n\x1a\n", 8) + "rest-of-image");
  std::string jpg = src.write("photo.dat", std::string("\xFF\xD8\xFF\xE0", 4) + "jpeg");
  std::string text = src.write("notes.png", "not an image");

  std::string first = os::device::PhotoAlbum::saveImageFile(png);
  std::string second = os::device::PhotoAlbum::saveImageFile(png);
  std::string third = os::device::PhotoAlbum::saveImageFile(jpg);
  ASSERT_FALSE(first.empty());
  // Saving the same file twice makes two files; the second does not replace the first.
  EXPECT_NE(first, second);
  EXPECT_EQ(third.substr(third.size() - 4), ".jpg");
  EXPECT_EQ(first.rfind(os::Paths::instance().deviceRoot() + "/PhotoAlbum/", 0), 0u);
  EXPECT_TRUE(os::device::PhotoAlbum::saveImageFile(text).empty());
  EXPECT_TRUE(os::device::PhotoAlbum::saveImageFile(src.file("missing.png")).empty());

  // Arms a failure for a single save. The file used next is the PNG that was saved twice above, so
  // the failure can only come from this call.
  os::device::PhotoAlbum::failNextSave();
  EXPECT_TRUE(os::device::PhotoAlbum::saveImageFile(png).empty());

  auto saved = os::device::PhotoAlbum::list();
  // Two PNG copies and one JPEG; the three saves that failed left nothing in the album.
  ASSERT_EQ(saved.size(), 3u);
  std::string bytes;
  ASSERT_TRUE(os::readFile(saved[0], bytes));
  EXPECT_EQ(bytes, std::string("\x89PNG\r\n\x1a\n", 8) + "rest-of-image");
  // The source is only read.
  EXPECT_TRUE(os::fileExists(png));
}

TEST(PhotoAlbumTest, SavingAnImageCallsItsCompletionOnMainWithThePathOrTheError) {
  vorta::test::ScopedAppHome home;
  vorta::test::ScopedManualClock clock;
  // Two pixels: opaque red and half-transparent green, premultiplied as decoded images are.
  os::gfx::Bitmap image;
  image.width = 2;
  image.height = 1;
  image.hasAlpha = image.premultiplied = true;
  image.rgba = {255, 0, 0, 255, 0, 64, 0, 128};

  struct Outcome {
    std::string path;
    os::Ref<os::Error> error;
    bool onMain = false;
    bool called = false;
  };
  auto save = [](const os::gfx::Bitmap& bitmap) {
    // The completion shares ownership of the outcome. If the wait below runs out of time, a late
    // completion still writes to live memory and not to a local of a call that has returned.
    auto out = std::make_shared<Outcome>();
    os::device::PhotoAlbum::save(bitmap, [out](const std::string& path, const os::Ref<os::Error>& error) {
      out->path = path;
      out->error = error;
      out->onMain = os::RunLoop::main().isMainThread();
      out->called = true;
    });
    EXPECT_FALSE(out->called);  // never inside the call
    // The completion is delivered by the main loop, so the loop has to be run for it to arrive.
    // The wait ends after 5 at the latest; called then stays false and the caller's assertion
    // reports it.
    os::RunLoop::main().runUntil([&] { return out->called; }, 5);
    return *out;
  };

  Outcome saved = save(image);
  ASSERT_TRUE(saved.called);
  EXPECT_TRUE(saved.onMain);
  EXPECT_FALSE(saved.error);
  EXPECT_EQ(os::device::PhotoAlbum::list(), std::vector<std::string>{saved.path});
  std::string bytes;
  ASSERT_TRUE(os::readFile(saved.path, bytes));
  auto decoded = os::gfx::decodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  ASSERT_TRUE(decoded);
  // An exact comparison holds even if the file keeps colours unmultiplied: green becomes 64 * 255
  // / 128 = 127.5, and both 127 and 128, times 128 / 255, round back to 64.
  EXPECT_EQ(decoded->rgba, image.rgba);

  os::device::PhotoAlbum::failNextSave();
  os::gfx::Bitmap empty;
  // The armed failure is used up by the first bitmap; the second fails by itself, having no
  // pixels. Both have to give the same error domain and code, and an empty path.
  for (const auto* bitmap : {&image, &empty}) {
    Outcome failed = save(*bitmap);
    ASSERT_TRUE(failed.called);
    EXPECT_TRUE(failed.path.empty());
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->domain(), "ALAssetsLibraryErrorDomain");
    EXPECT_EQ(failed.error->code(), -3301);
  }
  // Still the one picture from the successful save, so a failed save leaves no partial file in the
  // list.
  EXPECT_EQ(os::device::PhotoAlbum::list().size(), 1u);
}

}  // namespace

// The temporary account's recovery picture: 320 x 480 points at the screen's scale, the UID and
// the recovery code in black bands from 214 and 326 points down, centred, the explanation in its
// band near the bottom with the game's name in black and the rest grey, and the album's file the
// same pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "REZuzIravurev/Screens/Login/KYRestoreImageManager.h"
#include "os/device/PhotoAlbum.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/Image.h"
#include "os/ui/Screen.h"
#include "tests/os/ui/UiTestSupport.h"

namespace {

using os::Ref;

struct Ink {
  int top = -1, bottom = -1, left = 1 << 20, right = -1;  // points; none when top < 0
};

class RecoveryPicture : public uitest::UiTest {
 protected:
  std::array<int, 3> at(const os::ui::Image& image, int px, int py) const {
    const std::uint8_t* p = &image.pixels()[(std::size_t(py) * image.pixelWidth() + px) * 4];
    return {p[0], p[1], p[2]};
  }
  static bool black(const std::array<int, 3>& c) { return c[0] < 50 && c[1] < 50 && c[2] < 50; }
  static bool grey(const std::array<int, 3>& c) {
    return std::abs(c[0] - 117) < 25 && std::abs(c[1] - 117) < 25 && std::abs(c[2] - 117) < 25;
  }
  // Where pixels that `match` lie within rows [from, to) points, away from the picture's sides.
  template <class Match>
  Ink ink(const os::ui::Image& image, double from, double to, Match match) const {
    const double s = image.scale();
    Ink out;
    for (int py = int(from * s); py < int(to * s); ++py)
      for (int px = int(20 * s); px < int(300 * s); ++px)
        if (match(at(image, px, py))) {
          if (out.top < 0) out.top = int(py / s);
          out.bottom = int(py / s);
          out.left = std::min(out.left, int(px / s));
          out.right = std::max(out.right, int(px / s));
        }
    return out;
  }
  vorta::test::ScopedAppHome home;
};

TEST_F(RecoveryPicture, TheUidAndCodeStandCentredInTheirBandsOverTheExplanation) {
  KYRestoreImageManager& manager = KYRestoreImageManager::sharedInstance();
  manager.setUid(std::string("10086"));
  manager.setRestoreId(std::string("12345678"));
  manager.setAppName(std::string("星际远征"));
  Ref<os::ui::Image> image = manager.createRestoreImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size().width, 320);
  EXPECT_EQ(image->size().height, 480);
  EXPECT_EQ(image->scale(), os::ui::Screen::main().scale);

  const Ink uid = ink(*image, 200, 260, black), code = ink(*image, 312, 372, black);
  for (const auto& [name, band, top] : {std::tuple{"uid", uid, 214}, std::tuple{"code", code, 326}}) {
    ASSERT_GE(band.top, 0) << name;
    EXPECT_GE(band.top, top) << name;
    EXPECT_LE(band.top, top + 8) << name << ": the digits begin just below the band's top";
    EXPECT_LE(band.bottom, top + 24) << name;
    EXPECT_NEAR((band.left + band.right) / 2.0, 160, 2) << name << ": centred";
  }
  EXPECT_GT(code.right - code.left, uid.right - uid.left) << "eight digits are wider than five";
  // Nothing dark between and below the two bands, down to the explanation.
  EXPECT_LT(ink(*image, 250, 312, black).top, 0);
  EXPECT_LT(ink(*image, 362, 420, black).top, 0);
  // The explanation 18 to 58 points above the bottom: the braced name black, the rest grey.
  const Ink blackText = ink(*image, 420, 464, black), greyText = ink(*image, 420, 464, grey);
  ASSERT_GE(blackText.top, 0);
  ASSERT_GE(greyText.top, 0);
  EXPECT_GE(std::min(blackText.top, greyText.top), 422);
  EXPECT_LE(std::max(blackText.bottom, greyText.bottom), 462);
  EXPECT_GE(greyText.left, 36);
  EXPECT_LE(greyText.right, 36 + 268);
  EXPECT_LT(ink(*image, 464, 476, grey).top, 0) << "nothing below the band";
}

TEST_F(RecoveryPicture, TheAlbumsFileHoldsThePicturesPixelsAndTheCodeIsNotKept) {
  class Target : public os::Object, public KYRestoreImageSaveTarget {
   public:
    void savedPhotoImage(const Ref<os::ui::Image>& image, const Ref<os::Error>& error) override {
      saved = image;
      failed = error != nullptr;
      ++calls;
    }
    Ref<os::ui::Image> saved;
    bool failed = false;
    int calls = 0;
  };
  auto target = os::make<Target>();
  Ref<os::Dictionary> info = os::Dictionary::make();
  info->setText("uid", "10086");
  info->setText("restoreId", "12345678");
  info->setText("appName", "星际远征");
  KYRestoreImageManager::sharedInstance().saveRestoreImageToPhotoAlbumWithInfo(*info, target.get());
  os::RunLoop::main().runUntilIdle();
  ASSERT_EQ(target->calls, 1);
  EXPECT_FALSE(target->failed);
  EXPECT_FALSE(KYRestoreImageManager::sharedInstance().restoreId().has_value());
  const auto files = os::device::PhotoAlbum::list();
  ASSERT_EQ(files.size(), 1u);
  Ref<os::ui::Image> file = os::ui::Image::fromFile(files[0]);
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(file->pixelWidth(), target->saved->pixelWidth());
  ASSERT_EQ(file->pixelHeight(), target->saved->pixelHeight());
  int differing = 0;
  for (std::size_t i = 0; i < file->pixels().size(); ++i)
    differing += std::abs(int(file->pixels()[i]) - int(target->saved->pixels()[i])) > 1;
  EXPECT_EQ(differing, 0);

  os::device::PhotoAlbum::failNextSave();
  KYRestoreImageManager::sharedInstance().saveRestoreImageToPhotoAlbumWithInfo(*info, target.get());
  os::RunLoop::main().runUntilIdle();
  EXPECT_EQ(target->calls, 2);
  EXPECT_TRUE(target->failed);
  EXPECT_EQ(os::device::PhotoAlbum::list().size(), 1u);
}

}  // namespace

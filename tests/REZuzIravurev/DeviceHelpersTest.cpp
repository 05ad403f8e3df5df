/*
 * Checks the screen, device and image helpers by overriding device settings and reading the
 * helpers' answers, then checks one process-wide flag. Each ScopedSetting holds for its enclosing
 * block, so nested blocks stand for a change of device and the former values return when a block
 * ends. The helpers have to follow these changes on the next read. Sizes are reported in points,
 * which are pixels divided by the device scale, and the image tests compare raw pixels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "REZuzIravurev/Utility/KYSDKGlobal.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "tests/support/ScopedSetting.h"

namespace {

using vorta::test::ScopedSetting;

// One straight-alpha RGBA pixel of an image, top row first.
std::vector<std::uint8_t> pixelAt(const os::ui::Image& image, int x, int y) {
  const auto& p = image.pixels();
  // The offset counts whole rows first, then four bytes per pixel: in an image 40 pixels wide, (5,
  // 5) starts at (5 * 40 + 5) * 4 = 820. Coordinates are pixels, not points, and are not
  // range-checked, so callers must stay inside the image.
  const std::size_t i = (static_cast<std::size_t>(y) * image.pixelWidth() + x) * 4;
  return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

TEST(PlatformDeviceHelpersTest, ScreenSizeFollowsTheOrientationOnAPhone) {
  // The default profile: 640 x 960 pixels at scale 2, a 320 x 480 point screen.
  ScopedSetting width("device.width", 640), height("device.height", 960), scale("device.scale", 2.0);
  struct Case {
    int orientation;
    double width, height;
  };
  // Orientations 1 and 2 are upright and keep 320 x 480; 3 and 4 are sideways and swap the two
  // sides.
  for (const Case& c : {Case{1, 320, 480}, Case{2, 320, 480}, Case{3, 480, 320}, Case{4, 480, 320}}) {
    EXPECT_EQ(KYUIKitHelper::kySDKScreenWidthWithOrientation(c.orientation), c.width) << c.orientation;
    EXPECT_EQ(KYUIKitHelper::kySDKScreenHeightWithOrientation(c.orientation), c.height) << c.orientation;
  }
  EXPECT_FALSE(KYUIKitHelper::deviceIsIPad());
  EXPECT_TRUE(KYUIKitHelper::isRetina());
  EXPECT_EQ(KYUIKitHelper::deviceHeight(), 480);
  EXPECT_TRUE(KYUIKitHelper::isIOS5Later());
}

TEST(PlatformDeviceHelpersTest, TheDeviceFactsFollowTheDeviceOfTheMoment) {
  {
    // At scale 1 points equal pixels, so the height stays 1024. Version 4.3 lies below the limit
    // that isIOS5Later tests.
    ScopedSetting idiom("device.idiom", "pad"), width("device.width", 768), height("device.height", 1024),
        scale("device.scale", 1.0), system("device.systemVersion", "4.3");
    EXPECT_TRUE(KYUIKitHelper::deviceIsIPad());
    EXPECT_FALSE(KYUIKitHelper::isRetina());
    EXPECT_FALSE(KYUIKitHelper::isIOS5Later());
    EXPECT_EQ(KYUIKitHelper::deviceHeight(), 1024);
    // A setting that is no part of the device keeps the facts.
    ScopedSetting other("platform.accountServer", "http://127.0.0.1:9/");
    EXPECT_TRUE(KYUIKitHelper::deviceIsIPad());
    {
      // Another device: the next read sees it.
      ScopedSetting phone("device.idiom", "phone"), retina("device.scale", 2.0);
      EXPECT_FALSE(KYUIKitHelper::deviceIsIPad());
      EXPECT_TRUE(KYUIKitHelper::isRetina());
      EXPECT_EQ(KYUIKitHelper::deviceHeight(), 512);
    }
    // With the inner settings gone the tablet facts must return, so a value cached during the
    // inner block would fail here.
    EXPECT_TRUE(KYUIKitHelper::deviceIsIPad());
    EXPECT_EQ(KYUIKitHelper::deviceHeight(), 1024);
    ScopedSetting wider("device.width", 800);
    // Sideways, the height is the device's upright width, which was just changed from 768 to 800.
    EXPECT_EQ(KYUIKitHelper::kySDKScreenHeightWithOrientation(3), 800);
  }
  // The default phone again once the tablet's settings are gone.
  EXPECT_FALSE(KYUIKitHelper::deviceIsIPad());
  EXPECT_TRUE(KYUIKitHelper::isIOS5Later());
  EXPECT_EQ(KYUIKitHelper::deviceHeight(), 480);
}

TEST(PlatformDeviceHelpersTest, ResizingBeforeSystemFiveTakesTheLeftAndTopInsetsAsCaps) {
  ScopedSetting system("device.systemVersion", "4.3");
  auto image = os::ui::Image::fromPixels(40, 30, std::vector<std::uint8_t>(40 * 30 * 4, 255));
  const os::ui::EdgeInsets insets{10, 12, 10, 12};
  auto stretched = KYUIKitHelper::kyResizeImage(*image, insets);
  ASSERT_TRUE(stretched);
  // EdgeInsets lists top before left, while stretchable takes the left cap first. Hence {10, 12,
  // 10, 12} corresponds to stretchable(12, 10), and the different numbers would expose a swap.
  EXPECT_EQ(stretched->capInsets(), image->stretchable(12, 10)->capInsets());
  EXPECT_EQ(stretched->capInsets().left, 12);
  EXPECT_EQ(stretched->capInsets().top, 10);
  EXPECT_EQ(KYUIKitHelper::kyUIActionSheetTextColor(), os::ui::Color::white(1));
}

TEST(PlatformDeviceHelpersTest, ResizingFromSystemFiveKeepsTheInsets) {
  ScopedSetting system("device.systemVersion", "7.0");
  auto image = os::ui::Image::fromPixels(40, 30, std::vector<std::uint8_t>(40 * 30 * 4, 255));
  // All four values differ, so a swapped side shows up, as does a fallback to the older path that
  // looks at left and top alone.
  const os::ui::EdgeInsets insets{10, 12, 9, 11};
  EXPECT_EQ(KYUIKitHelper::kyResizeImage(*image, insets)->capInsets(), insets);
  EXPECT_EQ(KYUIKitHelper::kyUIActionSheetTextColor(), os::ui::Color::rgba(0, 0, 0));
}

TEST(PlatformDeviceHelpersTest, ImagesAreMadeAndScaledToTheAskedSize) {
  ScopedSetting scale("device.scale", 2.0);
  // A 4 x 2 image: the left half red, the right half blue.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool left = x < 2;
      rgba.insert(rgba.end(), {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255), 255});
    }
  auto source = os::ui::Image::fromPixels(4, 2, rgba);
  // The image grows tenfold in width and fivefold in height, which puts the colour border at x =
  // 20. The samples at x = 5 and x = 35 keep well away from it, so blending at the border does not
  // affect them.
  auto scaled = KYUIKitHelper::imageWithImageSimple(*source, os::ui::Size{40, 10});
  ASSERT_TRUE(scaled);
  // The result has scale 1 although the device scale is 2: here the asked size is taken as pixels.
  EXPECT_EQ(scaled->scale(), 1);
  EXPECT_EQ(scaled->pixelWidth(), 40);
  EXPECT_EQ(scaled->pixelHeight(), 10);
  EXPECT_EQ(pixelAt(*scaled, 5, 5), (std::vector<std::uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(*scaled, 35, 5), (std::vector<std::uint8_t>{0, 0, 255, 255}));

  auto filled = KYUIKitHelper::kyImageWithSize(os::ui::Size{3, 2}, os::ui::Color::hex(0x00ff00));
  ASSERT_TRUE(filled);
  // This helper does apply the device scale, so 3 x 2 points become 6 x 4 pixels. The pixel
  // checked below, (5, 3), is the last one, which shows that the fill reaches the far corner.
  EXPECT_EQ(filled->scale(), 2);
  EXPECT_EQ(filled->pixelWidth(), 6);
  EXPECT_EQ(filled->pixelHeight(), 4);
  EXPECT_EQ(pixelAt(*filled, 5, 3), (std::vector<std::uint8_t>{0, 255, 0, 255}));
}

TEST(PlatformDeviceHelpersTest, TheTokenInvalidFlagIsOneProcessWideFlag) {
  KYSDKGlobal& global = KYSDKGlobal::sharedInstance();
  EXPECT_EQ(&global, &KYSDKGlobal::sharedInstance());
  // Expects the flag's initial value, so this read has to come before the flag is set in this
  // process.
  EXPECT_FALSE(global.isTokenInvalid());
  global.setIsTokenInvalid(true);
  EXPECT_TRUE(KYSDKGlobal::sharedInstance().isTokenInvalid());
}

}  // namespace

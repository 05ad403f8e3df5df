// Images by bundle name and scale, cap insets, encoded bytes, content modes, image contexts and styled text.
#include <gtest/gtest.h>

#include <array>

#include "os/foundation/Paths.h"
#include "os/gfx/ImageCodec.h"
#include "os/ui/ImageContext.h"
#include "os/ui/ImageView.h"
#include "os/ui/StyledText.h"
#include "tests/os/ui/UiTestSupport.h"

namespace {

using os::Ref;
using os::ui::Color;
using os::ui::Image;
using os::ui::Rect;
using Px = std::array<int, 4>;

// Reads one pixel as four channel values. The coordinates are pixels, not points, so at scale 2
// they run to twice the size in points. Rows follow each other without padding: (1, 1) in an image
// 4 wide starts at byte (1 * 4 + 1) * 4 = 20. Nothing checks the range, so x and y must lie inside
// the image.
Px pixel(const Image& image, int x, int y) {
  const std::uint8_t* p = &image.pixels()[(static_cast<std::size_t>(y) * image.pixelWidth() + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// An opaque PNG of one colour.
std::string solidPng(int w, int h, Px c) {
  std::vector<std::uint8_t> rgba;
  // The fourth value of the colour is ignored; alpha is written as 255.
  for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {std::uint8_t(c[0]), std::uint8_t(c[1]), std::uint8_t(c[2]), 255});
  auto png = os::gfx::encodePngPixels(w, h, 4, rgba.data());
  return std::string(png.begin(), png.end());
}

class Images : public uitest::UiTest {
 protected:
  void SetUp() override {
    uitest::UiTest::SetUp();
    os::Paths::instance().setBundleRoot(bundle.path());
    // The colour tells which file was loaded: red for scale 1, green for scale 2, blue for the
    // name without a scale 2 file.
    bundle.write("btn.png", solidPng(4, 4, {255, 0, 0, 255}));
    bundle.write("btn@2x.png", solidPng(8, 8, {0, 255, 0, 255}));
    bundle.write("plain.png", solidPng(2, 2, {0, 0, 255, 255}));
    // The PNG signature is right but no chunks follow, so the file is found and then fails to
    // decode.
    bundle.write("broken.png", "\x89PNG\r\n\x1a\nnot really");
  }
  void TearDown() override {
    // The paths object is shared by the whole process; without the reset, later tests would look
    // in this test's directory.
    os::Paths::instance().reset();
    uitest::UiTest::TearDown();
  }
  vorta::test::TempDir bundle;
};

TEST_F(Images, BundleNamesPreferTheScaleTwoFileOnAScaleTwoScreen) {
  Ref<Image> image = Image::named("btn");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->scale(), 2);
  // Size is in points: 8 pixels at scale 2 make 4.
  EXPECT_EQ(image->size().width, 4);
  EXPECT_EQ(pixel(*image, 0, 0), (Px{0, 255, 0, 255}));
  EXPECT_EQ(image->name(), "btn");
  EXPECT_EQ(Image::named("btn.png")->scale(), 2);
  {
    // The scale holds only within these braces, so the lookup has to follow the screen's current
    // scale even for a name already loaded.
    vorta::test::ScopedSetting scale1("device.scale", 1.0);
    Ref<Image> one = Image::named("btn.png");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->scale(), 1);
    EXPECT_EQ(pixel(*one, 0, 0), (Px{255, 0, 0, 255}));
  }
  // Only the plain file: taken at scale 1.
  Ref<Image> plain = Image::named("plain");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->scale(), 1);
  // No such file, a file that cannot be decoded, and an empty name each give a null image.
  for (const char* missing : {"nothing", "broken", ""}) EXPECT_FALSE(Image::named(missing)) << missing;
  // The pixels go back to a file and read the same.
  Ref<Image> again = Image::fromData(image->pngData(), 2);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->pixels(), image->pixels());
}

TEST_F(Images, JpegBytesFollowTheQualityAndDropAlpha) {
  // A noisy 32 x 32 picture whose left half is half transparent (premultiplied).
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      std::uint8_t a = x < 16 ? 128 : 255;
      // Only red is noisy, which gives the encoder detail to lose at low quality. Green stays
      // flat, so the checks below can predict it.
      std::uint8_t v = static_cast<std::uint8_t>((x * 37 + y * 91) % 256);
      rgba.insert(rgba.end(), {std::uint8_t(v * a / 255), std::uint8_t(200 * a / 255), std::uint8_t(40 * a / 255), a});
    }
  Ref<Image> image = Image::fromPixels(32, 32, rgba);
  std::string low = image->jpegData(0.2), high = image->jpegData(1.0);
  ASSERT_GE(low.size(), 3u);
  EXPECT_EQ(low.substr(0, 3), "\xFF\xD8\xFF");
  EXPECT_LT(low.size(), high.size());
  EXPECT_EQ(image->jpegData(7.0), high);  // clamped to 1
  Ref<Image> back = Image::fromData(high);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixelWidth(), 32);
  // Opaque on return, the transparent half over black.
  Px left = pixel(*back, 4, 4), right = pixel(*back, 28, 4);
  EXPECT_EQ(left[3], 255);
  // Premultiplied green is 200 * 128 / 255 = 100, which is already its value over black. Over
  // white it would come to about 227, well outside the tolerance.
  EXPECT_NEAR(left[1], 100, 20);  // JPEG and its colour subsampling move the noisy picture a little
  EXPECT_NEAR(right[1], 200, 20);
}

TEST_F(Images, CapInsetsKeepTheCornersAndStretchTheRest) {
  // 3 x 3 pixels: red corners, green edges, a blue middle.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      bool edgeX = x != 1, edgeY = y != 1;
      Px c = edgeX && edgeY ? Px{255, 0, 0, 255} : (edgeX || edgeY) ? Px{0, 255, 0, 255} : Px{0, 0, 255, 255};
      rgba.insert(rgba.end(), {std::uint8_t(c[0]), std::uint8_t(c[1]), std::uint8_t(c[2]), 255});
    }
  // One point is kept on each side, so in a 30 point target the middle pixel stretches over points
  // 1 to 28, and 0 and 29 stay corners.
  Ref<Image> nine = Image::fromPixels(3, 3, rgba)->resizable({1, 1, 1, 1});
  os::ui::ImageContext context({30, 30}, 1);
  context.canvas().drawImage(*nine, Rect(0, 0, 30, 30));
  Ref<Image> drawn = context.image();
  EXPECT_EQ(pixel(*drawn, 0, 0), (Px{255, 0, 0, 255}));
  EXPECT_EQ(pixel(*drawn, 29, 29), (Px{255, 0, 0, 255}));
  EXPECT_EQ(pixel(*drawn, 1, 0), (Px{0, 255, 0, 255}));   // the top edge from the second point on
  EXPECT_EQ(pixel(*drawn, 0, 15), (Px{0, 255, 0, 255}));
  EXPECT_EQ(pixel(*drawn, 15, 15), (Px{0, 0, 255, 255}));
  // The last stretched pixel, right beside the corner at 29.
  EXPECT_EQ(pixel(*drawn, 28, 28), (Px{0, 0, 255, 255}));
  // The older form: a left cap of 1 and a top cap of 1 leave one middle point.
  EXPECT_EQ(Image::fromPixels(3, 3, rgba)->stretchable(1, 1)->capInsets(), (os::ui::EdgeInsets{1, 1, 1, 1}));
}

TEST_F(Images, ContentModesPlaceTheImageInTheBounds) {
  Ref<Image> wide = Image::fromPixels(20, 10, std::vector<std::uint8_t>(20 * 10 * 4, 255));
  Ref<os::ui::ImageView> view = os::ui::ImageView::make(Rect(0, 0, 100, 100), wide);
  struct Case {
    os::ui::ContentMode mode;
    Rect expected;
  };
  // Fit scales by the smaller ratio, 100 / 20 = 5, giving 100 x 50 with (100 - 50) / 2 = 25 above.
  // Fill takes the larger, 100 / 10 = 10, giving 200 x 100 that overhangs by 50 on each side.
  // Center and TopLeft keep the image's own size.
  for (const Case& c : {Case{os::ui::ContentMode::ScaleToFill, Rect(0, 0, 100, 100)},
                        Case{os::ui::ContentMode::ScaleAspectFit, Rect(0, 25, 100, 50)},
                        Case{os::ui::ContentMode::ScaleAspectFill, Rect(-50, 0, 200, 100)},
                        Case{os::ui::ContentMode::Center, Rect(40, 45, 20, 10)},
                        Case{os::ui::ContentMode::TopLeft, Rect(0, 0, 20, 10)}}) {
    view->setContentMode(c.mode);
    EXPECT_EQ(view->imageRect(view->bounds()), c.expected) << static_cast<int>(c.mode);
  }
  // Sized to its image by default.
  EXPECT_EQ(os::ui::ImageView::make(wide)->frame(), Rect(0, 0, 20, 10));
}

TEST_F(Images, StyledRunsColourTheirRangeAndTheTextIsCutAtTheHeight) {
  os::ui::StyledText text("AAAA BBBB", os::ui::Font::system(12), Color::rgba(0, 0, 0));
  text.setColor(5, 4, Color::rgba(1, 0, 0));  // "BBBB", by UTF-16 range
  // The space is measured too, so this is where the first "B" starts.
  double split = os::ui::measureText("AAAA ", text.font()).width;
  os::ui::ImageContext context({200, 40}, 1);
  context.canvas().drawStyledText(text, Rect(0, 0, 200, 40));
  Ref<Image> drawn = context.image();
  int red = 0, black = 0, redLeft = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) {
      Px p = pixel(*drawn, x, y);
      // Faint edge pixels are left out: with premultiplied colour, red at alpha 60 reads 60 in its
      // red channel and would count as black.
      if (p[3] < 128) continue;
      if (p[0] > 128 && p[1] < 64) {
        ++red;
        // One pixel of slack allows for a smoothed glyph edge crossing the split.
        if (x < split - 1) ++redLeft;
      } else if (p[0] < 64) {
        ++black;
      }
    }
  EXPECT_GT(red, 20);
  EXPECT_GT(black, 20);
  EXPECT_EQ(redLeft, 0);

  // Line spacing adds between lines; a rectangle lower than two lines shows only the first.
  os::ui::StyledText lines("one\ntwo", os::ui::Font::system(12), Color::rgba(0, 0, 0));
  double plain = os::ui::measureStyledText(lines, -1).height;
  lines.setLineSpacing(4);
  // Two lines have one gap, so the 4 is added once, not after each line.
  EXPECT_NEAR(os::ui::measureStyledText(lines, -1).height, plain + 4, 0.5);
  double oneLine = os::ui::measureText("one", lines.font()).height;
  os::ui::ImageContext cut({100, 40}, 1);
  os::ui::Size shown = cut.canvas().drawStyledText(lines, Rect(0, 0, 100, oneLine));
  EXPECT_EQ(shown.height, oneLine);
  Ref<Image> cutImage = cut.image();
  // The cast rounds down, so a row only partly inside the rectangle must be empty too. ASSERT
  // stops at the first painted pixel instead of reporting thousands.
  for (int y = static_cast<int>(oneLine); y < 40; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(pixel(*cutImage, x, y)[3], 0) << x << ", " << y;
}

}  // namespace

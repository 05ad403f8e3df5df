// What the widgets draw themselves, rendered by the view tree alone (white window, scale 2): the
// shadow button's plate and its shadow below it, the image-shadow button's image at the top, the
// shadow label's shadow one point under its text, and the bordered field's background with its
// own grey placeholder.
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "os/ui/Compositor.h"
#include "tests/REZuzIravurev/UI/WidgetTestSupport.h"
#include "tests/support/images/ShownImages.h"

namespace {

using os::Ref;
using os::ui::Rect;

class WidgetDrawing : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    widgettest::WidgetTest::SetUp();
    window->setBackgroundColor(os::ui::Color::white(1));
  }
  void render() { pixels = os::ui::Compositor::renderTree(640, 960, 2); }
  // Whether the rendering shows the bundle file `image` where `v` (or a view under it) draws it.
  ::testing::AssertionResult shows(const os::ui::View* v, const char* image,
                                   std::optional<Rect> part = std::nullopt) const {
    return vorta::test::showsBundleImage(vorta::test::ShownFrame{pixels, 640, 960, 2}, v, image, part);
  }
  std::array<int, 4> at(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * 640 + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // Pixels of the pixel box whose red, green and blue are all within `tolerance` of `grey`.
  int greys(int x0, int y0, int x1, int y1, int grey, int tolerance) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        auto p = at(x, y);
        n += std::abs(p[0] - grey) <= tolerance && std::abs(p[1] - grey) <= tolerance && std::abs(p[2] - grey) <= tolerance;
      }
    return n;
  }
  KYUIGenerator* ui = KYUIGenerator::kyUIGenerator();
  std::vector<std::uint8_t> pixels;
};

TEST_F(WidgetDrawing, TheShadowButtonsPlateAndTheImageAtTheTop) {
  Ref<KYShadowButton> plate = ui->kyShadowButtonWithFrame(Rect(20, 20, 98, 48));  // 100 x 50
  window->addSubview(plate);
  Ref<os::ui::Image> icon = KYResourceBundle::image("KySuccess.png");
  Ref<KYImgShadowButton> pictured = ui->kyImgShadowButtonWithFrame(Rect(20, 100, 0, 0), icon);
  pictured->setFrame(Rect(20, 100, 39, 80));  // taller than its image: the image stays at the top
  window->addSubview(pictured);
  render();
  // Inside the plate: black at 0.75 over white (64), with the shadow's third under it.
  EXPECT_NEAR(at(2 * 70, 2 * 45)[0], 255 * 0.25 * (1 - 1.0 / 3), 3);
  // The plate leaves one point free round it; its rounded corner leaves the window's white.
  EXPECT_EQ(at(2 * 20, 2 * 20), (std::array<int, 4>{255, 255, 255, 255}));
  EXPECT_EQ(at(2 * 21 + 1, 2 * 21 + 1), (std::array<int, 4>{255, 255, 255, 255}));
  // Below the plate's bottom edge (y 69) the shadow darkens the white; above its top it does not.
  EXPECT_LT(at(2 * 70, 2 * 70)[0], 240);
  EXPECT_EQ(at(2 * 70, 2 * 20 + 1)[0], 255);
  // The image at the top of the taller button, from y 100 (+1 for the plate's inset), nothing of
  // it lower down.
  EXPECT_EQ(pictured->imageView()->frame().minY(), 0);
  EXPECT_TRUE(shows(pictured.get(), "KySuccess.png"));
  EXPECT_NE(at(2 * 39, 2 * 170), at(2 * 39, 2 * 100 + 8));
}

TEST_F(WidgetDrawing, TheShadowLabelsShadowLiesOnePointUnderItsText) {
  Ref<KYShadowLabel> label = os::make<KYShadowLabel>(Rect(20, 20, 200, 30), 1);  // white text, black shadow
  label->setFont(os::ui::Font::system(24));
  label->setText("——");
  Ref<os::ui::View> backdrop = os::ui::View::make(Rect(10, 10, 220, 50));
  backdrop->setBackgroundColor(os::ui::Color::rgba(0.5, 0.5, 0.5));
  window->addSubview(backdrop);
  window->addSubview(label);
  render();
  // A column through the dash: the text's light rows end 2 pixels (one point) above the end of
  // the shadow's dark rows, which the text covers except for that last point.
  const int x = 2 * 40;
  auto lastRow = [&](auto pred) {
    int last = -1;
    for (int y = 2 * 20; y < 2 * 50; ++y)
      if (pred(at(x, y))) last = y;
    return last;
  };
  const int lastDark = lastRow([](std::array<int, 4> p) { return p[0] < 60; });
  label->setShadowColor(std::nullopt);
  render();
  const int lastLight = lastRow([](std::array<int, 4> p) { return p[0] > 200; });
  EXPECT_EQ(lastRow([](std::array<int, 4> p) { return p[0] < 60; }), -1);  // no shadow, no dark rows
  ASSERT_GT(lastLight, 0);
  EXPECT_NEAR(lastDark - lastLight, 2, 1);
}

TEST_F(WidgetDrawing, TheBorderedFieldDrawsItsBackgroundAndItsOwnPlaceholder) {
  Ref<KYBorderedTextField> field = ui->kyBorderedTextFieldWithFrame(Rect(20, 20, 200, 40));
  field->setPlaceholder("请输入账号");
  window->addSubview(field);
  Ref<KYBorderedTextField> empty = ui->kyBorderedTextFieldWithFrame(Rect(20, 80, 200, 40));
  window->addSubview(empty);
  render();
  // The stretched background, right of the text.
  EXPECT_TRUE(shows(field.get(), "common_single_input.png", Rect(120, 0, 80, 40)));
  EXPECT_TRUE(shows(empty.get(), "common_single_input.png"));
  // The placeholder's ink, in grey 0.77, only in the field that has one (the background is white
  // where the text goes).
  auto inked = [&](int y0, int y1) {
    int n = 0;
    for (int y = y0 + 6; y < y1 - 6; ++y)
      for (int x = 2 * 25; x < 2 * 120; ++x) {
        auto p = at(x, y);
        n += std::abs(p[0] - 255) + std::abs(p[1] - 255) + std::abs(p[2] - 255) > 60;
      }
    return n;
  };
  EXPECT_GT(inked(2 * 20, 2 * 60), 100);
  EXPECT_EQ(inked(2 * 80, 2 * 120), 0);
  EXPECT_GT(greys(2 * 25, 2 * 20, 2 * 120, 2 * 60, int(0.77 * 255 + 0.5), 4), 20);
}

}  // namespace

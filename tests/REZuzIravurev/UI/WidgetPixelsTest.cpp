// The widgets over the running game scene on the headless platform view, read back from the
// frame: each bundle image's file is what the frame shows in the rectangle its widget gives it
// (at the screen's scale), the keyword is inked in its colour and the rest of the sentence in the text colour, and
// the toast's plate lies over the game's pixels. The frame is kept as a PNG when a check fails.
#include <fstream>

#include "REZuzIravurev/UI/KYMessageTipView.h"
#include "REZuzIravurev/UI/KYProTopBar.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/Canvas.h"
#include "os/ui/Driver.h"
#include "os/ui/Image.h"
#include "projects/VorTa/Classes/ClientLaunch.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tests/REZuzIravurev/UI/WidgetTestSupport.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/images/ShownImages.h"

namespace {

using os::Ref;
using os::ui::Rect;
using vorta::test::Rgba;

constexpr int kWidth = 640, kHeight = 960, kScale = 2;

class WidgetPixels : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    widgettest::WidgetTest::SetUp();
    view = vorta::launchEngine();
    ASSERT_NE(view, nullptr);
    os::RunLoop::main().advance(1.0 / 60);
    game = os::ui::Driver::screenshot();
    ASSERT_EQ(game.size(), std::size_t(kWidth) * kHeight * 4);
  }
  void TearDown() override {
    if (HasFailure() && !shot.empty()) {
      std::vector<std::uint8_t> rgba = shot;  // opaque frame: straight and premultiplied agree
      std::ofstream(vorta::test::outputDir() + "/WidgetPixels." +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png",
                    std::ios::binary)
          << os::ui::Image::fromPixels(kWidth, kHeight, std::move(rgba))->pngData();
    }
    for (const auto& v : added) v->removeFromSuperview();
    tessera::Director::getInstance()->end();
    os::RunLoop::main().advance(1.0 / 60);
    delete view;
    widgettest::WidgetTest::TearDown();
  }
  void add(const Ref<os::ui::View>& v) {
    view->uiView()->addSubview(v);
    added.push_back(v);
  }
  void frame(double seconds) {
    os::RunLoop::main().advance(seconds);
    shot = os::ui::Driver::screenshot();
  }
  std::array<int, 4> at(int x, int y) const {
    const std::uint8_t* p = &shot[(std::size_t(y) * kWidth + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // Whether the frame shows the bundle file `image` where `v` (or a view under it) draws it, in
  // `part` of its points when given.
  ::testing::AssertionResult shows(const os::ui::View* v, const char* image,
                                   std::optional<Rect> part = std::nullopt) const {
    return vorta::test::showsBundleImage(vorta::test::ShownFrame{shot, kWidth, kHeight, kScale}, v, image, part);
  }
  Rect onScreen(const os::ui::View* v) const { return v->convertRectTo(v->bounds(), nullptr); }

  tessera::CCEAGLView* view = nullptr;
  std::vector<std::uint8_t> game, shot;
  std::vector<Ref<os::ui::View>> added;
};

TEST_F(WidgetPixels, TheKitsWidgetsShowTheirImagesTextsAndToastOverTheGame) {
  KYUIGenerator* ui = KYUIGenerator::kyUIGenerator();
  // A phone's top bar across the screen with its tool buttons and its portrait line.
  Ref<KYProTopBar> bar = KYProTopBar::kyProTopBar();
  bar->setFrame(Rect(0, 0, 320, 56));
  bar->layoutWithInterfaceOrientation(1);
  bar->setupToolWithTitle("论坛");
  add(bar);
  // The keyword sentence on a white card.
  Ref<os::ui::View> card = os::ui::View::make(Rect(10, 64, 300, 44));
  card->setBackgroundColor(os::ui::Color::white(1));
  Ref<KYCNVLabel> keyword = ui->kyCNVLabelWithFrame(Rect(10, 12, 280, 20));
  const std::string lead = "验证码已发往：", number = "13812345678";
  keyword->cnvSetUILabelText(lead + number, number);
  card->addSubview(keyword);
  add(card);
  // A type button of each style.
  const char* backgrounds[] = {"common_button_redbackground.png", "common_button_graybackground.png",
                               "common_button_brownbackground.png"};
  std::vector<Ref<KYTypeButton>> buttons;
  for (int style = 0; style < 3; ++style) {
    buttons.push_back(ui->kyTypeButtonWithFrame(Rect(20, 330 + 50.0 * style, 120, 40), style, "登录"));
    add(buttons.back());
  }
  Ref<os::ui::ProgressOverlay> toast = KYMessageTipView::showHUDAddedTo(view->uiView(), std::string("登录成功"), 1);
  ASSERT_NE(toast, nullptr);
  frame(0.5);  // the toast has faded in
  ASSERT_FALSE(shot.empty());

  // The top bar's images where the bar put them.
  EXPECT_TRUE(shows(bar->postButton(), "bbs_new_post_normal.png"));
  EXPECT_TRUE(shows(bar->moreButton(), "bbs_more_normal.png"));
  EXPECT_EQ(onScreen(bar->separatorImage()), Rect(20, 50, 280, 6));
  EXPECT_TRUE(shows(bar->separatorImage(), "common_topbar_seperator_iphone_portrait.png"));
  EXPECT_TRUE(shows(bar->titleIcon(), "bbs_topbar_title_icon.png"));

  // Each button's stretched background, left of its centred title.
  for (int style = 0; style < 3; ++style) {
    const Rect b = buttons[style]->bounds();
    EXPECT_TRUE(shows(buttons[style].get(), backgrounds[style], Rect(0, 0, 28, b.size.height))) << style;
  }

  // The sentence: dark ink left of where the number starts, red ink only from there on.
  const Rect text = onScreen(keyword.get());
  const double split = (text.minX() + os::ui::measureText(lead, keyword->font()).width) * kScale;
  int dark = 0, red = 0, darkRight = 0, redLeft = 0;
  for (int y = int(text.minY() * kScale); y < int(text.maxY() * kScale); ++y)
    for (int x = int(text.minX() * kScale); x < int(text.maxX() * kScale); ++x) {
      auto p = at(x, y);
      bool isDark = p[0] < 90 && p[1] < 90 && p[2] < 90;
      bool isRed = p[0] > 170 && p[1] < 90 && p[2] < 90;
      dark += isDark;
      red += isRed;
      darkRight += isDark && x > split + 2;
      redLeft += isRed && x < split - 2;
    }
  EXPECT_GT(dark, 200);
  EXPECT_GT(red, 200);
  EXPECT_EQ(darkRight, 0);
  EXPECT_EQ(redLeft, 0);

  // The toast: its success icon in the middle of a plate darker than the game beneath it.
  auto* icon = toast->customView();
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(shows(icon, "KySuccess.png"));
  Rect plate = toast->convertRectTo(toast->plateRect(), nullptr);
  int px = int(plate.minX() * kScale) + 12, py = int(plate.minY() * kScale) + 12;  // inside the rounded corner
  const std::uint8_t* g = &game[(std::size_t(py) * kWidth + px) * 4];
  auto p = at(px, py);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], g[c] * 0.2, 2) << c;  // black at 0.8 over the game
  // Around the widgets the game's own pixels are untouched.
  for (auto [x, y] : {std::pair{630, 900}, {10, 950}, {600, 300}})
    EXPECT_TRUE(vorta::test::pixelNear(shot, kWidth, kHeight, x, y,
                                       Rgba{game[(std::size_t(y) * kWidth + x) * 4], game[(std::size_t(y) * kWidth + x) * 4 + 1],
                                            game[(std::size_t(y) * kWidth + x) * 4 + 2], 255},
                                       0));

  // Two seconds after it showed the toast is gone and the game shows there again.
  frame(2.0);
  auto q = at(px, py);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(q[c], g[c]) << c;
}

}  // namespace

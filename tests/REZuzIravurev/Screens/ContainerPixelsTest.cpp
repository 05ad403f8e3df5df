// The screen container over the running game on the headless platform view, for each device and
// orientation row, read back from the frame: the backdrop halves the game's pixels outside the
// content area, the content area's rounded corners show the backdrop, the page fills the rest of
// it, and the dismiss button's image is at its frame. Each frame is kept as a PNG.
#include <fstream>

#include "REZuzIravurev/Screens/KYSDKRootViewController.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/Driver.h"
#include "os/ui/Image.h"
#include "os/ui/ImageContext.h"
#include "os/ui/Screen.h"
#include "projects/VorTa/Classes/ClientLaunch.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tests/REZuzIravurev/Screens/ScreenTestSupport.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/images/ShownImages.h"

namespace {

using os::Ref;
using os::ui::Point;
using os::ui::Rect;
using screentest::DeviceRow;

class ContainerPixels : public uitest::UiTest, public ::testing::WithParamInterface<DeviceRow> {
 protected:
  void SetUp() override {
    if (GetParam().pad) pad.emplace();
    uitest::UiTest::SetUp();
    view = vorta::launchEngine();
    ASSERT_NE(view, nullptr);
    // The game's controller, as the client has it: the root controller of the GL view's window,
    // the GL view its view.
    game = os::make<screentest::GameController>();
    game->setView(Ref<os::ui::View>(view->uiView()));
    view->uiView()->window()->setRootViewController(game);
    ASSERT_EQ(KYBaseViewController::gameViewController(), game.get());
    ReZuzIravurev::defaultPlatform().KySetScreenOrientation(GetParam().orientation);
    os::RunLoop::main().advance(1.0 / 60);
    scale = os::ui::Screen::main().scale;
    gameShot = os::ui::Driver::screenshot(&width, &height);
    ASSERT_FALSE(gameShot.empty());
  }
  void TearDown() override {
    if (container) container->dismiss();
    os::RunLoop::main().advance(1.0 / 60);
    KYSDKRootViewController::dismissCurrent();
    tessera::Director::getInstance()->end();
    os::RunLoop::main().advance(1.0 / 60);
    game = nullptr;
    delete view;
    uitest::UiTest::TearDown();
  }
  // Whether a point of `v` (its own coordinates) is on the screen. The GL view does not turn with
  // the status bar, so a landscape container lies unturned over the portrait frame and its right
  // part is beyond the screen's edge.
  bool onScreen(const os::ui::View* v, Point p) const {
    Point s = v->convertPointTo(p, nullptr);
    return s.x >= 0 && s.y >= 0 && s.x * scale < width && s.y * scale < height;
  }
  // The pixel of a point of `v`.
  std::array<int, 4> at(const std::vector<std::uint8_t>& shot, const os::ui::View* v, Point p) const {
    Point s = v->convertPointTo(p, nullptr);
    int x = std::clamp(int(s.x * scale), 0, width - 1), y = std::clamp(int(s.y * scale), 0, height - 1);
    const std::uint8_t* px = &shot[(std::size_t(y) * width + x) * 4];
    return {px[0], px[1], px[2], px[3]};
  }
  static bool near(const std::array<int, 4>& a, const std::array<int, 4>& b, int tolerance = 3) {
    for (int c = 0; c < 3; ++c)
      if (std::abs(a[c] - b[c]) > tolerance) return false;
    return true;
  }
  static std::array<int, 4> halved(const std::array<int, 4>& g) { return {g[0] / 2, g[1] / 2, g[2] / 2, 255}; }

  std::optional<uitest::PadScreen> pad;
  tessera::CCEAGLView* view = nullptr;
  Ref<screentest::GameController> game;
  Ref<KYSDKRootViewController> container;
  std::vector<std::uint8_t> gameShot;
  int width = 0, height = 0;
  double scale = 1;
};

TEST_P(ContainerPixels, TheBackdropTheRoundedContentAndTheDismissButtonOverTheGame) {
  Ref<os::ui::ViewController> page = os::ui::ViewController::make();
  page->view()->setBackgroundColor(os::ui::Color::rgba(1, 0, 0));
  container = os::make<KYSDKRootViewController>(page);
  container->show();
  os::RunLoop::main().advance(1.0 / 60);
  os::RunLoop::main().advance(1.0 / 60);
  std::vector<std::uint8_t> shot = os::ui::Driver::screenshot();
  ASSERT_EQ(shot.size(), gameShot.size());
  // The picture the facade's screen shot gives is this frame.
  Ref<os::ui::Image> picture = ReZuzIravurev::KyGetScreenShot();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->pixelWidth(), width);
  EXPECT_EQ(picture->scale(), scale);
  EXPECT_EQ(picture->pixels(), shot);
  std::ofstream(vorta::test::outputDir() + "/ContainerPixels." + GetParam().name + ".png", std::ios::binary)
      << picture->pngData();

  os::ui::View* backdrop = container->view();
  const Rect content = container->contentController()->view()->frame();
  // Left of the content area (above it on the wide layouts, where the left margin is narrow):
  // black at half alpha over the game.
  for (Point p : {Point{content.minX() / 2, content.midY()}, Point{content.midX(), content.maxY() + 4}}) {
    if (!onScreen(backdrop, p)) continue;
    EXPECT_TRUE(near(at(shot, backdrop, p), halved(at(gameShot, backdrop, p)))) << p.x << ", " << p.y;
  }
  // The page's red inside the content area; its top-left corner, rounded, shows the backdrop.
  EXPECT_TRUE(near(at(shot, backdrop, Point{content.minX() + 12, content.minY() + 12}), {255, 0, 0, 255}));
  const Point corner{content.minX() + 1, content.minY() + 1};
  EXPECT_TRUE(near(at(shot, backdrop, corner), halved(at(gameShot, backdrop, corner))));
  // The dismiss button's image, centred in the frame of the table (on the screen in portrait).
  const Rect button = container->dismissButton()->frame();
  EXPECT_EQ(button, KYSDKRootViewController::getDismissButtonFrameWithOrientation(GetParam().orientation));
  const Point middle{button.midX(), button.midY()};
  EXPECT_EQ(onScreen(backdrop, middle), GetParam().orientation == 1);
  if (!onScreen(backdrop, middle)) return;
  EXPECT_TRUE(vorta::test::showsBundleImage(vorta::test::ShownFrame{shot, width, height, scale},
                                            container->dismissButton(), "common_dismissbutton.png"));
}

INSTANTIATE_TEST_SUITE_P(Devices, ContainerPixels, ::testing::ValuesIn(screentest::kDeviceRows), screentest::rowName);

}  // namespace

// The payment and help pages over the running game on the headless platform view, for each
// device and orientation row, read back from the frame: the bar across the top 50 points with the
// refresh button's image file drawn in its middle, and the web page's own colour below it: the
// cashier's form page on the payment page; the help page, the linked page after a tap on the link,
// and the two again after back and forward. Each frame is kept as a PNG.
#include <fstream>

#include "REZuzIravurev/Core/KyBuyInfo.h"
#include "REZuzIravurev/Screens/KYGameHelpView.h"
#include "REZuzIravurev/Screens/KYPayBasicViewController.h"
#include "REZuzIravurev/Screens/KYPlatformPages.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/Driver.h"
#include "os/ui/Image.h"
#include "os/ui/Screen.h"
#include "os/web/Web.h"
#include "projects/VorTa/Classes/ClientLaunch.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tests/REZuzIravurev/Pages/PageTestSupport.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/images/ShownImages.h"

namespace {

using os::Ref;
using os::ui::Point;
using os::ui::Rect;
using screentest::DeviceRow;

using Colour = std::array<int, 3>;
// Compares rendered frames with expected colours at chosen points, so it tests what is drawn and
// not only what the views report. A test opens a page through the facade, waits for its title,
// then captures a frame and checks it. The capture must come before the check, because both share
// the stored pixels, their size and the screen scale. Points are given in a view's own coordinates
// and turned into pixels by that scale.
constexpr Colour kBar = {22, 22, 22}, kCashier = {0x2a, 0x6c, 0xd8}, kHelp = {0x20, 0xa0, 0x50}, kHelp2 = {0xc0, 0x40, 0x80};

// Each test runs once per device row with its own engine, game controller and account server,
// built in SetUp and taken down in TearDown.
class PagePixels : public uitest::UiTest, public ::testing::WithParamInterface<DeviceRow> {
 protected:
  void SetUp() override {
    // The pad screen has to be in place before the base SetUp runs, so that what it builds sees
    // the pad's size.
    if (GetParam().pad) pad.emplace();
    uitest::UiTest::SetUp();
    ASSERT_TRUE(os::web::install()) << "the page tests need a display";
    server = std::make_unique<vorta::test::AccountServer>(nlohmann::json{
        {"app_id", pagetest::kAppId}, {"key", pagetest::kAppKey}, {"users", {{{"user_id", pagetest::kUserId}, {"token", pagetest::kToken}}}}});
    accountServer.emplace("platform.accountServer", server->url());
    cashier.emplace("platform.cashierPrefix", server->url("cashier/"));
    ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
    facade.setAppId(pagetest::kAppId);
    facade.setAppKey(pagetest::kAppKey);
    ReZuzIravurev::setUserId(std::string(pagetest::kUserId));
    ReZuzIravurev::setSessionId(std::string(pagetest::kToken));
    ReZuzIravurev::setCurrentLoginState(2);
    // The engine hands back a raw pointer that this fixture owns and deletes in TearDown.
    view = vorta::launchEngine();
    ASSERT_NE(view, nullptr);
    game = os::make<screentest::GameController>();
    game->setView(Ref<os::ui::View>(view->uiView()));
    // With the game's controller at the window's root, the pages the facade presents are found
    // through it.
    view->uiView()->window()->setRootViewController(game);
    facade.KySetScreenOrientation(GetParam().orientation);
    os::RunLoop::main().advance(1.0 / 60);
    // Read once the screen is set up; each conversion from points to pixels below uses it.
    scale = os::ui::Screen::main().scale;
  }
  void TearDown() override {
    // A setup that stopped early leaves the game null, hence the first test.
    if (game && game->presentedViewController()) game->presentedViewController()->dismissViewController(false);
    os::RunLoop::main().advance(1);
    // The order matters: the page gets a second to leave, the director ends and gets one more
    // frame, and the controller lets go of the engine's view before that view's owner is deleted.
    tessera::Director::getInstance()->end();
    os::RunLoop::main().advance(1.0 / 60);
    game = nullptr;
    delete view;
    os::RunLoop::main().runUntilIdle();
    server.reset();
    // The login state is held statically by the facade and would otherwise carry over into the
    // next test.
    ReZuzIravurev::setCurrentLoginState(0);
    ReZuzIravurev::setSessionId(std::nullopt);
    uitest::UiTest::TearDown();
  }
  static bool runUntil(const std::function<bool()>& done) { return os::RunLoop::main().runUntil(done, 20); }
  // The first frame whose web page shows `colour` in its middle (the engine paints on its own
  // time), kept as <row>.<step>.png.
  void frame(const std::string& step, KYThirdPartyLoginView* page, const Colour& colour) {
    const Rect web = page->webView()->frame();
    // Each turn advances one frame, takes a new screenshot and samples the web view's middle. The
    // last screenshot stays in the fixture for the checks that follow, and is written out even
    // when the colour never came.
    EXPECT_TRUE(runUntil([&] {
      os::RunLoop::main().advance(1.0 / 60);
      shot = os::ui::Driver::screenshot(&width, &height);
      return near(at(page, Point{web.midX(), web.midY()}), colour);
    })) << step;
    // A copy, because making the image consumes its pixels while the checks still need the stored
    // ones.
    std::vector<std::uint8_t> rgba = shot;
    std::ofstream(vorta::test::outputDir() + "/PagePixels." + GetParam().name + "." + step + ".png", std::ios::binary)
        << os::ui::Image::fromPixels(width, height, std::move(rgba))->pngData();
  }
  bool onScreen(const os::ui::View* v, Point p) const {
    Point s = v->convertPointTo(p, nullptr);
    // Guards the samples: a point outside the captured frame is skipped by the checks instead of
    // failing them.
    return s.x >= 0 && s.y >= 0 && s.x * scale < width && s.y * scale < height;
  }
  Colour at(const os::ui::View* v, Point p) const {
    Point s = v->convertPointTo(p, nullptr);
    // Clamping keeps the index inside the buffer, but a point off the frame then reads an edge
    // pixel, so callers that care ask onScreen first.
    int x = std::clamp(int(s.x * scale), 0, width - 1), y = std::clamp(int(s.y * scale), 0, height - 1);
    // Four bytes per pixel, row after row: in a frame 320 wide, pixel (10, 2) starts at (2 * 320 +
    // 10) * 4 = 2600.
    const std::uint8_t* px = &shot[(std::size_t(y) * width + x) * 4];
    return {px[0], px[1], px[2]};
  }
  // The tolerance holds for each channel by itself: against 22, a value of 26 passes and 27 does
  // not.
  static bool near(const Colour& a, const Colour& b, int tolerance = 4) {
    for (int c = 0; c < 3; ++c)
      if (std::abs(a[c] - b[c]) > tolerance) return false;
    return true;
  }
  // The bar across the top with the refresh image in its middle (dimmed when the button is
  // disabled, as on the payment page), the page's colour below it.
  void expectPage(KYThirdPartyLoginView* page, const Colour& colour) {
    const bool refreshShown = page->refreshButton()->isEnabled();
    const double W = page->topBar()->frame().size.width;
    EXPECT_EQ(page->topBar()->frame(), Rect(0, 0, W, 50));
    const Rect forward = page->forwardButton()->frame(), refresh = page->refreshButton()->frame();
    // Halfway between the forward and refresh buttons and halfway down the 50 point bar, where no
    // button covers the background.
    const Point plainBar{(forward.maxX() + refresh.minX()) / 2, 25};
    if (onScreen(page, plainBar)) {
      EXPECT_TRUE(near(at(page, plainBar), kBar));
    }
    const Point middle{refresh.midX(), refresh.midY()};
    if (onScreen(page, middle)) {
      // The refresh glyph (dimmed or not) marks the bar around the button's middle.
      const Rect r = page->convertRectTo(Rect(middle.x - 10, middle.y - 10, 20, 20), nullptr);
      const int x0 = int(r.minX() * scale), y0 = int(r.minY() * scale), x1 = int(r.maxX() * scale), y1 = int(r.maxY() * scale);
      const int plain = vorta::test::countPixelsNear(shot, width, x0, y0, x1, y1,
                                                     vorta::test::Rgba{22, 22, 22, 255}, 20);
      // The glyph is found by what is not bar colour. At scale 2 the square is 40 by 40 pixels, so
      // of its 1600 more than 40 must differ from the bar by over the tolerance.
      EXPECT_GT((x1 - x0) * (y1 - y0) - plain, 40);
    }
    // The image file is compared only for an enabled button, since a dimmed one no longer has the
    // file's colours.
    if (refreshShown && onScreen(page, middle)) {
      EXPECT_TRUE(vorta::test::showsBundleImage(vorta::test::ShownFrame{shot, width, height, scale},
                                                page->refreshButton(), "login_thirdparty_refresh@2x.png"));
    }
    const Rect web = page->webView()->frame();
    // A point near the bottom left corner as well as the middle shows that the page fills its view
    // and not just the centre.
    for (Point p : {Point{10, web.maxY() - 10}, Point{web.midX(), web.midY()}}) {
      if (onScreen(page, p)) {
        EXPECT_TRUE(near(at(page, p), colour)) << p.x << ", " << p.y;
      }
    }
  }

  // Stays empty on phone rows.
  std::optional<uitest::PadScreen> pad;
  std::unique_ptr<vorta::test::AccountServer> server;
  std::optional<vorta::test::ScopedSetting> accountServer, cashier;
  KYPlatformPages pages;
  tessera::CCEAGLView* view = nullptr;
  Ref<screentest::GameController> game;
  std::vector<std::uint8_t> shot;
  int width = 0, height = 0;
  double scale = 1;
};

TEST_P(PagePixels, ThePaymentPageShowsItsBarAndTheCashierPage) {
  // Set before the payment starts, because opening the page begins the load from this server.
  server->setSwitch("m/charge/wap", {{"html", true}}, 1);
  Ref<KyBuyInfo> info = KyBuyInfo::make();
  info->setCooOrderSerial(std::string("ORD-7"));
  // The price counts hundredths, so 600 is 6.00.
  info->setProductPrice(600);
  ASSERT_EQ(ReZuzIravurev::defaultPlatform().KyUniPay(info), 0);
  auto* page = dynamic_cast<KYPayBasicViewController*>(game->presentedViewController());
  ASSERT_NE(page, nullptr);
  KYThirdPartyLoginView* view = page->payView();
  // The title is awaited too, so that a pause in loading before the cashier's own page does not
  // end the wait.
  ASSERT_TRUE(runUntil([&] { return view->webView()->title() == "cashier" && !view->isLoadingState(); }));
  frame("cashier", view, kCashier);
  expectPage(view, kCashier);
}

TEST_P(PagePixels, TheHelpPageShowsItsPagesThroughTheLinkBackAndForward) {
  ASSERT_EQ(ReZuzIravurev::defaultPlatform().kyEnterGameHelpWithUrlString(server->url("m/help")), 0);
  auto* page = dynamic_cast<KYGameHelpWebViewController*>(game->presentedViewController());
  ASSERT_NE(page, nullptr);
  KYGameHelpView* view = page->gameHelpView();
  auto settle = [&](const char* title) {
    // The two pages differ in title, so a wait cannot be met by the page being left.
    return runUntil([&] { return view->webView()->title() == title && !view->isLoadingState(); });
  };
  ASSERT_TRUE(settle("help"));
  frame("help", view, kHelp);
  expectPage(view, kHelp);
  // The steps build on each other: the link makes the history entry that back needs, and back
  // makes the one forward needs.
  ASSERT_TRUE(os::ui::Driver::tapWebElement(view->webView(), "#next"));
  ASSERT_TRUE(settle("help2"));
  frame("link", view, kHelp2);
  expectPage(view, kHelp2);
  ASSERT_TRUE(os::ui::Driver::tap(view->backButton()));
  ASSERT_TRUE(settle("help"));
  frame("back", view, kHelp);
  expectPage(view, kHelp);
  ASSERT_TRUE(os::ui::Driver::tap(view->forwardButton()));
  ASSERT_TRUE(settle("help2"));
  frame("forward", view, kHelp2);
  expectPage(view, kHelp2);
}

INSTANTIATE_TEST_SUITE_P(Devices, PagePixels, ::testing::ValuesIn(screentest::kDeviceRows), screentest::rowName);

}  // namespace

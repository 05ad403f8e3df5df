// The two web pages over the running game, served by the loopback account server: the maker's
// outside-account sign-in page and the payment page with the cashier's form.
#include "REZuzIravurev/Core/KyBuyInfo.h"
#include "REZuzIravurev/Screens/KYPayBasicViewController.h"
#include "REZuzIravurev/Screens/Login/KYThirdPartyLoginViewController.h"
#include "os/web/Web.h"
#include "tests/REZuzIravurev/Screenshots/ScreenshotSupport.h"
#include "tests/support/fakes/AccountServer.h"

namespace {

using os::Ref;
using os::ui::Point;
using os::ui::Rect;
using shottest::Pixel;

constexpr const char kAppKey[] = "Qm3xT8vLp2Zr7KwN4bHs9DcF6gJy1AeU";
constexpr const char kToken[] = "tok-5f2a9c81e7";
constexpr const char kUserId[] = "27183";

class WebShots : public shottest::ScreenshotTest {
 protected:
  void TearDown() override {
    if (game && game->presentedViewController()) game->presentedViewController()->dismissViewController(false);
    frames(30);
    shottest::ScreenshotTest::TearDown();
    server.reset();
    ReZuzIravurev::setCurrentLoginState(0);
    ReZuzIravurev::setSessionId(std::nullopt);
  }
  // The account server (and the browser engine) for the web pages, with a logged-in player.
  void serve() {
    ASSERT_TRUE(os::web::install()) << "the web pages need a display";
    server = std::make_unique<vorta::test::AccountServer>(
        nlohmann::json{{"app_id", 1046}, {"key", kAppKey}, {"users", {{{"user_id", kUserId}, {"token", kToken}}}}});
    accountServer.emplace("platform.accountServer", server->url());
    cashier.emplace("platform.cashierPrefix", server->url("cashier/"));
    ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
    facade.setAppId(1046);
    facade.setAppKey(kAppKey);
    ReZuzIravurev::setUserId(std::string(kUserId));
    ReZuzIravurev::setSessionId(std::string(kToken));
    ReZuzIravurev::setCurrentLoginState(2);
  }
  // The web page's frame once its own colour shows in its middle (the engine paints on its own
  // time): the dark bar across the top, the page's colour below.
  std::vector<std::uint8_t> shootPage(const std::string& screen, KYThirdPartyLoginView* page, Pixel colour) {
    const Rect web = page->webView()->frame();
    std::vector<std::uint8_t> shot;
    EXPECT_TRUE(os::RunLoop::main().runUntil(
        [&] {
          frames(1);
          shot = os::ui::Driver::screenshot();
          return near(at(shot, page, Point{web.midX(), std::min(web.midY(), 200.0)}), colour);
        },
        20))
        << screen;
    shot = shoot(screen);
    const Rect forward = page->forwardButton()->frame(), refresh = page->refreshButton()->frame();
    const Point bar{(forward.maxX() + refresh.minX()) / 2, 25};
    if (onScreen(page, bar)) {
      EXPECT_TRUE(near(at(shot, page, bar), {22, 22, 22, 255}));
    }
    const Point low{10, web.maxY() - 10};
    if (onScreen(page, low)) {
      EXPECT_TRUE(near(at(shot, page, low), colour));
    }
    return shot;
  }

  std::unique_ptr<vorta::test::AccountServer> server;
  std::optional<vorta::test::ScopedSetting> accountServer, cashier;
};

TEST_P(WebShots, OutsideAccountPage) {
  serve();
  Ref<KYThirdPartyLoginViewController> page = os::make<KYThirdPartyLoginViewController>(3);
  game->presentViewController(page, false);
  frames(10);
  shootPage("OutsideAccount", page->thirdPartyLoginView(), {0x80, 0x40, 0xc0, 255});
}

TEST_P(WebShots, PaymentPage) {
  serve();
  server->setSwitch("m/charge/wap", {{"html", true}}, 1);
  Ref<KyBuyInfo> info = KyBuyInfo::make();
  info->setCooOrderSerial(std::string("ORD-8"));
  info->setProductPrice(600);
  ASSERT_EQ(ReZuzIravurev::defaultPlatform().KyUniPay(info), 0);
  auto* page = dynamic_cast<KYPayBasicViewController*>(game->presentedViewController());
  ASSERT_NE(page, nullptr);
  frames(10);
  // The cashier's page loaded and the bar idle again (its buttons enabled as the page allows).
  KYThirdPartyLoginView* view = page->payView();
  ASSERT_TRUE(os::RunLoop::main().runUntil(
      [&] {
        frames(1);
        return view->webView()->title() == "cashier" && !view->isLoadingState();
      },
      20));
  std::vector<std::uint8_t> shot = shootPage("Payment", view, {0x2a, 0x6c, 0xd8, 255});
  // The bar across the top: the page below is the browser engine's drawing.
  expectAsReference(shot, "PaymentTopBar", view->topBar());
}

INSTANTIATE_TEST_SUITE_P(Devices, WebShots, ::testing::ValuesIn(screentest::kDeviceRows), screentest::rowName);

}  // namespace

// The game help page opened by the facade over the game, on the browser engine against the
// loopback help pages: its bar's layout, a link tapped in the page, back, forward and home
// through the bar, what happens offline and without an address, and the leave notification.
#include "REZuzIravurev/Screens/KYGameHelpView.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/ui/Application.h"
#include "tests/REZuzIravurev/Pages/PageTestSupport.h"

namespace {

using os::Ref;
using os::ui::Rect;

// Checks the help page by driving its real buttons and links and comparing what the view, the
// loopback server's log and the notification centre report. The helpers split the work: one opens
// the page through the facade, one waits for a load to end, one reads the texts on screen and one
// counts requests. Each test needs the wait after a tap before it looks at the result, because
// loads run on the main loop.
class HelpPage : public pagetest::PageTest {
 protected:
  // Opens the page for `url` through the facade and waits for its first load to end.
  KYGameHelpWebViewController* open(const std::optional<std::string>& url) {
    EXPECT_EQ(ReZuzIravurev::defaultPlatform().kyEnterGameHelpWithUrlString(url), 0);
    // The cast gives null when nothing was presented or another controller was, so callers check
    // the result before using it.
    auto* page = dynamic_cast<KYGameHelpWebViewController*>(game->presentedViewController());
    // This waits for the default "m/help" and drops the result, so tests that depend on the load
    // settle again under an assertion.
    if (page && url) settle(page->gameHelpView());
    return page;
  }
  // Until the page shows the help page of `path` (its title is the path's last part) and the bar
  // is idle again.
  bool settle(KYGameHelpView* view, const std::string& path = "m/help") {
    // "m/help2" gives "help2"; a path without a slash is kept whole, since npos + 1 wraps to 0.
    const std::string title = path.substr(path.rfind('/') + 1);
    return runUntil([&] {
      // The title is needed besides the two loading flags: just after a tap they may still be
      // idle, with the old page showing.
      return !view->webView()->isLoading() && !view->isLoadingState() && view->webView()->title() == title;
    });
  }
  static bool shows(const std::string& text) {
    const std::vector<std::string> texts = os::ui::Driver::shownTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  std::size_t requestsTo(const std::string& path) {
    std::size_t n = 0;
    // The whole path must match, so a request for "/m/help2" does not count towards "m/help".
    for (const auto& request : server->log()) n += request["path"] == "/" + path;
    return n;
  }
};

TEST_F(HelpPage, TheBarOnA320PointPortraitScreenAndTheIndicatorAfterTurning) {
  Ref<KYGameHelpView> view = KYGameHelpView::kyGameHelpViewWithUrl(std::string("x"));
  ASSERT_NE(dynamic_cast<KYGameHelpViewIphone*>(view.get()), nullptr);
  // The frames fit a 320 by 480 screen: the dismiss button ends at 266 + 54 = 320, and the web
  // view at 50 + 430 = 480.
  EXPECT_EQ(view->dismissButton()->frame(), Rect(266, 0, 54, 50));
  EXPECT_EQ(view->seperatorView()->frame(), Rect(265, 10, 1, 30));
  EXPECT_EQ(view->homeButton()->frame(), Rect(209, 0, 54, 50));
  EXPECT_EQ(view->refreshButton()->frame(), Rect(125, 0, 70, 50));
  EXPECT_EQ(view->webView()->frame(), Rect(0, 50, 320, 430));
  view->layoutWithInterfaceOrientation(3);
  // Turned, the page is 480 wide: the indicator's centre is 229.5 + 10.5 = 240, and the home
  // button moves right by the extra 160, from 209 to 369.
  EXPECT_EQ(view->activityIndicatorView()->frame(), Rect(229.5, 14.5, 21, 21));
  EXPECT_EQ(view->homeButton()->frame(), Rect(369, 0, 54, 50));
  view->layoutWithInterfaceOrientation(1);
  EXPECT_EQ(view->activityIndicatorView()->frame(), Rect(149.5, 14.5, 21, 21));
  EXPECT_EQ(view->homeButton()->imageForState(os::ui::kControlStateNormal)->name(),
            "ReZuzIravurev_Resources_3.bundle/common_web_topbar_home.png");
}

TEST_F(HelpPage, ALinkBackForwardAndHomeMoveThroughTheHelpPages) {
  KYGameHelpWebViewController* page = open(server->url("m/help"));
  ASSERT_NE(page, nullptr);
  KYGameHelpView* view = page->gameHelpView();
  ASSERT_TRUE(settle(view, "m/help"));
  EXPECT_NE(os::ui::Driver::webText(view->webView()).find("下一页"), std::string::npos);
  ASSERT_TRUE(os::ui::Driver::tapWebElement(view->webView(), "#next"));
  ASSERT_TRUE(settle(view, "m/help2"));
  ASSERT_TRUE(os::ui::Driver::tap(view->backButton()));
  ASSERT_TRUE(settle(view, "m/help"));
  ASSERT_TRUE(os::ui::Driver::tap(view->forwardButton()));
  ASSERT_TRUE(settle(view, "m/help2"));
  // Counted after back and forward, so the one extra request can only come from the home button.
  const std::size_t before = requestsTo("m/help");
  ASSERT_TRUE(os::ui::Driver::tap(view->homeButton()));
  ASSERT_TRUE(settle(view, "m/help"));
  EXPECT_EQ(requestsTo("m/help"), before + 1);
}

TEST_F(HelpPage, OfflineHomeIsRefusedAndRefreshAsksForNothing) {
  KYGameHelpWebViewController* page = open(server->url("m/help"));
  ASSERT_NE(page, nullptr);
  KYGameHelpView* view = page->gameHelpView();
  ASSERT_TRUE(settle(view, "m/help"));
  setOffline(true);
  const std::size_t before = server->log().size();
  for (KYButton* button : {view->homeButton(), view->refreshButton()}) {
    ASSERT_TRUE(os::ui::Driver::tap(button));
    EXPECT_TRUE(runUntil([] { return shows("网络连接错误"); }));
    // Gives the first button's message time to go, so the next wait does not find the old one.
    os::ui::Driver::advance(2.5);
  }
  EXPECT_FALSE(view->isLoadingState());
  EXPECT_EQ(server->log().size(), before);
  // The page stays open.
  EXPECT_EQ(game->presentedViewController(), page);
}

TEST_F(HelpPage, WithoutAnAddressThePageSaysItCouldNotLoad) {
  KYGameHelpWebViewController* page = open(std::nullopt);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(shows("加载失败"));
  EXPECT_TRUE(server->log().empty());
}

TEST_F(HelpPage, ClosingDismissesThePageThenPostsTheLeaveNotificationWithIt) {
  KYGameHelpWebViewController* page = open(server->url("m/help"));
  ASSERT_NE(page, nullptr);
  std::vector<std::string> seen;
  // A null sender filter lets any sender through, which is what makes the "other" case possible.
  os::Subscription leave = os::NotificationCenter::defaultCenter().observe(
      kKyCPLeaveGameHelpNotification, nullptr, [&](const os::Notification& n) {
        seen.push_back(n.sender == page ? "page" : "other");
      });
  ASSERT_TRUE(os::ui::Driver::tap(page->gameHelpView()->dismissButton()));
  // One entry proves a single post, made before the clock is moved on for the dismissal below.
  EXPECT_EQ(seen, (std::vector<std::string>{"page"}));
  os::ui::Driver::advance(1);
  EXPECT_EQ(game->presentedViewController(), nullptr);
}

}  // namespace

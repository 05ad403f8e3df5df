// The web-page view on the browser engine: its bar's frames for the device and orientation, the
// idle and loading states around a real load, "#0" addresses, a delegate's refusal, the offline
// refusals and the bar buttons' messages.
#include "REZuzIravurev/Screens/KYThirdPartyLoginView.h"
#include "os/ui/Application.h"
#include "tests/REZuzIravurev/Pages/PageTestSupport.h"

namespace {

using os::Ref;
using os::ui::Rect;

class Owner : public os::Object, public KYThirdPartyLoginViewDelegate {
 public:
  void thirdPartyLoginDidCancel(KYThirdPartyLoginView*) override { heard.push_back("cancel"); }
  void thirdPartyLoginDidGoBack(KYThirdPartyLoginView*) override { heard.push_back("back"); }
  void thirdPartyLoginDidGoForward(KYThirdPartyLoginView*) override { heard.push_back("forward"); }
  bool webViewShouldStartLoad(os::ui::WebView*, const os::net::Request& r, os::ui::WebNavigationType) override {
    heard.push_back("should");
    return refuse.empty() || r.url.find(refuse) == std::string::npos;
  }
  void webViewDidFinishLoad(os::ui::WebView*) override { heard.push_back("finish"), ++ended; }
  void webViewDidFailLoad(os::ui::WebView*, const Ref<os::Error>&) override { heard.push_back("fail"), ++ended; }
  std::vector<std::string> heard;
  std::string refuse;
  int ended = 0;
};

// Refresh is only passed on when the owner implements it; this one does not.
class WebPage : public pagetest::PageTest {
 protected:
  void SetUp() override {
    pagetest::PageTest::SetUp();
    page = KYThirdPartyLoginView::kyThirdPartyLoginView();
    owner = os::make<Owner>();
    page->setDelegate(owner.get());
    game->view()->addSubview(page);
    // Shown outside a container, the page would lose its taps to the game's recogniser.
    gameTap->setEnabled(false);
  }
  void TearDown() override {
    page->removeFromSuperview();
    page = nullptr;
    pagetest::PageTest::TearDown();
  }
  bool idle() const {
    return !page->refreshButton()->isHidden() && page->activityIndicatorView()->isHidden() &&
           !page->activityIndicatorView()->isAnimating() && page->backButton()->isEnabled() &&
           page->forwardButton()->isEnabled();
  }
  bool loading() const {
    return page->refreshButton()->isHidden() && !page->activityIndicatorView()->isHidden() &&
           page->activityIndicatorView()->isAnimating() && !page->backButton()->isEnabled() &&
           !page->forwardButton()->isEnabled();
  }
  bool load(const std::string& path) {
    int target = owner->ended + 1;
    page->webView()->loadRequest(os::net::Request(server->url(path)));
    return runUntil([&] { return owner->ended >= target; });
  }
  Ref<KYThirdPartyLoginView> page;
  Ref<Owner> owner;
};

TEST_F(WebPage, TheBarIsIdleThenLoadingWhileAPageLoadsAndIdleAgain) {
  EXPECT_TRUE(idle());
  EXPECT_EQ(page->frame(), Rect(0, 0, 320, 480));
  EXPECT_EQ(page->topBar()->frame(), Rect(0, 0, 320, 50));
  EXPECT_EQ(page->backButton()->frame(), Rect(0, 0, 45, 50));
  EXPECT_EQ(page->forwardButton()->frame(), Rect(45, 0, 45, 50));
  EXPECT_EQ(page->activityIndicatorView()->frame(), Rect(149.5, 14.5, 21, 21));
  EXPECT_EQ(page->refreshButton()->frame(), Rect(125, 0, 70, 50));
  EXPECT_EQ(page->seperatorView()->frame(), Rect(265, 10, 1, 30));
  EXPECT_EQ(page->dismissButton()->frame(), Rect(266, 0, 54, 50));
  EXPECT_EQ(page->webView()->frame(), Rect(0, 50, 320, 430));

  page->webView()->loadRequest(os::net::Request(server->url("m/help")));
  ASSERT_TRUE(runUntil([&] { return !owner->heard.empty(); }));
  EXPECT_TRUE(loading());
  // While loading, back and forward cannot be tapped.
  os::ui::Driver::tap(page->backButton());
  EXPECT_EQ(std::count(owner->heard.begin(), owner->heard.end(), "back"), 0);
  ASSERT_TRUE(runUntil([&] { return owner->ended == 1; }));
  EXPECT_TRUE(idle());
  EXPECT_EQ(owner->heard.front(), "should");
  EXPECT_EQ(owner->heard.back(), "finish");

  // An address ending in "#0" loads without touching the bar.
  page->webView()->loadRequest(os::net::Request(server->url("m/help2#0")));
  ASSERT_TRUE(runUntil([&] { return owner->heard.size() > 2 && owner->heard.back() == "should"; }));
  EXPECT_TRUE(idle());
  ASSERT_TRUE(runUntil([&] { return owner->ended == 2; }));

  // A refusing owner leaves the bar idle.
  owner->refuse = "m/help";
  owner->heard.clear();
  page->webView()->loadRequest(os::net::Request(server->url("m/help")));
  ASSERT_TRUE(runUntil([&] { return !owner->heard.empty(); }));
  EXPECT_TRUE(idle());
}

TEST_F(WebPage, OfflineEveryNavigationIsRefusedAndBackAndForwardOnlyToast) {
  ASSERT_TRUE(load("m/help"));
  ASSERT_TRUE(load("m/help2"));
  setOffline(true);
  owner->heard.clear();
  auto toasted = [] {
    const std::vector<std::string> texts = os::ui::Driver::shownTexts();
    return std::find(texts.begin(), texts.end(), "网络连接错误") != texts.end();
  };
  // The engine asks whether to start the load a moment later, and the refusal toasts then. A toast
  // takes the screen's touches until it is gone, so the taps wait for that one to come and go (on
  // a busy machine it came after they started and took them).
  page->webView()->loadRequest(os::net::Request(server->url("m/help")));
  EXPECT_TRUE(idle());
  ASSERT_TRUE(runUntil(toasted));
  os::ui::Driver::advance(2.5);
  ASSERT_FALSE(toasted());
  // Each tap only toasts.
  for (KYButton* button : {page->backButton(), page->forwardButton()}) {
    ASSERT_TRUE(os::ui::Driver::tap(button));
    EXPECT_TRUE(toasted());
    os::ui::Driver::advance(2.5);
  }
  // The owner was never asked and heard no back or forward.
  EXPECT_EQ(std::count(owner->heard.begin(), owner->heard.end(), "should"), 0);
  EXPECT_EQ(std::count(owner->heard.begin(), owner->heard.end(), "back"), 0);
  EXPECT_EQ(std::count(owner->heard.begin(), owner->heard.end(), "forward"), 0);
  setOffline(false);
  ASSERT_TRUE(os::ui::Driver::tap(page->backButton()));
  EXPECT_EQ(owner->heard.back(), "back");
  // Refresh with an owner that does not take it does nothing; close tells the owner.
  ASSERT_TRUE(runUntil([&] { return idle(); }));
  owner->heard.clear();
  ASSERT_TRUE(os::ui::Driver::tap(page->refreshButton()));
  EXPECT_TRUE(owner->heard.empty());
  ASSERT_TRUE(os::ui::Driver::tap(page->dismissButton()));
  EXPECT_EQ(owner->heard, (std::vector<std::string>{"cancel"}));
}

class PadWebPage : public WebPage {
 protected:
  void SetUp() override {
    useDevice(true);
    WebPage::SetUp();
  }
};

TEST_F(PadWebPage, InPortraitTheIndicatorIsCentredOnThePortraitWidthAndLandscapeSwapsTheSides) {
  EXPECT_EQ(page->activityIndicatorView()->frame(), Rect(373.5, 14.5, 21, 21));
  EXPECT_EQ(page->backButton()->frame(), Rect(0, 0, 50, 50));
  EXPECT_EQ(page->forwardButton()->frame(), Rect(50, 0, 50, 50));
  page->layoutWithInterfaceOrientation(3);
  EXPECT_EQ(page->topBar()->frame(), Rect(0, 0, 1024, 50));
  EXPECT_EQ(page->activityIndicatorView()->frame(), Rect(501.5, 14.5, 21, 21));
  EXPECT_EQ(page->dismissButton()->frame(), Rect(970, 0, 54, 50));
  EXPECT_EQ(page->webView()->frame(), Rect(0, 50, 1024, 718));
}

}  // namespace

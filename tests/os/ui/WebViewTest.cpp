// The web view without a browser engine (no display): one log line, and each load is offered,
// started and ended with did-fail; its content view is still the web-content kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "os/net/Request.h"
#include "os/ui/Driver.h"
#include "os/ui/WebView.h"
#include "tests/os/ui/UiTestSupport.h"

namespace {

using os::Ref;
using os::ui::WebView;
using Log = std::vector<std::string>;

// Writes the callbacks into one list in the order they arrive, so a test can check both which ones
// came and how they interleave.
class Recorder final : public os::Object, public os::ui::WebViewDelegate {
 public:
  bool webViewShouldStartLoad(WebView*, const os::net::Request& r, os::ui::WebNavigationType type) override {
    log.push_back("should " + r.url + " " + std::to_string(static_cast<int>(type)));
    // Refuses a URL that contains "refused". A refused load gets neither a start nor a failure
    // entry.
    return r.url.find("refused") == std::string::npos;
  }
  void webViewDidStartLoad(WebView*) override { log.push_back("start"); }
  void webViewDidFinishLoad(WebView*) override { log.push_back("finish"); }
  void webViewDidFailLoad(WebView*, const Ref<os::Error>& e) override {
    log.push_back("fail " + std::to_string(e->code()) + " " + os::net::failingUrl(*e));
  }
  Log log;
};

TEST(WebViewWithoutEngine, SaysOnceThatItNeedsADisplayAndFailsEveryLoad) {
  os::ui::setWebEngineFactory(nullptr);
  vorta::test::ScopedManualClock clock;
  os::ui::Application::shared().reset();
  // The capture has to be in place before the web view is made and loads, or the one line could be
  // missed.
  vorta::test::ScopedLogCapture logs;
  auto recorder = os::make<Recorder>();
  Ref<WebView> web = WebView::make(os::ui::Rect(0, 0, 320, 480));
  web->setDelegate(recorder.get());
  web->loadRequest(os::net::Request("http://127.0.0.1:9/pay"));
  web->loadHTMLString("<p>post</p>");
  web->loadRequest(os::net::Request("http://127.0.0.1:9/refused"));
  // The failures are delivered from the run loop and not from inside the load calls. That is why
  // the expected log has the offers and starts of all three loads first and the two failures, in
  // load order, after them.
  os::RunLoop::main().runUntilIdle();
  EXPECT_EQ(recorder->log, (Log{"should http://127.0.0.1:9/pay 5", "start", "should about:blank 5", "start",
                                "should http://127.0.0.1:9/refused 5", "fail -1 http://127.0.0.1:9/pay",
                                "fail -1 about:blank"}));
  // Three loads were asked for, yet the line is logged once.
  ASSERT_EQ(logs.lines().size(), 1u);
  EXPECT_NE(logs.lines()[0].find("need a display"), std::string::npos) << logs.lines()[0];
  EXPECT_EQ(web->evaluateScript("1+2"), "");
  EXPECT_FALSE(web->isLoading());
  Ref<os::ui::Window> window = os::ui::Window::make();
  window->makeKeyAndVisible();
  window->addSubview(web);
  EXPECT_TRUE(os::ui::Driver::findByKind(os::ui::ViewKind::WebContent)->isDescendantOf(web.get()));
  // The web view fills 320 x 480 points from the origin, so (100, 100) lies over it, and the hit
  // lands on its content view and not on the web view itself.
  EXPECT_EQ(os::ui::Application::shared().hitTest(100, 100)->kind(), os::ui::ViewKind::WebContent);
  // This is a plain TEST without a fixture's TearDown, so it clears the shared application itself
  // for the tests that follow.
  os::ui::Application::shared().reset();
}

}  // namespace

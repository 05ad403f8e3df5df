// The web view against the loopback HTTP peer: every redirect hop offered to the delegate and a
// refused one ending the load, history, a 404 page, an unreachable host, HTML from text and the
// recorded scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "os/net/Request.h"
#include "os/ui/Driver.h"
#include "os/ui/WebView.h"
#include "tests/os/ui/UiTestSupport.h"
#include "tests/support/fakes/HttpPeer.h"

namespace {

using os::Ref;
using os::ui::WebView;
using Log = std::vector<std::string>;

std::string escape(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

class Recorder final : public os::Object, public os::ui::WebViewDelegate {
 public:
  bool webViewShouldStartLoad(WebView*, const os::net::Request& r, os::ui::WebNavigationType type) override {
    log.push_back("should " + path(r.url) + " " + std::to_string(static_cast<int>(type)));
    return refuse.empty() || r.url.find(refuse) == std::string::npos;
  }
  void webViewDidStartLoad(WebView*) override { log.push_back("start"); }
  void webViewDidFinishLoad(WebView* w) override {
    log.push_back("finish " + path(w->currentURL()));
    done = true;
  }
  void webViewDidFailLoad(WebView*, const Ref<os::Error>& e) override {
    log.push_back("fail " + std::to_string(e->code()) + " " + path(os::net::failingUrl(*e)));
    done = true;
  }
  // The address without the peer's origin.
  std::string path(const std::string& url) const {
    return url.rfind(base, 0) == 0 && !base.empty() ? url.substr(base.size()) : url;
  }
  std::string base, refuse;
  Log log;
  bool done = false;
};

class WebViews : public uitest::UiTest {
 protected:
  void SetUp() override {
    uitest::UiTest::SetUp();
    recorder = os::make<Recorder>();
    recorder->base = peer.base();
    web = WebView::make(os::ui::Rect(0, 0, 320, 480));
    web->setDelegate(recorder.get());
  }
  // Until the load ends (the network runs on its own thread).
  bool settle() {
    recorder->done = false;
    return os::RunLoop::main().runUntil([&] { return recorder->done; }, 20);
  }
  vorta::test::HttpPeer peer;
  Ref<Recorder> recorder;
  Ref<WebView> web;
};

TEST_F(WebViews, EveryRedirectHopIsOfferedAndARefusedOneEndsTheLoadNamingIt) {
  std::string b = peer.base();
  std::string third = b + "/text";
  std::string second = b + "/redirect?to=" + escape(third);
  std::string first = b + "/redirect?to=" + escape(second);
  // Allowed: three offers (the request and its two hops), then the page.
  web->loadRequest(os::net::Request(first));
  ASSERT_TRUE(settle());
  EXPECT_EQ(recorder->log, (Log{"should " + recorder->path(first) + " 5", "start", "should " + recorder->path(second) + " 5",
                                "should /text 5", "finish /text"}));
  EXPECT_EQ(web->loadedHTML(), "hello");
  recorder->log.clear();
  // The last hop refused: the load fails naming it, and nothing of it is kept.
  recorder->refuse = "/text";
  web->loadRequest(os::net::Request(first));
  ASSERT_TRUE(settle());
  EXPECT_EQ(recorder->log, (Log{"should " + recorder->path(first) + " 5", "start", "should " + recorder->path(second) + " 5",
                                "should /text 5", "fail 102 /text"}));
  EXPECT_FALSE(web->isLoading());
  recorder->log.clear();
  // A refused first request loads nothing and tells nothing more.
  web->loadRequest(os::net::Request(third));
  os::RunLoop::main().runUntilIdle();
  EXPECT_EQ(recorder->log, (Log{"should /text 5"}));
}

TEST_F(WebViews, BackAndForwardMoveThroughHistoryA404FinishesAndAnUnreachableHostFails) {
  std::string b = peer.base();
  web->loadRequest(os::net::Request(b + "/text"));
  ASSERT_TRUE(settle());
  // A tap on a link: offered as a link.
  web->navigate(b + "/status/404");
  ASSERT_TRUE(settle());
  EXPECT_EQ(web->loadedHTML(), "status 404");
  EXPECT_EQ(web->history(), (Log{b + "/text", b + "/status/404"}));
  EXPECT_TRUE(web->canGoBack());
  EXPECT_FALSE(web->canGoForward());
  web->goBack();
  ASSERT_TRUE(settle());
  EXPECT_EQ(web->currentURL(), b + "/text");
  EXPECT_TRUE(web->canGoForward());
  web->goForward();
  ASSERT_TRUE(settle());
  EXPECT_EQ(web->currentURL(), b + "/status/404");
  web->reload();
  ASSERT_TRUE(settle());
  EXPECT_EQ(recorder->log, (Log{"should /text 5", "start", "finish /text", "should /status/404 0", "start",
                                "finish /status/404", "should /text 2", "start", "finish /text", "should /status/404 2",
                                "start", "finish /status/404", "should /status/404 3", "start", "finish /status/404"}));
  EXPECT_EQ(web->history().size(), 2u);
  recorder->log.clear();
  // Nobody listens on port 1 of the loopback address.
  web->loadRequest(os::net::Request("http://127.0.0.1:1/page"));
  ASSERT_TRUE(settle());
  ASSERT_EQ(recorder->log.size(), 3u);
  EXPECT_EQ(recorder->log[2].rfind("fail -100", 0), 0u) << recorder->log[2];
  EXPECT_NE(recorder->log[2].find(" http://127.0.0.1:1/page"), std::string::npos) << recorder->log[2];
}

TEST_F(WebViews, TextPagesAreOfferedAsAboutBlankScriptsAreRecordedAndTheContentIsWebContent) {
  web->loadHTMLString("<html><head><title>Posts</title></head><body>hi</body></html>");
  ASSERT_TRUE(settle());
  EXPECT_EQ(recorder->log, (Log{"should about:blank 5", "start", "finish about:blank"}));
  EXPECT_EQ(web->title(), "Posts");
  EXPECT_EQ(web->evaluateScript("document.body.offsetHeight;"), "");
  EXPECT_EQ(web->evaluatedScripts(), (Log{"document.body.offsetHeight;"}));
  Ref<os::ui::Window> window = os::ui::Window::make();
  window->makeKeyAndVisible();
  window->addSubview(web);
  EXPECT_TRUE(os::ui::Driver::findByKind(os::ui::ViewKind::WebContent)->isDescendantOf(web.get()));
  EXPECT_EQ(os::ui::Application::shared().hitTest(100, 100)->kind(), os::ui::ViewKind::WebContent);
}

}  // namespace

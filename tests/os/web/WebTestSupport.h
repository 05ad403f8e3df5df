#pragma once
// The web tests' fixture: the browser engine installed (a display is there), a 320 x 480 point
// web view whose delegate writes down what it hears, and the loopback HTTP peer serving pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "os/net/Request.h"
#include "os/ui/WebView.h"
#include "os/web/Web.h"
#include "tests/os/ui/UiTestSupport.h"
#include "tests/support/fakes/HttpPeer.h"

namespace webtest {

using Log = std::vector<std::string>;

// "should <address> <type>", "start", "finish <address>", "fail <code> <address>", addresses
// without the peer's origin.
class Recorder final : public os::Object, public os::ui::WebViewDelegate {
 public:
  bool webViewShouldStartLoad(os::ui::WebView*, const os::net::Request& r, os::ui::WebNavigationType type) override {
    log.push_back("should " + path(r.url) + " " + std::to_string(static_cast<int>(type)));
    bool go = refuse.empty() || r.url.find(refuse) == std::string::npos;
    if (!go) ++refused;
    return go;
  }
  void webViewDidStartLoad(os::ui::WebView* w) override {
    log.push_back("start");
    if (onStart) onStart(w);
  }
  void webViewDidFinishLoad(os::ui::WebView* w) override {
    log.push_back("finish " + path(w->currentURL()));
    ++ended;
  }
  void webViewDidFailLoad(os::ui::WebView*, const os::Ref<os::Error>& e) override {
    log.push_back("fail " + std::to_string(e->code()) + " " + path(os::net::failingUrl(*e)));
    domain = e->domain();
    ++ended;
  }
  std::string path(const std::string& url) const {
    return !base.empty() && url.rfind(base, 0) == 0 ? url.substr(base.size()) : url;
  }
  std::string base, refuse, domain;
  std::function<void(os::ui::WebView*)> onStart;
  Log log;
  int ended = 0, refused = 0;
};

class WebTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    uitest::UiTest::SetUp();
    ASSERT_TRUE(os::web::install()) << "the web tests need a display";
    recorder = os::make<Recorder>();
    recorder->base = peer.base();
    web = os::ui::WebView::make(os::ui::Rect(0, 0, 320, 480));
    web->setDelegate(recorder.get());
  }
  void TearDown() override {
    web = nullptr;
    os::RunLoop::main().runUntilIdle();
    uitest::UiTest::TearDown();
  }
  // Until the load ends with did-finish or did-fail (or 20 s pass).
  bool settle() {
    int target = recorder->ended + 1;
    return os::RunLoop::main().runUntil([&] { return recorder->ended >= target; }, 20);
  }
  // A load of a known page after steps that must say nothing: whatever they said comes before
  // its events.
  bool marker() {
    web->loadHTMLString("<p>marker</p>", url("/page/marker"));
    return settle();
  }
  std::string url(const std::string& path) const { return peer.base() + path; }
  vorta::test::HttpPeer peer;
  os::Ref<Recorder> recorder;
  os::Ref<os::ui::WebView> web;
};

}  // namespace webtest

// The web view against WebKit alone, on a loopback page (run under a display, e.g. xvfb-run):
//   load: 20 loads of the same page in one web view (warm) and in a new web view each (cold),
//         against a bare WebKitWebView in an offscreen window driven by GLib's own loop;
//   idle: the share of a core the process uses while the main loop runs a 60 Hz display link
//         for 3 s with a loaded page shown (the aim is under 5%).
// Each load line prints both times and their ratio (ours / WebKit's).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "os/foundation/RunLoop.h"
#include "os/ui/WebView.h"
#include "os/web/BareLoad.h"
#include "os/web/Web.h"
#include "tests/support/fakes/HttpPeer.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

const char* kPage =
    "<!DOCTYPE html><html><head><title>Pay</title></head><body><h1>Cashier</h1><form><input name='amount'>"
    "<input type='submit'></form><p>Lorem ipsum dolor sit amet, consectetur adipiscing elit.</p></body></html>";

class Waiter final : public os::Object, public os::ui::WebViewDelegate {
 public:
  void webViewDidFinishLoad(os::ui::WebView*) override { ++ended; }
  void webViewDidFailLoad(os::ui::WebView*, const os::Ref<os::Error>&) override { ++ended; }
  int ended = 0;
};

bool loadOurs(os::ui::WebView* web, Waiter* waiter, const std::string& url) {
  int target = waiter->ended + 1;
  web->loadRequest(os::net::Request(url));
  return os::RunLoop::main().runUntil([&] { return waiter->ended >= target; }, 30);
}

double ours(const std::string& url, int count, bool warm) {
  auto waiter = os::make<Waiter>();
  os::Ref<os::ui::WebView> web = os::ui::WebView::make(os::ui::Rect(0, 0, 320, 480));
  web->setDelegate(waiter.get());
  loadOurs(web.get(), waiter.get(), url);  // the engine's processes start outside the timing
  auto start = Clock::now();
  for (int i = 0; i < count; ++i) {
    if (!warm) {
      web = os::ui::WebView::make(os::ui::Rect(0, 0, 320, 480));
      web->setDelegate(waiter.get());
    }
    loadOurs(web.get(), waiter.get(), url);
  }
  double t = secondsSince(start);
  web = nullptr;
  os::RunLoop::main().runUntilIdle();
  return t;
}

}  // namespace

int main() {
  if (!os::web::install()) {
    std::fprintf(stderr, "web_bench: needs a display (run it under xvfb-run)\n");
    return 1;
  }
  vorta::test::HttpPeer peer;
  peer.servePage("pay", kPage);
  const std::string url = peer.base() + "/page/pay";
  const int n = 20;
  for (bool warm : {true, false}) {
    double a = ours(url, n, warm), b = os::web::bareLoadSeconds(url, n, !warm);
    std::printf("page load (%s view): ours %.1f ms, WebKit %.1f ms, ratio %.2f\n", warm ? "warm" : "new",
                a / n * 1000, b / n * 1000, a / b);
  }
  auto waiter = os::make<Waiter>();
  os::Ref<os::ui::WebView> web = os::ui::WebView::make(os::ui::Rect(0, 0, 320, 480));
  web->setDelegate(waiter.get());
  loadOurs(web.get(), waiter.get(), url);
  long frames = 0;
  os::FrameSource link = os::RunLoop::main().addFrameSource(1, [&] { ++frames; });
  double cpu0 = cpuSeconds();
  auto start = Clock::now();
  while (secondsSince(start) < 3) os::RunLoop::main().runOnce(true);
  double wall = secondsSince(start), cpu = cpuSeconds() - cpu0;
  std::printf("idle with a page: %.1f%% of a core over %.1f s (%ld frames)\n", cpu / wall * 100, wall, frames);
  return 0;
}

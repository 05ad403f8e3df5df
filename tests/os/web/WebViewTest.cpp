// The web view on the browser engine: its pages over the GL scene, the delegate's events for
// loads, redirects, refusals, failures and history, and scripts run in the page.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "os/gl/Context.h"
#include "os/ui/Compositor.h"
#include "os/ui/Window.h"
#include "tests/os/web/WebTestSupport.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/OwnProcess.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"

#include <GLES2/gl2.h>

namespace {

using os::Ref;
using os::ui::Rect;
using webtest::Log;
using vorta::test::Rgba;

// Percent-encodes each byte except letters, digits, '-', '.' and '_', so that a whole address can
// travel as one query value of another: "a:b" becomes "a%3Ab". A '%' is encoded too, as "%25", so
// text escaped twice needs two decodings to come back, which the nested redirects below depend on.
std::string escape(const std::string& s) {
  std::string out;
  // Bytes are read as unsigned: isalnum is undefined for a negative value, and a negative int
  // would print as more than two hex digits.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_') {
      out += static_cast<char>(c);
    } else {
      // Room for '%', two hex digits and the closing null.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// A loopback port nobody listens on (bound, then closed).
int closedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port stays 0 and bind lets the system pick a free one.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  // getsockname reads the chosen port back; this has to happen before the close, while the socket
  // still has its address.
  socklen_t n = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(fd);
  return ntohs(a.sin_port);
}

// No margin, and the colour is on html as well as body, so the red reaches every edge of the view
// and a pixel just inside a corner can be tested.
const char* kRedPage =
    "<html><head><title>Pay</title><style>html,body{margin:0;background:rgb(255,0,0)}</style></head>"
    "<body><form action='/page/done'><input id='amount' name='amount'></form></body></html>";

class WebPages : public webtest::WebTest {};

// The page over a scene that filled the frame with blue: red inside the view's frame, blue
// around it, at both screen scales.
TEST_F(WebPages, APageIsShownInItsFrameOverTheGLScene) {
  // Views are laid out in points and the frame is in pixels: the same 320 x 480 points give a 320
  // x 480 frame first and a 640 x 960 one at scale 2.
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    vorta::test::ScopedSetting screenScale{"device.scale", scale};
    int w = static_cast<int>(320 * scale), h = static_cast<int>(480 * scale);
    vorta::test::ScopedSetting screenW{"device.width", w};
    vorta::test::ScopedSetting screenH{"device.height", h};
    peer.servePage("red", kRedPage);
    Ref<os::ui::Window> window = os::ui::Window::make();
    window->makeKeyAndVisible();
    Ref<os::ui::WebView> page = os::ui::WebView::make(Rect(40, 60, 200, 150));
    // The fixture's recorder listens to this view as well as to its own, which lets settle() wait
    // for this load. settle() counts from the ends already seen, so the second pass works with the
    // same recorder.
    page->setDelegate(recorder.get());
    window->addSubview(page);
    page->loadRequest(os::net::Request(url("/page/red")));
    ASSERT_TRUE(settle());
    ASSERT_NE(vorta::test::HeadlessGL::context(), nullptr);
    vorta::test::HeadlessGL gl(w, h);
    ASSERT_TRUE(gl.ok());
    // Draws a whole frame anew: blue for the scene, then the views over it, then the read-back.
    // Every poll below calls it, since a frame read earlier would not show what the engine has
    // painted since.
    auto frame = [&] {
      gl.bind();
      glClearColor(0, 0, 1, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      os::ui::Compositor::shared().compositeOver(vorta::test::HeadlessGL::context(), gl.framebuffer().name(), w, h,
                                                  scale);
      return gl.read();
    };
    // Takes points and looks at the matching pixel: (140, 135) at scale 2 is pixel (280, 270).
    auto px = [&](double x, double y) { return vorta::test::pixelNear(gl, int(x * scale), int(y * scale), Rgba{255, 0, 0, 255}); };
    // The engine paints shortly after the load ends.
    ASSERT_TRUE(os::RunLoop::main().runUntil([&] { return frame(), bool(px(140, 135)); }, 10));
    // The view covers x 40 to 240 and y 60 to 210. These points lie one point inside three of its
    // corners, and (140, 135) is its centre.
    for (auto [x, y] : {std::pair{41.0, 209.0}, {239.0, 209.0}, {239.0, 61.0}, {140.0, 135.0}}) EXPECT_TRUE(px(x, y)) << x << "," << y;
    // One point outside two opposite corners, and one far away: a page drawn too large or shifted
    // would cover the blue here.
    for (auto [x, y] : {std::pair{39.0, 59.0}, {241.0, 211.0}, {300.0, 400.0}})
      EXPECT_TRUE(vorta::test::pixelNear(gl, int(x * scale), int(y * scale), Rgba{0, 0, 255, 255})) << x << "," << y;
    // The page and its window leave before the next scale, which makes its own.
    page->removeFromSuperview();
    os::ui::Application::shared().reset();
  }
}

// One row of the table: act drives the view, then expected builds the log it should have left. The
// number ending a "should" entry is the navigation type: 5 for a load the program asks for, 0 for
// a clicked link, 2 for back or forward, 3 for reload.
struct DelegateCase {
  const char* name;
  std::function<void(webtest::WebTest&, os::ui::WebView&, webtest::Recorder&, std::string& first)> act;
  std::function<Log(const std::string& first)> expected;
};

class DelegateSequences : public webtest::WebTest {
 public:
  using webtest::WebTest::marker;
  using webtest::WebTest::settle;
  using webtest::WebTest::url;
  vorta::test::HttpPeer& fake() { return peer; }
};

// Every case runs on a view and a recorder of its own, put in the fixture's place, so that
// settle() and marker() act on them and no case sees another's events or history.
TEST_F(DelegateSequences, EachLoadTellsItsStepsInOrder) {
  peer.servePage("a", "<html><body><a id='more' href='nextpage:2'>more</a></body></html>");
  peer.servePage("b", "<html><body>b</body></html>");
  const std::string a = url("/page/a");
  // Built from the last hop outwards: hop1 leads to hop2, that to hop3, that to page a. Each
  // wrapping escapes the address inside once more, so page a's address is escaped three times
  // within hop1.
  const std::string hop3 = url("/redirect?to=" + escape(a));
  const std::string hop2 = url("/redirect?to=" + escape(hop3));
  const std::string hop1 = url("/redirect?to=" + escape(hop2));
  // Looks the recorder up when called, so during a case it uses that case's own, whose base is the
  // same.
  auto rel = [&](const std::string& u) { return recorder->path(u); };
  const int port = closedPort();
  // Not under the peer's origin, so the recorder logs this address whole.
  const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(port) + "/page";
  std::vector<DelegateCase> cases = {
      {"a plain load", [&](auto&, auto& w, auto&, auto&) { w.loadRequest(os::net::Request(a)); settle(); },
       [&](auto&) { return Log{"should /page/a 5", "start", "finish /page/a"}; }},
      {"a redirect chain of three hops",
       [&](auto&, auto& w, auto&, auto&) { w.loadRequest(os::net::Request(hop1)); settle(); },
       [&](auto&) {
         // A chain counts as one load: the delegate is asked about each of the four addresses, but
         // hears one start and one finish.
         return Log{"should " + rel(hop1) + " 5", "start", "should " + rel(hop2) + " 5", "should " + rel(hop3) + " 5",
                    "should /page/a 5", "finish /page/a"};
       }},
      {"a refused first request",
       [&](auto&, auto& w, auto& r, auto&) {
         // The recorder refuses an address that contains this text. It is cleared right after
         // loadRequest, with no turn of the run loop between, so the question has to be asked
         // inside that call.
         r.refuse = "/page/a";
         w.loadRequest(os::net::Request(a));
         r.refuse.clear();
         // A load refused at the first question ends with no event, and settle() alone would wait
         // out its 20 s. The marker page gives an end to wait for, and stray events would show up
         // before it.
         marker();
       },
       [&](auto&) { return Log{"should /page/a 5", "should /page/marker 5", "start", "finish /page/marker"}; }},
      {"a refused second hop",
       [&](auto&, auto& w, auto& r, auto&) {
         // Matches hop3 only. hop2 holds the same address escaped once more, where the inner "to="
         // reads "to%3D", so the first question is let through and the second refused. The load
         // has started by then, so the refusal ends it with failure 102 instead of silence.
         r.refuse = "to=" + escape(a);
         w.loadRequest(os::net::Request(hop2));
         settle();
       },
       [&](auto&) { return Log{"should " + rel(hop2) + " 5", "start", "should " + rel(hop3) + " 5", "fail 102 " + rel(hop3)}; }},
      {"a refused custom-scheme link",
       [&](auto&, auto& w, auto& r, auto&) {
         w.loadRequest(os::net::Request(a));
         settle();
         // Drops the page's own load, leaving just what the link causes.
         r.log.clear();
         r.refuse = "nextpage:";
         // The click's question is answered before evaluateScript returns, which is why the
         // refusal can be lifted on the next line. The page stays as it was, with no start and no
         // failure.
         w.evaluateScript("document.getElementById('more').click()");
         r.refuse.clear();
         EXPECT_EQ(w.currentURL(), a);
         EXPECT_EQ(w.evaluateScript("document.body.innerText"), "more");
       },
       [&](auto&) { return Log{"should nextpage:2 0"}; }},
      {"a connection refused",
       [&](auto&, auto& w, auto&, auto&) { w.loadRequest(os::net::Request(refusedUrl)); settle(); },
       [&](auto&) { return Log{"should " + refusedUrl + " 5", "start", "fail -1004 " + refusedUrl}; }},
      {"stopLoading mid-load",
       [&](auto&, auto& w, auto& r, auto&) {
         // Runs inside the did-start callback. The recorder logs "start" before it calls this, so
         // the order holds even if the stop reports its failure at once. The stop counts as an
         // end, code -999, which is what settle() waits for.
         r.onStart = [](os::ui::WebView* v) { v->stopLoading(); };
         w.loadRequest(os::net::Request(url("/hang")));
         settle();
         r.onStart = nullptr;
       },
       [&](auto&) { return Log{"should /hang 5", "start", "fail -999 /hang"}; }},
      {"back, forward and reload",
       [&](auto&, auto& w, auto& r, auto&) {
         w.loadRequest(os::net::Request(a));
         settle();
         // A second page gives the history something to go back to; each step below settles before
         // the next, so their events can't mix.
         w.navigate(url("/page/b"));
         settle();
         r.log.clear();
         EXPECT_TRUE(w.canGoBack());
         EXPECT_FALSE(w.canGoForward());
         w.goBack();
         settle();
         EXPECT_TRUE(w.canGoForward());
         w.goForward();
         settle();
         w.reload();
         settle();
         // Going back, forward and reloading move within the history and add nothing to it.
         EXPECT_EQ(w.history(), (Log{a, url("/page/b")}));
       },
       [&](auto&) {
         return Log{"should /page/a 2", "start", "finish /page/a", "should /page/b 2", "start", "finish /page/b",
                    "should /page/b 3", "start", "finish /page/b"};
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ref<os::ui::WebView> w = os::ui::WebView::make(Rect(0, 0, 320, 480));
    auto r = os::make<webtest::Recorder>();
    // Without the base, the log would hold whole addresses and match none of the expected relative
    // ones.
    r->base = peer.base();
    w->setDelegate(r.get());
    // The fixture's own view and recorder wait in w and r during the case and are swapped back
    // after it, so the case's pair is released at the end of each pass.
    std::swap(web, w);
    std::swap(recorder, r);
    std::string first;
    c.act(*this, *web, *recorder, first);
    EXPECT_EQ(recorder->log, c.expected(first));
    std::swap(web, w);
    std::swap(recorder, r);
  }
}

TEST_F(WebPages, ScriptsRunInThePageAndAnswerAsText) {
  web->loadHTMLString("<!DOCTYPE html><html><head><title>Pay</title></head><body style='margin:0'><div style='height:123px'></div>"
                      "</body></html>");
  ASSERT_TRUE(settle());
  // HTML loaded without an address of its own goes by about:blank.
  EXPECT_EQ(recorder->log, (Log{"should about:blank 5", "start", "finish about:blank"}));
  EXPECT_EQ(web->evaluateScript("document.title + ' ' + (1+2)"), "Pay 3");
  // The answer is the value of the last statement as text; 123 is the height of the body's only
  // child.
  EXPECT_EQ(web->evaluateScript("document.body.offsetHeight;"), "123");
  // An undefined result answers as empty text and not as the word.
  EXPECT_EQ(web->evaluateScript("var data = 'x'; undefined"), "");
  EXPECT_EQ(web->title(), "Pay");
  // The HTML comes back as the engine writes out its document, not as the source was given: the
  // single quotes have become double.
  EXPECT_NE(web->loadedHTML().find("<div style=\"height:123px\"></div>"), std::string::npos);
  {
    vorta::test::ScopedLogCapture logs;
    // A script that throws answers empty too; the log line is what tells it from an undefined
    // result.
    EXPECT_EQ(web->evaluateScript("nosuchfunction();"), "");
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("a script failed"), std::string::npos) << logs.lines()[0];
  }
  {
    // One that never returns is given up after the time-out; the view loads pages again.
    vorta::test::ScopedSetting limit{"web.scriptTimeout", 0.5};
    vorta::test::ScopedLogCapture logs;
    EXPECT_EQ(web->evaluateScript("while (true) {}"), "");
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("did not answer"), std::string::npos) << logs.lines()[0];
  }
  web->loadHTMLString("<title>Again</title>");
  ASSERT_TRUE(settle());
  EXPECT_EQ(web->evaluateScript("document.title"), "Again");
  // Three answered scripts, the one that threw, the one given up and the title just read: failed
  // scripts are counted as well.
  EXPECT_EQ(web->evaluatedScripts().size(), 6u);
}

TEST_F(WebPages, AStyleChangeByAScriptShowsInThePixels) {
  Ref<os::ui::Window> window = os::ui::Window::make();
  window->makeKeyAndVisible();
  window->addSubview(web);
  web->loadHTMLString("<html><body style='margin:0;background:rgb(255,0,0)'></body></html>");
  ASSERT_TRUE(settle());
  // Renders the view alone at scale 1 and picks its middle pixel, four bytes each: for 320 x 480
  // that is (240 * 320 + 160) * 4 = 307840.
  auto centre = [&] {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px = os::ui::Compositor::renderView(web.get(), 1, &w, &h);
    const std::uint8_t* p = &px[(static_cast<std::size_t>(h / 2) * w + w / 2) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
  };
  // Red is waited for before the script runs, so the green that follows can come only from the
  // style change.
  EXPECT_TRUE(os::RunLoop::main().runUntil([&] { return centre() == Rgba{255, 0, 0, 255}; }, 10));
  web->evaluateScript("document.body.style.background = 'rgb(0,255,0)';");
  EXPECT_TRUE(os::RunLoop::main().runUntil([&] { return centre() == Rgba{0, 255, 0, 255}; }, 10))
      << int(centre()[0]) << "," << int(centre()[1]) << "," << int(centre()[2]);
  EXPECT_EQ(os::ui::Application::shared().hitTest(100, 100)->kind(), os::ui::ViewKind::WebContent);
}

}  // namespace

namespace {

// The client started where no display is: its web views refuse every page with one log line, and
// each load still tells its delegate that it was offered, started and failed.
class NoDisplay : public uitest::UiTest {};

// Built on UiTest and not WebTest, whose SetUp demands that the engine installs.
TEST_F(NoDisplay, AWebViewRefusesEveryPageWithOneLogLine) {
  // The web engine, once started on a display, keeps it for the process: this case runs in a
  // process of its own, where no earlier case started it and no later case meets the missing
  // display.
  vorta::test::inProcessOfItsOwn([] {
    // Has to come before install(), which is expected to find no display.
    unsetenv("DISPLAY");
    vorta::test::ScopedLogCapture logs;
    EXPECT_FALSE(os::web::install());
    // Its base stays empty, so the addresses are logged whole.
    auto recorder = os::make<webtest::Recorder>();
    Ref<os::ui::WebView> web = os::ui::WebView::make(Rect(0, 0, 320, 480));
    web->setDelegate(recorder.get());
    web->loadRequest(os::net::Request("http://127.0.0.1:9/page/one"));
    web->loadHTMLString("<p>two</p>", "http://127.0.0.1:9/page/two");
    ASSERT_TRUE(os::RunLoop::main().runUntil([&] { return recorder->ended == 2; }, 5));
    // Both loads are asked about and started before either fails: the failures arrive from the run
    // loop, in the order of the loads.
    EXPECT_EQ(recorder->log,
              (Log{"should http://127.0.0.1:9/page/one 5", "start", "should http://127.0.0.1:9/page/two 5", "start",
                   "fail -1 http://127.0.0.1:9/page/one", "fail -1 http://127.0.0.1:9/page/two"}));
    int said = 0;
    // Adds 1 for each line with the text: two refused pages must leave one line between them.
    for (const std::string& line : logs.lines()) said += line.find("pages need a display") != std::string::npos;
    EXPECT_EQ(said, 1);
  });
}

}  // namespace

/*
 * Shows web pages through an engine taken from the installed factory and passes the engine's
 * reports on to a delegate. Damage reports mark the content view for redrawing, and its drawRect
 * then fetches the latest pixels; touches and typed text go the other way, from the content view
 * to the engine. Without an engine, queries return empty values and loads fail through the
 * delegate. A load started by loadRequest shares timeout_ and timedOut_ with engineDidFinish and
 * engineDidFail, which end the timer. Delegate calls can release the view, so the methods making
 * them hold a reference to it first.
 */
#include "os/ui/WebView.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "os/foundation/Log.h"
#include "os/foundation/Settings.h"
#include "os/input/Keyboard.h"
#include "os/ui/Canvas.h"
#include "os/ui/Screen.h"
#include "os/ui/Touch.h"

namespace os::ui {

namespace {

WebEngineFactory& engineFactory() {
  // Built on first use, so a factory can be installed during static initialisation in any order.
  static WebEngineFactory factory;
  return factory;
}

// Points a touch may move and still be a tap; beyond it the page scrolls.
constexpr double kTapSlop = 10;

// The page's content: the engine's pixels, and the page's touches and typing. It answers to the
// web-content kind.
class WebContentView final : public View, private input::TextInputClient {
 public:
  explicit WebContentView(WebView* owner) : owner_(owner) {}
  // The keyboard is given this object as its text client on a tap, so it must be told before the
  // object goes.
  ~WebContentView() override { input::Keyboard::shared().clientDestroyed(this); }
  ViewKind kind() const override { return ViewKind::WebContent; }

  void drawRect(Canvas& canvas, const Rect&) override {
    WebEngine* engine = owner_->engine();
    if (!engine) return;
    WebPixels px = engine->pixels();
    if (px.width <= 0 || px.height <= 0) return;
    // The surface wraps the engine's pixels without copying them, so it is used and destroyed
    // within this call. Cairo wants a non-const pointer, but a source surface is only read.
    cairo_surface_t* page = cairo_image_surface_create_for_data(const_cast<unsigned char*>(px.data), CAIRO_FORMAT_ARGB32,
                                                                px.width, px.height, px.stride);
    cairo_t* cr = canvas.cairo();
    cairo_save(cr);
    // Maps page pixels to points: 640 pixels across a view 320 points wide give a scale of 0.5.
    double sx = bounds().size.width / px.width, sy = bounds().size.height / px.height;
    cairo_scale(cr, sx, sy);
    cairo_set_source_surface(cr, page, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(page);
  }

  void touchesBegan(const Touches& touches) override {
    if (touches.empty()) return;
    start_ = last_ = touches.front()->locationInView(this);
    scrolled_ = false;
    // Only a move is sent here; the press waits until the touch has ended as a tap, since it may
    // still become a scroll.
    if (WebEngine* e = owner_->engine()) e->pointer(WebEngine::Pointer::Move, start_.x, start_.y);
  }
  void touchesMoved(const Touches& touches) override {
    if (touches.empty()) return;
    Point p = touches.front()->locationInView(this);
    // From a start at (100, 100), a move to (106, 108) is exactly 10 points and still a tap, while
    // (106, 109) is about 10.8 and scrolls. Once set, the flag stays for the rest of the touch,
    // even if the finger comes back.
    if (!scrolled_ && std::hypot(p.x - start_.x, p.y - start_.y) > kTapSlop) scrolled_ = true;
    // A drag moves the page under the finger.
    if (scrolled_)
      if (WebEngine* e = owner_->engine()) e->scroll(p.x, p.y, last_.x - p.x, last_.y - p.y);
    // Updated inside the slop too, so the first scroll covers just the latest step and the page
    // does not jump by the whole slop.
    last_ = p;
  }
  void touchesEnded(const Touches& touches) override {
    if (touches.empty() || scrolled_) return;
    Point p = touches.front()->locationInView(this);
    // The keyboard and engine calls below may lead to this view being released.
    Ref<View> keep(this);
    // The page's fields take the keyboard's text.
    input::Keyboard::shared().becomeFirstResponder(this);
    if (WebEngine* e = owner_->engine()) {
      e->pointer(WebEngine::Pointer::Press, p.x, p.y);
      e->pointer(WebEngine::Pointer::Release, p.x, p.y);
    }
  }
  void touchesCancelled(const Touches&) override { scrolled_ = false; }

 private:
  void insertText(const std::string& utf8) override {
    if (WebEngine* e = owner_->engine()) e->insertText(utf8);
  }
  void deleteBackward() override {
    if (WebEngine* e = owner_->engine()) e->deleteBackward();
  }
  void returnKey() override {
    if (WebEngine* e = owner_->engine()) e->returnKey();
  }

  WebView* owner_;  // its superview's owner: outlives it
  Point start_, last_;
  bool scrolled_ = false;
};

Ref<Error> withFailingUrl(std::int64_t code, const std::string& url, const std::string& description) {
  return net::makeError(code, url, description);
}

}  // namespace

void setWebEngineFactory(WebEngineFactory factory) { engineFactory() = std::move(factory); }

WebView::WebView(const Rect& frame) : View(frame) {
  scroll_ = ScrollView::make(bounds());
  // The content view must exist before the factory runs, because engineDamaged uses content_
  // without a check.
  content_ = os::make<WebContentView>(this);
  content_->setFrame(bounds());
  scroll_->addSubview(content_);
  addSubview(scroll_);
  if (engineFactory()) engine_ = engineFactory()(*this);
  if (engine_) {
    Size s = bounds().size;
    engine_->resize(static_cast<int>(s.width), static_cast<int>(s.height), Screen::main().scale);
  }
}

WebView::~WebView() {
  if (timeout_) RunLoop::main().cancel(timeout_);
  if (engine_) {
    // The view may go from inside one of the engine's own signals: the engine ends later.
    engine_->detach();
    // A shared pointer makes the closure copyable, which one holding a unique pointer would not
    // be. The engine is destroyed with the closure, after the current call stack has unwound.
    std::shared_ptr<WebEngine> engine(std::move(engine_));
    RunLoop::main().post([engine] {});
  }
}

void WebView::layoutSubviews() {
  scroll_->setFrame(bounds());
  content_->setFrame(Rect(0, 0, bounds().size.width, bounds().size.height));
  if (engine_) {
    engine_->resize(static_cast<int>(bounds().size.width), static_cast<int>(bounds().size.height), Screen::main().scale);
    const auto& bg = backgroundColor();
    // The page is see-through only for a non-opaque view whose background is missing or
    // translucent: alpha 0.5 counts, alpha 1 does not.
    engine_->setTransparent(!isOpaque() && (!bg || bg->a < 1));
  }
}

std::string WebView::shownText() const {
  std::string t = title();
  return t.empty() ? currentURL() : t;
}

void WebView::setScalesPageToFit(bool on) {
  scalesPageToFit_ = on;
  if (engine_) engine_->setScalesPageToFit(on);
}

void WebView::setCookieJar(net::CookieJar* jar) {
  jar_ = jar;
  if (engine_) engine_->setCookieJar(jar);
}

void WebView::loadRequest(net::Request request) {
  request_ = request;
  if (!engine_) return failWithoutEngine(request, WebNavigationType::Other);
  // One timer serves the view, so a new load replaces the timer of the one before.
  if (timeout_) RunLoop::main().cancel(timeout_);
  timedOut_ = false;
  // A request without a positive time-out takes the net.timeout setting, or 60 seconds when that
  // is not set.
  double seconds = request.timeout > 0 ? request.timeout : Settings::instance().getDouble("net.timeout", 60);
  // Weak, so a pending timer does not keep the view alive.
  Weak<View> self(this);
  // A load that has not ended by the request's time-out ends with the time-out error.
  timeout_ = RunLoop::main().after(seconds, [self] {
    Ref<View> v = self.lock();
    auto* web = static_cast<WebView*>(v.get());
    if (!web) return;
    // The timer has fired, so its id is cleared before anything can try to cancel it.
    web->timeout_ = 0;
    if (!web->isLoading()) return;
    // Set before stop(), because the engine may report the failure from inside that call, and
    // engineDidFail reads the flag to replace the error.
    web->timedOut_ = true;
    web->engine_->stop();
  });
  engine_->loadRequest(request);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  request_ = net::Request(baseURL.empty() ? "about:blank" : baseURL);
  if (!engine_) return failWithoutEngine(request_, WebNavigationType::Other);
  engine_->loadHTML(html, baseURL);
}

void WebView::failWithoutEngine(const net::Request& request, WebNavigationType type) {
  static bool said = false;
  if (!said) {
    said = true;
    log("WebView: pages need a display (DISPLAY is not set); no page is shown");
  }
  Ref<View> keep(this);
  // The delegate sees the order of a real load: asked first, told of the start, then of the
  // failure. A refusal ends it here with no further calls. The delegate is read again each time,
  // as a callback may change it.
  if (WebViewDelegate* d = delegate(); d && !d->webViewShouldStartLoad(this, request, type)) return;
  if (WebViewDelegate* d = delegate()) d->webViewDidStartLoad(this);
  Weak<View> self(this);
  std::string url = request.url;
  // The failure is reported from the run loop, so the caller's load call returns first; if the
  // view is gone by then, nothing is reported.
  RunLoop::main().after(0, [self, url] {
    Ref<View> v = self.lock();
    auto* web = static_cast<WebView*>(v.get());
    if (WebViewDelegate* d = web ? web->delegate() : nullptr)
      d->webViewDidFailLoad(web, withFailingUrl(net::kUnknown, url, "No display for web pages"));
  });
}

void WebView::reload() {
  if (engine_) engine_->reload();
}

void WebView::stopLoading() {
  if (engine_) engine_->stop();
}

bool WebView::canGoBack() const { return engine_ && engine_->canGoBack(); }
bool WebView::canGoForward() const { return engine_ && engine_->canGoForward(); }
void WebView::goBack() {
  // The check also covers a missing engine, for which canGoBack is false.
  if (canGoBack()) engine_->goBack();
}
void WebView::goForward() {
  if (canGoForward()) engine_->goForward();
}
bool WebView::isLoading() const { return engine_ && engine_->isLoading(); }
std::string WebView::currentURL() const { return engine_ ? engine_->url() : std::string(); }
std::string WebView::title() const { return engine_ ? engine_->title() : std::string(); }

std::vector<std::string> WebView::history() const {
  int current = 0;
  // The engine also gives the index of the current entry, which is dropped here.
  return engine_ ? engine_->history(&current) : std::vector<std::string>();
}

std::string WebView::evaluateScript(const std::string& script) {
  // Scripts are recorded in call order, even when there is no engine to run them. A script that
  // fails gives an empty result.
  scripts_.push_back(script);
  std::string result;
  if (engine_) engine_->evaluate(script, result);
  return result;
}

std::string WebView::loadedHTML() {
  std::string html;
  // Goes straight to the engine, so this query is not recorded in scripts_. The script gives an
  // empty string for a page with no root element.
  if (engine_) engine_->evaluate("document.documentElement ? document.documentElement.outerHTML : ''", html);
  return html;
}

namespace {

// A script string literal of `text`.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  // Bytes are read unsigned, so those of multi-byte UTF-8 characters are 0x80 or more and pass
  // through unchanged. Quotes and backslashes get a backslash and control bytes become hex
  // escapes: a newline turns into \x0a.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

void WebView::navigate(const std::string& url, WebNavigationType type) {
  if (!engine_) return failWithoutEngine(net::Request(url), type);
  // Activated in the page as a player's tap would, so the engine names the navigation.
  std::string script;
  if (type == WebNavigationType::FormSubmitted) {
    script = "(function(){var f=document.createElement('form');f.method='get';f.action=" + quoted(url) +
             ";(document.body||document.documentElement).appendChild(f);f.submit();})()";
  } else if (type == WebNavigationType::LinkClicked) {
    script = "(function(){var a=document.createElement('a');a.href=" + quoted(url) +
             ";(document.body||document.documentElement).appendChild(a);a.click();a.remove();})()";
  } else {
    // Other types are loaded directly by the engine, leaving request_ and the time-out timer as
    // they were.
    engine_->loadRequest(net::Request(url));
    return;
  }
  std::string ignored;
  engine_->evaluate(script, ignored);
}

bool WebView::engineShouldStart(const net::Request& request, WebNavigationType type) {
  Ref<View> keep(this);
  WebViewDelegate* d = delegate();
  // With no delegate every navigation is allowed.
  return !d || d->webViewShouldStartLoad(this, request, type);
}

void WebView::engineDidStart() {
  Ref<View> keep(this);
  if (WebViewDelegate* d = delegate()) d->webViewDidStartLoad(this);
}

void WebView::engineDidFinish() {
  // The timer is ended before the delegate is called: the delegate may start another load, whose
  // new timer must not be cancelled here.
  if (timeout_) RunLoop::main().cancel(timeout_);
  timeout_ = 0;
  Ref<View> keep(this);
  content_->setNeedsDisplay();
  if (WebViewDelegate* d = delegate()) d->webViewDidFinishLoad(this);
}

void WebView::engineDidFail(const Ref<Error>& error) {
  if (timeout_) RunLoop::main().cancel(timeout_);
  timeout_ = 0;
  Ref<Error> e = error;
  // The error that followed from stopping the engine is replaced by a time-out error naming the
  // requested address. The flag is then cleared before the delegate runs, so a later failure keeps
  // its own error.
  if (timedOut_) e = withFailingUrl(net::kTimedOut, request_.url, "The request timed out.");
  timedOut_ = false;
  Ref<View> keep(this);
  if (WebViewDelegate* d = delegate()) d->webViewDidFailLoad(this, e);
}

void WebView::engineDamaged() { content_->setNeedsDisplay(); }

}  // namespace os::ui

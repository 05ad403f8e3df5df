#include "os/ui/WebView.h"

#include <algorithm>

#include "os/foundation/RunLoop.h"
#include "os/net/UrlLoader.h"
#include "os/ui/Canvas.h"

namespace os::ui {

namespace {

// The page's content: it answers to the web-content kind (taps on it are the page's) and shows
// the page's title and address.
class WebContentView final : public View {
 public:
  explicit WebContentView(const WebView* owner) : owner_(owner) { setBackgroundColor(Color::rgba(1, 1, 1)); }
  ViewKind kind() const override { return ViewKind::WebContent; }
  void drawRect(Canvas& canvas, const Rect&) override {
    const Rect b = bounds();
    canvas.drawText(owner_->title(), Rect(8, 8, b.size.width - 16, 24), Font::boldSystem(17), Color::rgba(0, 0, 0),
                    TextAlignment::Left, 1);
    canvas.drawText(owner_->currentURL(), Rect(8, 34, b.size.width - 16, 18), Font::system(12),
                    Color::rgba(0.4, 0.4, 0.4), TextAlignment::Left, 1);
  }

 private:
  const WebView* owner_;  // its superview's owner: outlives it
};

std::string titleOf(const std::string& html) {
  std::string lower = html;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::size_t open = lower.find("<title");
  if (open == std::string::npos) return {};
  open = lower.find('>', open);
  std::size_t close = lower.find("</title>", open == std::string::npos ? 0 : open);
  if (open == std::string::npos || close == std::string::npos) return {};
  return html.substr(open + 1, close - open - 1);
}

Ref<Error> interrupted(const std::string& url) {
  auto info = Dictionary::make();
  info->set(net::kFailingUrlKey, String::make(url));
  return Error::make(kWebKitErrorDomain, kWebKitErrorFrameLoadInterrupted, "Frame load interrupted", info);
}

}  // namespace

WebView::WebView(const Rect& frame) : View(frame) {
  scroll_ = ScrollView::make(bounds());
  content_ = os::make<WebContentView>(this);
  content_->setFrame(bounds());
  scroll_->addSubview(content_);
  addSubview(scroll_);
}

WebView::~WebView() {
  if (transfer_) transfer_->cancel();
}

void WebView::layoutSubviews() {
  scroll_->setFrame(bounds());
  content_->setFrame(Rect(0, 0, bounds().size.width, std::max(bounds().size.height, scroll_->contentSize().height)));
}

void WebView::loadRequest(net::Request request) { start(std::move(request), WebNavigationType::Other, Step::New); }

void WebView::navigate(const std::string& url, WebNavigationType type) { start(net::Request(url), type, Step::New); }

void WebView::reload() {
  if (url_.empty()) return;
  net::Request again = request_;
  again.url = url_;
  start(std::move(again), WebNavigationType::Reload, Step::Reload);
}

void WebView::goBack() {
  if (canGoBack()) start(net::Request(history_[static_cast<std::size_t>(index_ - 1)]), WebNavigationType::BackForward, Step::Back);
}

void WebView::goForward() {
  if (canGoForward())
    start(net::Request(history_[static_cast<std::size_t>(index_ + 1)]), WebNavigationType::BackForward, Step::Forward);
}

void WebView::stopLoading() {
  if (transfer_) transfer_->cancel();
  transfer_.reset();
  pendingHTML_ = false;
}

std::string WebView::evaluateScript(const std::string& script) {
  scripts_.push_back(script);
  return {};
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  net::Request request(baseURL.empty() ? "about:blank" : baseURL);
  Ref<View> keep(this);
  if (WebViewDelegate* d = delegate(); d && !d->webViewShouldStartLoad(this, request, WebNavigationType::Other)) return;
  stopLoading();
  request_ = request;
  url_ = request.url;
  step_ = Step::New;
  pendingHTML_ = true;
  if (WebViewDelegate* d = delegate()) d->webViewDidStartLoad(this);
  Weak<View> self(this);
  RunLoop::main().after(0, [self, html] {
    Ref<View> v = self.lock();
    auto* web = static_cast<WebView*>(v.get());
    if (!web || !web->pendingHTML_) return;
    web->pendingHTML_ = false;
    web->body_ = html;
    web->finished(web->url_);
  });
}

void WebView::start(net::Request request, WebNavigationType type, Step step) {
  Ref<View> keep(this);
  if (WebViewDelegate* d = delegate(); d && !d->webViewShouldStartLoad(this, request, type)) return;
  stopLoading();
  request.followRedirects = false;
  request_ = request;
  url_ = request.url;
  step_ = step;
  body_.clear();
  refusedHop_.clear();
  if (WebViewDelegate* d = delegate()) d->webViewDidStartLoad(this);
  Weak<View> self(this);
  auto with = [self](auto&& f) {
    Ref<View> v = self.lock();
    if (v) f(*static_cast<WebView*>(v.get()));
  };
  net::TransferEvents events;
  events.data = [with](std::string_view chunk) { with([&](WebView& w) { w.body_.append(chunk); }); };
  events.redirect = [with](const net::Request& next, const net::Response&) {
    bool go = false;
    with([&](WebView& w) {
      // Every hop is offered before it is requested.
      WebViewDelegate* d = w.delegate();
      go = !d || d->webViewShouldStartLoad(&w, next, WebNavigationType::Other);
      if (go)
        w.url_ = next.url;
      else
        w.refusedHop_ = next.url;
    });
    return go;
  };
  events.finish = [with](void) {
    with([](WebView& w) {
      w.transfer_.reset();
      if (!w.refusedHop_.empty())
        w.failed(interrupted(w.refusedHop_));
      else
        w.finished(w.url_);
    });
  };
  events.fail = [with](const Ref<Error>& error) {
    with([&](WebView& w) {
      w.transfer_.reset();
      w.failed(error);
    });
  };
  transfer_ = net::UrlLoader::shared().start(std::move(request), std::move(events));
}

void WebView::finished(const std::string& url) {
  html_ = std::move(body_);
  body_.clear();
  title_ = titleOf(html_);
  url_ = url;
  switch (step_) {
    case Step::New:
      history_.resize(static_cast<std::size_t>(index_ + 1));
      history_.push_back(url);
      index_ = static_cast<int>(history_.size()) - 1;
      break;
    case Step::Back: --index_; break;
    case Step::Forward: ++index_; break;
    case Step::Reload: break;
  }
  setNeedsDisplay();
  content_->setNeedsDisplay();
  Ref<View> keep(this);
  if (WebViewDelegate* d = delegate()) d->webViewDidFinishLoad(this);
}

void WebView::failed(const Ref<Error>& error) {
  body_.clear();
  Ref<View> keep(this);
  if (WebViewDelegate* d = delegate()) d->webViewDidFailLoad(this, error);
}

}  // namespace os::ui

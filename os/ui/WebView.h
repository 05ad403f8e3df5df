#pragma once
// A web view at recording depth: pages are loaded through the URL loader without following
// redirects, so the delegate is offered every hop before it is requested (a refused first request
// loads nothing; a refused later hop ends the load with did-fail naming that hop); a loaded page
// is kept as text, never rendered: the view shows the page's title and address. Back and forward
// move through the pages loaded; scripts given to evaluateScript are recorded and answer "".
// Its content view answers to the web-content kind. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "os/net/Request.h"
#include "os/ui/ScrollView.h"
#include "os/ui/WeakPointer.h"

namespace os::net {
class Transfer;
}

namespace os::ui {

// The phone's numbers.
enum class WebNavigationType { LinkClicked = 0, FormSubmitted = 1, BackForward = 2, Reload = 3, FormResubmitted = 4, Other = 5 };

// The error of a load a refused hop ended.
inline constexpr const char* kWebKitErrorDomain = "WebKitErrorDomain";
inline constexpr std::int64_t kWebKitErrorFrameLoadInterrupted = 102;

class WebView;

class WebViewDelegate {
 public:
  virtual ~WebViewDelegate() = default;
  virtual bool webViewShouldStartLoad(WebView*, const net::Request&, WebNavigationType) { return true; }
  virtual void webViewDidStartLoad(WebView*) {}
  virtual void webViewDidFinishLoad(WebView*) {}
  virtual void webViewDidFailLoad(WebView*, const Ref<Error>&) {}
};

class WebView : public View {
 public:
  static Ref<WebView> make(const Rect& frame = Rect()) { return os::make<WebView>(frame); }
  explicit WebView(const Rect& frame = Rect());

  WebViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }

  void loadRequest(net::Request request);
  // The page from text; without a base address it is offered to the delegate as "about:blank".
  void loadHTMLString(const std::string& html, const std::string& baseURL = "");
  void reload();
  void stopLoading();
  bool canGoBack() const { return index_ > 0; }
  bool canGoForward() const { return index_ + 1 < static_cast<int>(history_.size()); }
  void goBack();
  void goForward();
  bool isLoading() const { return transfer_ != nullptr || pendingHTML_; }
  // The address of the page shown (or being loaded).
  const std::string& currentURL() const { return url_; }
  const net::Request& request() const { return request_; }
  bool scalesPageToFit() const { return scalesPageToFit_; }
  void setScalesPageToFit(bool on) { scalesPageToFit_ = on; }
  ScrollView* scrollView() const { return scroll_.get(); }

  // Recorded; answers "" (no page scripts run at this depth).
  std::string evaluateScript(const std::string& script);

  // What tests read: the page's text, the scripts given, the addresses of the pages in history.
  const std::string& loadedHTML() const { return html_; }
  const std::string& title() const { return title_; }
  const std::vector<std::string>& evaluatedScripts() const { return scripts_; }
  const std::vector<std::string>& history() const { return history_; }
  // A tap on a link to `url` (or a form sent there): offered to the delegate, then loaded.
  void navigate(const std::string& url, WebNavigationType type = WebNavigationType::LinkClicked);

  void layoutSubviews() override;
  std::string shownText() const override { return title_.empty() ? url_ : title_; }

 protected:
  ~WebView() override;

 private:
  enum class Step { New, Reload, Back, Forward };
  void start(net::Request request, WebNavigationType type, Step step);
  void finished(const std::string& url);
  void failed(const Ref<Error>& error);

  WeakPointer<WebViewDelegate> delegate_;
  Ref<ScrollView> scroll_;
  Ref<View> content_;
  net::Request request_;
  std::string url_, html_, title_, body_;
  std::vector<std::string> scripts_, history_;
  int index_ = -1;
  Step step_ = Step::New;
  std::string refusedHop_;
  std::shared_ptr<net::Transfer> transfer_;
  bool pendingHTML_ = false;
  bool scalesPageToFit_ = false;
};

}  // namespace os::ui

#pragma once
// A web view: a page shown by the browser engine (os/web), drawn into the view tree like any view.
// Every navigation of the page's main frame, redirect hops included, is offered to the delegate
// before it is requested (a refused first request loads nothing; a refused later hop ends the
// load with did-fail naming that hop); did-start, did-finish and did-fail come once per load.
// Scripts run in the page and answer synchronously. Touches on the page are the page's pointer
// events and the keyboard's text goes to its focused element. Without an engine (no display) a
// load ends with did-fail. Its content view answers to the web-content kind. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "os/net/Request.h"
#include "os/ui/ScrollView.h"
#include "os/ui/WeakPointer.h"
#include "os/ui/WebEngine.h"

namespace os::net {
class CookieJar;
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

class WebView : public View, private WebEngineClient {
 public:
  static Ref<WebView> make(const Rect& frame = Rect()) { return os::make<WebView>(frame); }
  explicit WebView(const Rect& frame = Rect());

  WebViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }

  // The request's URL, headers and time-out (a load still going after it fails with the
  // time-out error).
  void loadRequest(net::Request request);
  // The page from text; without a base address it is offered to the delegate as "about:blank".
  void loadHTMLString(const std::string& html, const std::string& baseURL = "");
  void reload();
  // A load under way ends with did-fail (cancelled).
  void stopLoading();
  bool canGoBack() const;
  bool canGoForward() const;
  void goBack();
  void goForward();
  bool isLoading() const;
  // The address of the page shown (or being loaded).
  std::string currentURL() const;
  const net::Request& request() const { return request_; }
  bool scalesPageToFit() const { return scalesPageToFit_; }
  void setScalesPageToFit(bool on);
  ScrollView* scrollView() const { return scroll_.get(); }
  // The jar the page's cookies live in: null is the shared jar of URL loading.
  net::CookieJar* cookieJar() const { return jar_; }
  void setCookieJar(net::CookieJar* jar);

  // Runs in the page and returns the result as text ("" for undefined and null); a script error
  // or one that does not answer within the setting "web.scriptTimeout" (5 s) gives "" and one
  // log line.
  std::string evaluateScript(const std::string& script);

  // What tests read: the document's HTML, the page's title, the scripts run, the addresses of
  // the back/forward list.
  std::string loadedHTML();
  std::string title() const;
  const std::vector<std::string>& evaluatedScripts() const { return scripts_; }
  std::vector<std::string> history() const;
  // A tap on a link to `url` (or a form sent there): offered to the delegate, then loaded.
  void navigate(const std::string& url, WebNavigationType type = WebNavigationType::LinkClicked);

  // The engine, for the page's content view (null without one).
  WebEngine* engine() const { return engine_.get(); }

  void layoutSubviews() override;
  std::string shownText() const override;

 protected:
  ~WebView() override;

 private:
  bool engineShouldStart(const net::Request& request, WebNavigationType type) override;
  void engineDidStart() override;
  void engineDidFinish() override;
  void engineDidFail(const Ref<Error>& error) override;
  void engineDamaged() override;
  // Without an engine: the load is offered, started and failed.
  void failWithoutEngine(const net::Request& request, WebNavigationType type);

  WeakPointer<WebViewDelegate> delegate_;
  Ref<ScrollView> scroll_;
  Ref<View> content_;
  std::unique_ptr<WebEngine> engine_;
  net::Request request_;
  std::vector<std::string> scripts_;
  net::CookieJar* jar_ = nullptr;
  TimerId timeout_ = 0;
  bool timedOut_ = false;
  bool scalesPageToFit_ = false;
};

}  // namespace os::ui

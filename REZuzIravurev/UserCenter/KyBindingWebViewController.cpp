/*
 * Runs an account-binding sign-in in a web view and reads its outcome from the address the server
 * redirects to. The first load and the refresh button both go through loadContent, which loads an
 * address built for type_main_. Navigations then pass webViewShouldStartLoad, which hands a
 * landing address to readLanding. That either closes the page after a delay or loads the sign-in
 * page again.
 */
#include "REZuzIravurev/UserCenter/KyBindingWebViewController.h"

#include "REZuzIravurev/Core/KYReplyVerdict.h"
#include "REZuzIravurev/Core/KYRequest.h"
#include "REZuzIravurev/UserCenter/KYBindingThirdViewController.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "os/values/NumericReading.h"

using os::Ref;

namespace {

constexpr double kBindingCloseSeconds = 2;

std::string bindingSetting(const char* key) { return os::Settings::instance().getString(key); }

}  // namespace

KyBindingWebViewController::KyBindingWebViewController(int type)
    : type_main_(type), string_name_(type == 0 ? "QQ" : "新浪微博") {}

// Each base setting is joined directly to its path, so it must end with its own slash. The
// type_main_ == 0 test matches the constructor's, which keeps string_name_ and the address on the
// same service.
std::string KyBindingWebViewController::filledAddress() const {
  if (type_main_ == 0)
    return bindingSetting("platform.qqOAuth") + "oauth/show?which=Login&response_type=code&client_id=" +
           bindingSetting("platform.qqAppId") + "&redirect_uri=" + handOverRedirect("qqLogin?", "BIND") +
           "&scope=get_user_info,list_album,upload_pic,add_weibo,add_t,add_pic_t,add_share&display=mobile";
  return bindingSetting("platform.weiboOAuth") + "oauth2/authorize?client_id=" + bindingSetting("platform.weiboAppId") +
         "&forcelogin=true&display=mobile&response_type=code&redirect_uri=" +
         handOverRedirect("weiboLogin?location=", "BIND");
}

void KyBindingWebViewController::viewDidLoad() {
  KYOAuthPageController::viewDidLoad();
  loadContent();
}

void KyBindingWebViewController::loadContent() {
  // Without a network the load is skipped silently; the refresh button comes back here to try
  // again.
  if (KYUtil::currentNetworkStatus() == os::net::Reachability::Status::NotReachable) return;
  loadFilledAddress();
}

void KyBindingWebViewController::loadFilledAddress() {
  if (KYThirdPartyLoginView* page = thirdPartyLoginView()) page->webView()->loadRequest(os::net::Request(filledAddress()));
}

void KyBindingWebViewController::back() {
  // The strong reference keeps the page alive until the posted dismissal has run.
  Ref<KyBindingWebViewController> self(this);
  os::RunLoop::main().post([self] { self->dismissViewController(true); });
}

void KyBindingWebViewController::backLater() {
  // Weak, unlike in back(): the wait does not keep a page alive that was closed and released
  // meanwhile.
  os::Weak<os::Object> self(this);
  os::RunLoop::main().after(kBindingCloseSeconds, [self] {
    Ref<os::Object> alive = self.lock();
    if (auto* page = static_cast<KyBindingWebViewController*>(alive.get())) page->back();
  });
}

bool KyBindingWebViewController::webViewShouldStartLoad(os::ui::WebView*, const os::net::Request& request,
                                                        os::ui::WebNavigationType) {
  // Only the account server's own landing address ends the flow; the landing page itself is
  // never loaded.
  if (!isLandingAddress(request.url)) return true;
  readLanding(request.url);
  return false;
}

void KyBindingWebViewController::readLanding(const std::string& url) {
  // The landing's "error" is its verdict: only a decimal 0 says the account was bound.
  const std::optional<std::string> error = KYRequest::getParamValueFromUrl(url, "error");
  if (error && KYReplyVerdict::isSuccess(KYReplyVerdict::ofCode(os::String::make(*error).get()))) {
    // Posted before the 2 s wait, so observers hear of the binding even if the user closes the
    // page first.
    os::NotificationCenter::defaultCenter().post(KYUserBindingThirdPartySuccessNotice);
    showError(std::string("绑定成功"));
    backLater();
    return;
  }
  // The sign-in page again, once the refused navigation has ended.
  thirdPartyLoginView()->webView()->stopLoading();
  os::Weak<os::Object> self(this);
  os::RunLoop::main().post([self] {
    Ref<os::Object> alive = self.lock();
    if (auto* page = static_cast<KyBindingWebViewController*>(alive.get())) page->loadFilledAddress();
  });
  const std::optional<std::string> msg = KYRequest::getParamValueFromUrl(url, "msg");
  if (msg && !msg->empty()) {
    showError(msg);
    // With a message, only error "1" closes the page: error=1&msg=x shows x and closes after 2 s,
    // while error=5&msg=x shows x and leaves the sign-in page up for another try. Without a
    // message, the generic failure text is shown and the page closes.
    if (error && *error == "1") backLater();
    return;
  }
  showError(std::string("绑定失败"));
  backLater();
}

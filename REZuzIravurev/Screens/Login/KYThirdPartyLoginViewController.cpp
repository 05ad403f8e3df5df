/*
 * The page opens the sign-in address of its type, and every navigation in the web view then passes
 * webViewShouldStartLoad. Ordinary pages load; the landing address is stopped and its query
 * becomes a reply dictionary for the login manager. The manager answers through the registered
 * name "close", which closes this page and its container.
 */
#include "REZuzIravurev/Screens/Login/KYThirdPartyLoginViewController.h"

#include "REZuzIravurev/Core/KYRequest.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Login/KYLoginManager.h"
#include "REZuzIravurev/Screens/Login/KYLoginExtViewController.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "os/runtime/Runtime.h"
#include "os/ui/Application.h"

using os::Ref;

namespace {

std::string oauthSetting(const char* key) { return os::Settings::instance().getString(key); }

}  // namespace

void KYThirdPartyLoginViewController::registerRuntimeClass() {
  static os::Registration registration =
      os::runtime::ClassBuilder<KYThirdPartyLoginViewController>("KYThirdPartyLoginViewController")
          .method("close", &KYThirdPartyLoginViewController::closePages)
          .registerClass();
}

KYThirdPartyLoginViewController::KYThirdPartyLoginViewController(int type) : type_(type) { registerRuntimeClass(); }

// The parts are joined without a separator, so the account server's address and the two OAuth
// settings must end in a slash. Types other than 3 name the account server as redirect address,
// with the app id in its query; type 3 opens the account server's own page directly.
std::string KYThirdPartyLoginViewController::startAddress() const {
  const std::string base = KYLoginManager::accountServer();
  const std::string appId = std::to_string(ReZuzIravurev::defaultPlatform().appId());
  if (type_ == 2)
    return oauthSetting("platform.weiboOAuth") + "oauth2/authorize?client_id=" + oauthSetting("platform.weiboAppId") +
           "&display=mobile&response_type=code&redirect_uri=" + base + "weiboLogin?location=QSDK:APPID:" + appId;
  if (type_ == 3) return base + "moauth?appId=" + appId;
  return oauthSetting("platform.qqOAuth") + "oauth/show?which=Login&display=mobile&response_type=code&client_id=" +
         oauthSetting("platform.qqAppId") + "&redirect_uri=" + base + "qqLogin?QSDK:APPID:" + appId +
         "&scope=get_user_info,list_album,upload_pic,add_weibo,add_t,add_pic_t";
}

Ref<os::Dictionary> KYThirdPartyLoginViewController::replyFromLanding(const std::string& url) {
  auto value = [&](const char* name) { return KYRequest::getParamValueFromUrl(url, name); };
  Ref<os::Dictionary> reply = os::Dictionary::make();
  // With an error in the query the reply holds only "code"; token, user and names are not read.
  if (std::optional<std::string> error = value("error")) {
    reply->setText("code", *error);
    return reply;
  }
  const std::optional<std::string> flag = value("flag");
  if (std::optional<std::string> token = value("token")) reply->setText("access_token", *token);
  if (std::optional<std::string> userId = value("userId")) reply->setText("user_id", *userId);
  reply->setText("user_account", value("username").value_or("游客"));
  reply->setText("user_name", value("nickname").value_or("游客"));
  // A flag of -1 marks a temporary account: source is -1 and temp_account "1". A flag of 3 gives
  // source 3 and "0"; with no flag, source is left out and temp_account is "0".
  const std::int64_t source = flag ? os::integerValue(os::String::make(*flag).get()) : 0;
  if (flag) reply->set("source", os::Number::integer(source));
  reply->setText("temp_account", flag && source == -1 ? "1" : "0");
  return reply;
}

void KYThirdPartyLoginViewController::viewDidLoad() {
  KYOAuthPageController::viewDidLoad();
  loadContent();
  // Systems before 5.0 do not tell a presented page that it appeared.
  if (!KYUIKitHelper::isIOS5Later()) viewDidAppear(false);
}

void KYThirdPartyLoginViewController::viewDidAppear(bool animated) {
  KYOAuthPageController::viewDidAppear(animated);
  KYShowExpiredLoginHint(view());
}

// Refreshing comes here too, so it goes back to the start address and not to the page the player
// had reached.
void KYThirdPartyLoginViewController::loadContent() {
  if (KYUtil::currentNetworkStatus() == os::net::Reachability::Status::NotReachable) return;
  os::net::Request request(startAddress());
  // A cached copy is used whatever its age, and the network is asked only when there is none.
  request.cachePolicy = os::net::CachePolicy::ReturnCacheElseLoad;
  request.timeout = 5;
  thirdPartyLoginView()->webView()->loadRequest(std::move(request));
}

bool KYThirdPartyLoginViewController::webViewShouldStartLoad(os::ui::WebView*, const os::net::Request& request,
                                                             os::ui::WebNavigationType) {
  // Recorded before the test, so loadingUrl() can also return the landing address.
  loadingUrl_ = request.url;
  if (!isLandingAddress(request.url)) return true;
  KYLoginManager::instance().handleResult(replyFromLanding(request.url), this, "close");
  return false;
}

void KYThirdPartyLoginViewController::thirdPartyLoginDidCancel(KYThirdPartyLoginView*) { dismissViewController(true); }

// The closing waits for a later turn of the main loop, so nothing is torn down inside the login
// manager's call. The captured reference keeps the controller alive until then.
void KYThirdPartyLoginViewController::closePages() {
  Ref<KYThirdPartyLoginViewController> self(this);
  os::RunLoop::main().post([self] {
    self->thirdPartyLoginDidCancel(self->thirdPartyLoginView());
    self->close();
  });
}

/*
 * Runs the upgrade through an outside sign-in page. loadView prepares the web view, loadContent
 * opens the address for the page's type, and webViewShouldStartLoad watches each navigation until
 * the account server's landing address turns up. readLanding turns that address into a plain
 * result without touching the page, and landed acts on it: a refusal leaves the session as it was,
 * a success updates it and queues the dismissal. Work that closes the page goes through later(),
 * which does nothing once the page is gone.
 */
#include "REZuzIravurev/UserCenter/KYPerfectThirdPartyViewController.h"

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Core/KYReplyVerdict.h"
#include "REZuzIravurev/Core/KYRequest.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Forum/KYForumLoginAttempt.h"
#include "REZuzIravurev/Login/KYLoginManager.h"
#include "REZuzIravurev/Screens/KYCodeFlow.h"
#include "REZuzIravurev/Screens/KYOAuthPageController.h"
#include "REZuzIravurev/Screens/Login/KYThirdPartyLoginViewController.h"
#include "os/foundation/Settings.h"
#include "os/text/PercentEncoding.h"
#include "os/ui/Animation.h"
#include "os/values/ValueConversion.h"

using os::Ref;

namespace {

constexpr double kPerfectCloseDelay = 2;

std::string perfectOAuthSetting(const char* key) { return os::Settings::instance().getString(key); }

}  // namespace

KYPerfectThirdPartyViewController::KYPerfectThirdPartyViewController(int type)
    // The sign-in pages' cookies live in this page's own jar, which takes every cookie; the
    // process's shared jar keeps its policy.
    : type_(type), jar_(std::make_unique<os::net::CookieJar>(os::net::CookieJar::Policy::Always)) {}

KYPerfectThirdPartyViewController::~KYPerfectThirdPartyViewController() {
  if (thirdPartyLoginView_) {
    thirdPartyLoginView_->setDelegate(nullptr);
    // The web view has a bare pointer to the jar. jar_ is declared after the view and is therefore
    // destroyed before it, so the pointer must be cleared here first.
    thirdPartyLoginView_->webView()->setCookieJar(nullptr);
  }
}

std::string KYPerfectThirdPartyViewController::startAddressFor(int type) {
  using os::text::percentEncodeValue;
  // The configured base is joined directly to "oauth2/...", so it has to end with a slash; the
  // same holds for the two addresses below.
  if (type == 2)
    return perfectOAuthSetting("platform.weiboOAuth") + "oauth2/authorize?client_id=" +
           percentEncodeValue(perfectOAuthSetting("platform.weiboAppId")) +
           "&display=mobile&response_type=code&redirect_uri=" +
           KYOAuthPageController::handOverRedirect("weiboLogin?location=", "COMPLETE");
  if (type == 1)
    return perfectOAuthSetting("platform.qqOAuth") +
           "oauth/show?which=Login&display=mobile&response_type=code&client_id=" +
           percentEncodeValue(perfectOAuthSetting("platform.qqAppId")) +
           "&redirect_uri=" + KYOAuthPageController::handOverRedirect("qqLogin?", "COMPLETE") +
           "&scope=get_user_info,list_album,upload_pic,add_weibo,add_t,add_pic_t,add_share";
  // Reached for any type but 1 and 2. The values are encoded because an "&" or "=" inside the
  // token would otherwise split the query; a missing id or token is sent as an empty value.
  return KYLoginManager::accountServer() + "moauth?userId=" + percentEncodeValue(ReZuzIravurev::loginUin().value_or("")) +
         "&appId=" + std::to_string(ReZuzIravurev::defaultPlatform().appId()) +
         "&token=" + percentEncodeValue(ReZuzIravurev::sessionId().value_or(""));
}

void KYPerfectThirdPartyViewController::loadView() {
  thirdPartyLoginView_ = KYThirdPartyLoginView::kyThirdPartyLoginView();
  thirdPartyLoginView_->setDelegate(this);
  // Must precede the first request, which viewDidLoad sends through loadContent, so that the
  // sign-in's cookies go to this jar from the start.
  thirdPartyLoginView_->webView()->setCookieJar(jar_.get());
  setView(thirdPartyLoginView_);
}

void KYPerfectThirdPartyViewController::viewDidLoad() {
  KYPerfectBasicViewController::viewDidLoad();
  loadContent();
}

void KYPerfectThirdPartyViewController::willRotateToInterfaceOrientation(int orientation, double duration) {
  KYPerfectBasicViewController::willRotateToInterfaceOrientation(orientation, duration);
  if (!thirdPartyLoginView_) return;
  // The animation block holds the view by its own reference and doesn't capture the page.
  Ref<KYThirdPartyLoginView> page = thirdPartyLoginView_;
  os::ui::animate(duration, [page, orientation] { page->layoutWithInterfaceOrientation(orientation); });
}

// Serves both the first load and the refresh button. The address is built anew on each call, from
// the current type and session.
void KYPerfectThirdPartyViewController::loadContent() {
  if (KYCodeFlow::offline() || !thirdPartyLoginView_) return;
  os::net::Request request(startAddress());
  // A cached copy is used whatever its age, and the network is asked when there is none.
  request.cachePolicy = os::net::CachePolicy::ReturnCacheElseLoad;
  request.timeout = 5;
  thirdPartyLoginView_->webView()->loadRequest(std::move(request));
}

bool KYPerfectThirdPartyViewController::webViewShouldStartLoad(os::ui::WebView*, const os::net::Request& request,
                                                               os::ui::WebNavigationType) {
  // Only the account server's own landing page (scheme, host, port and path) carries a result.
  if (!KYThirdPartyLoginViewController::isLandingAddress(request.url)) return true;
  landed(request.url);
  // Stops the web view from opening the landing page, since its address has already given the
  // result.
  return false;
}

KYPerfectThirdPartyViewController::Landing KYPerfectThirdPartyViewController::readLanding(const std::string& url,
                                                                                         int type) {
  auto value = [&](const char* name) { return KYRequest::getParamValueFromUrl(url, name); };
  Landing landing;
  // The landing's "error" is its verdict: decimal text, anything else confirms nothing.
  const std::optional<std::string> error = value("error");
  const KYReplyVerdict::Verdict code = error ? KYReplyVerdict::ofCode(os::String::make(*error).get()) : std::nullopt;
  // A missing or unreadable "error" leaves the verdict empty, which equals neither number, so such
  // a landing counts as a refusal.
  if (code != 0 && code != 10010) {
    const std::optional<std::string> msg = value("msg");
    landing.message = msg && !msg->empty() ? *msg : std::string("绑定失败");
    return landing;
  }
  landing.success = true;
  landing.type = type;
  if (code == 10010) {
    const std::optional<std::string> flag = value("flag");
    const long long kind = flag ? os::integerValue(os::String::make(*flag).get()) : 0;
    // The range is tested on the wide value before the cast: a flag of 2 gives 2 and a flag of 7
    // gives 0, and 4294967297 also gives 0 where narrowing it first would have made it 1.
    landing.type = kind >= 1 && kind <= 3 ? static_cast<int>(kind) : 0;
  }
  std::optional<std::string> nickname = value("nickname");
  landing.nickname = nickname && !nickname->empty() ? *nickname : ReZuzIravurev::userName().value_or("");
  return landing;
}

void KYPerfectThirdPartyViewController::landed(const std::string& url) {
  const Landing landing = readLanding(url, type_);
  // Returns before type_ or the session is touched, so the next attempt starts from the same
  // state.
  if (!landing.success) {
    if (thirdPartyLoginView_) thirdPartyLoginView_->webView()->reload();
    return showError(landing.message);
  }
  // Must come before updateInfo, which passes type_ on as the login type.
  type_ = landing.type;
  updateInfo(landing.nickname);
  KYForumLoginAttempt::requestForCookie();
  showError(std::string("完善成功，您以后可以用此第三方账号登录"));
  later(this, [](KYPerfectThirdPartyViewController& page) { page.thirdPartyLoginDidCancel(page.thirdPartyLoginView()); },
        kPerfectCloseDelay);
}

void KYPerfectThirdPartyViewController::updateInfo(const std::string& nickname) {
  // No user name is given, so completeSession leaves the stored one alone.
  completeSession(type_, std::nullopt, nickname);
}

// The view argument is unused. The dismissal is queued instead of done here, so the page isn't
// taken down in the middle of the callback that asked for it.
void KYPerfectThirdPartyViewController::thirdPartyLoginDidCancel(KYThirdPartyLoginView*) {
  later(this, [](KYPerfectThirdPartyViewController& page) { page.dismissViewController(true); });
}

void KYPerfectThirdPartyViewController::closePages() {
  later(this, [](KYPerfectThirdPartyViewController& page) {
    page.thirdPartyLoginDidCancel(page.thirdPartyLoginView());
    page.close();
  });
}

/*
 * Hosts an outside platform's sign-in page with cookies kept in a jar of its own. loadView ties
 * the view to the controller and the jar by plain pointers, and the destructor unties them.
 * Derived pages use the static helpers to build the hand-over address and to recognise the landing
 * that ends the flow.
 */
#include "REZuzIravurev/Screens/KYOAuthPageController.h"

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Login/KYLoginManager.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/text/PercentEncoding.h"
#include "os/ui/Animation.h"

KYOAuthPageController::KYOAuthPageController()
    : jar_(std::make_unique<os::net::CookieJar>(os::net::CookieJar::Policy::Always)) {}

KYOAuthPageController::~KYOAuthPageController() {
  // The view is reference-counted and can outlive the controller, so it must not keep pointers to
  // this object or its jar. It is null if loadView never ran.
  if (thirdPartyLoginView_) {
    thirdPartyLoginView_->setDelegate(nullptr);
    thirdPartyLoginView_->webView()->setCookieJar(nullptr);
  }
}

bool KYOAuthPageController::isLandingAddress(const std::string& url) {
  return KYUtil::isAccountServerAddress(url, "m/home");
}

std::string KYOAuthPageController::handOverRedirect(const std::string& handler, const std::string& tag) {
  using os::text::percentEncodeValue;
  // A "&" in the token becomes "%26" here and "%2526" in the outer encoding, so decoding the query
  // value once still leaves it escaped.
  const std::string address = KYLoginManager::accountServer() + handler + tag + "," +
                              percentEncodeValue(ReZuzIravurev::loginUin().value_or("")) + "," +
                              std::to_string(ReZuzIravurev::defaultPlatform().appId()) + "," +
                              percentEncodeValue(ReZuzIravurev::sessionId().value_or(""));
  return percentEncodeValue(address);
}

void KYOAuthPageController::loadView() {
  thirdPartyLoginView_ = KYThirdPartyLoginView::kyThirdPartyLoginView();
  thirdPartyLoginView_->setDelegate(this);
  thirdPartyLoginView_->webView()->setCookieJar(jar_.get());
  setView(thirdPartyLoginView_);
}

void KYOAuthPageController::willRotateToInterfaceOrientation(int orientation, double duration) {
  KYBaseViewController::willRotateToInterfaceOrientation(orientation, duration);
  if (!thirdPartyLoginView_) return;
  os::Ref<KYThirdPartyLoginView> page = thirdPartyLoginView_;
  os::ui::animate(duration, [page, orientation] { page->layoutWithInterfaceOrientation(orientation); });
}

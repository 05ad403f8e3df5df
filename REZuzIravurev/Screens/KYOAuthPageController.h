#pragma once
// The base of the pages that show an outside platform's OAuth sign-in (login, binding): the
// web-page view as the controller's view with the controller as its delegate, a cookie jar of the
// page's own that takes every cookie (the process's shared jar keeps its policy), the view laid out
// along a rotation, and the recognition of the account server's landing address, whose query ends
// the flow. Main thread only.
#include <memory>
#include <string>

#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "REZuzIravurev/Screens/KYThirdPartyLoginView.h"
#include "os/net/CookieJar.h"

class KYOAuthPageController : public KYBaseViewController, public KYThirdPartyLoginViewDelegate {
 public:
  KYThirdPartyLoginView* thirdPartyLoginView() const { return thirdPartyLoginView_.get(); }
  os::net::CookieJar* cookieJar() const { return jar_.get(); }

  // Whether the address is the account server's landing "m/home": its parsed scheme, host, port
  // and path, never a text prefix.
  static bool isLandingAddress(const std::string& url);

  void loadView() override;
  void willRotateToInterfaceOrientation(int orientation, double duration) override;
  void webViewDidFailLoad(os::ui::WebView*, const os::Ref<os::Error>&) override {}

 protected:
  KYOAuthPageController();
  ~KYOAuthPageController() override;

 private:
  std::unique_ptr<os::net::CookieJar> jar_;
  os::Ref<KYThirdPartyLoginView> thirdPartyLoginView_;
};

#pragma once
// The base of the pages that show an outside platform's OAuth sign-in (login, binding): the
// web-page view as the controller's view with the controller as its delegate, a cookie jar of the
// page's own that takes every cookie (the process's shared jar keeps its policy), the view laid out
// along a rotation, the redirect address that hands the signed-in account over to the account
// server, and the recognition of the server's landing address, whose query ends the flow. Main
// thread only.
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
  // The redirect address of a hand-over of the signed-in account to the account server (binding,
  // completion): its `handler` with the query's start ("qqLogin?", "weiboLogin?location="), then
  // `tag` ("BIND", "COMPLETE"), the user id, the application id and the session token,
  // comma-separated and each percent-encoded; the whole address is percent-encoded once more to
  // stand as one query value, so a token holding "&", "#", "=" or "+" reaches the server intact.
  static std::string handOverRedirect(const std::string& handler, const std::string& tag);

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

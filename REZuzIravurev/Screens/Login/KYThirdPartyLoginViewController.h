#pragma once
// Logging in with an outside account (QQ, Sina Weibo or the maker's account) through its sign-in
// page in a web view with a cookie jar of its own: the start page of the type, the player's own
// navigation there, and the account server's landing address, whose query carries the login
// result for the login manager. Presented modally over the game. Main thread only.
#include <memory>
#include <string>

#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "REZuzIravurev/Screens/KYThirdPartyLoginView.h"
#include "os/net/CookieJar.h"

class KYThirdPartyLoginViewController : public KYBaseViewController, public KYThirdPartyLoginViewDelegate {
 public:
  explicit KYThirdPartyLoginViewController(int type);
  ~KYThirdPartyLoginViewController() override;

  int type() const { return type_; }
  const std::string& loadingUrl() const { return loadingUrl_; }
  KYThirdPartyLoginView* thirdPartyLoginView() const { return thirdPartyLoginView_.get(); }
  os::net::CookieJar* cookieJar() const { return jar_.get(); }

  // The start address of the type: QQ's page for every type but 2 and 3.
  std::string startAddress() const;
  // Whether the address is the account server's landing: its scheme, host, port and path.
  static bool isLandingAddress(const std::string& url);
  // The login reply the landing address's query stands for.
  static os::Ref<os::Dictionary> replyFromLanding(const std::string& url);

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void willRotateToInterfaceOrientation(int orientation, double duration) override;
  void loadContent();
  // The login manager's callback: this page, then the container, close.
  void closePages();

  bool webViewShouldStartLoad(os::ui::WebView* web, const os::net::Request& request,
                              os::ui::WebNavigationType type) override;
  void webViewDidFailLoad(os::ui::WebView*, const os::Ref<os::Error>&) override {}
  void thirdPartyLoginDidCancel(KYThirdPartyLoginView*) override;
  void thirdPartyLoginDidRefresh(KYThirdPartyLoginView*) override { loadContent(); }

  static void registerRuntimeClass();

 private:
  std::int32_t type_;
  std::string loadingUrl_;
  os::Ref<KYThirdPartyLoginView> thirdPartyLoginView_;
  std::unique_ptr<os::net::CookieJar> jar_;
};

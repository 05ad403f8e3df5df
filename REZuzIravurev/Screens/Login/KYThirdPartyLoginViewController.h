#pragma once
// Logging in with an outside account (QQ, Sina Weibo or the maker's account) through its sign-in
// page in a web view with a cookie jar of its own: the start page of the type, the player's own
// navigation there, and the account server's landing address, whose query carries the login
// result for the login manager. Presented modally over the game. Main thread only.
#include <string>

#include "REZuzIravurev/Screens/KYOAuthPageController.h"

class KYThirdPartyLoginViewController : public KYOAuthPageController {
 public:
  explicit KYThirdPartyLoginViewController(int type);

  int type() const { return type_; }
  const std::string& loadingUrl() const { return loadingUrl_; }

  // The start address of the type: QQ's page for every type but 2 and 3.
  std::string startAddress() const;
  // The login reply the landing address's query stands for.
  static os::Ref<os::Dictionary> replyFromLanding(const std::string& url);

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void loadContent();
  // The login manager's callback: this page, then the container, close.
  void closePages();

  bool webViewShouldStartLoad(os::ui::WebView* web, const os::net::Request& request,
                              os::ui::WebNavigationType type) override;
  void thirdPartyLoginDidCancel(KYThirdPartyLoginView*) override;
  void thirdPartyLoginDidRefresh(KYThirdPartyLoginView*) override { loadContent(); }

  static void registerRuntimeClass();

 private:
  std::int32_t type_;
  std::string loadingUrl_;
};

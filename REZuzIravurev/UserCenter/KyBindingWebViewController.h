#pragma once
// Binding the signed-in account to a QQ or a Sina Weibo account through the platform's OAuth
// sign-in page, shown in a web view with a cookie jar of its own, presented modally over the game.
// The account server ends the flow by redirecting to its landing page, whose query says whether
// the binding was made: success tells the bindings list and closes the page after 2 s; a refusal
// shows the server's message and offers the sign-in page again. Main thread only.
#include <string>

#include "REZuzIravurev/Screens/KYOAuthPageController.h"

class KyBindingWebViewController : public KYOAuthPageController {
 public:
  // 0 QQ, any other type Sina Weibo.
  explicit KyBindingWebViewController(int type);

  int type_main() const { return type_main_; }
  const std::string& name() const { return string_name_; }
  KYThirdPartyLoginView* thirdPartyBindingView() const { return thirdPartyLoginView(); }
  // The platform's OAuth address filled for the signed-in account.
  std::string filledAddress() const;

  void viewDidLoad() override;
  // Loads the OAuth page when there is a network.
  void loadContent();
  // Dismisses the page from the main queue.
  void back();

  bool webViewShouldStartLoad(os::ui::WebView* web, const os::net::Request& request,
                              os::ui::WebNavigationType type) override;
  void thirdPartyLoginDidCancel(KYThirdPartyLoginView*) override { back(); }
  void thirdPartyLoginDidRefresh(KYThirdPartyLoginView*) override { loadContent(); }

 private:
  // The landing's answer: success, or the message and the sign-in page again.
  void readLanding(const std::string& url);
  void loadFilledAddress();
  void backLater();

  int type_main_;
  std::string string_name_;
};

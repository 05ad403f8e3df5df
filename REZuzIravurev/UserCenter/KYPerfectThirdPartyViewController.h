#pragma once
// Turning a temporary account into a full one with an outside account (QQ, Sina Weibo or the
// maker's account): the outside party's sign-in page in a web view with a cookie jar of its own,
// which hands the temporary account's user id, application id and token on to the account
// server; the account server's landing address then carries the result in its query. A success
// switches the session to a full account of that kind and closes the page 2 seconds after its
// message; a refusal shows its message and loads the page again. Presented modally. Main thread
// only.
#include <memory>
#include <string>

#include "REZuzIravurev/Screens/KYThirdPartyLoginView.h"
#include "REZuzIravurev/UserCenter/KYPerfectBasicViewController.h"
#include "os/net/CookieJar.h"

class KYPerfectThirdPartyViewController : public KYPerfectBasicViewController, public KYThirdPartyLoginViewDelegate {
 public:
  // 1 QQ, 2 Weibo, any other the maker's account.
  explicit KYPerfectThirdPartyViewController(int type);
  ~KYPerfectThirdPartyViewController() override;

  int type() const { return type_; }
  KYThirdPartyLoginView* thirdPartyLoginView() const { return thirdPartyLoginView_.get(); }
  os::net::CookieJar* cookieJar() const { return jar_.get(); }

  // The sign-in page of the type, for the current session (the redirect address and its values
  // percent-encoded).
  std::string startAddress() const { return startAddressFor(type_); }
  static std::string startAddressFor(int type);

  // What the account server's landing address of a completion says: success for "error" 0 or
  // 10010; then the login type (with 10010 the "flag" 1, 2 or 3, any other flag 0; `type`
  // otherwise) and the nick name ("nickname", or the session's user name without one); else the
  // refusal's "msg", or "绑定失败" without one.
  struct Landing {
    bool success = false;
    int type = 0;
    std::string nickname;
    std::string message;
  };
  static Landing readLanding(const std::string& url, int type);

  void loadView() override;
  void viewDidLoad() override;
  void willRotateToInterfaceOrientation(int orientation, double duration) override;
  void loadContent();
  // The session becomes a full account of `type` with `nickname`; the user name stays.
  void updateInfo(const std::string& nickname);
  // This page, then the screen container, closed.
  void closePages();

  bool webViewShouldStartLoad(os::ui::WebView* web, const os::net::Request& request,
                              os::ui::WebNavigationType type) override;
  void webViewDidFailLoad(os::ui::WebView*, const os::Ref<os::Error>&) override {}
  void thirdPartyLoginDidCancel(KYThirdPartyLoginView*) override;
  void thirdPartyLoginDidRefresh(KYThirdPartyLoginView*) override { loadContent(); }

 private:
  // What a landing address says.
  void landed(const std::string& url);

  int type_;
  os::Ref<KYThirdPartyLoginView> thirdPartyLoginView_;
  std::unique_ptr<os::net::CookieJar> jar_;
};

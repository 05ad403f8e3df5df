#pragma once
// The kit's screens with its pages: the widgets' toasts and loading view, and the pages the SDK's
// non-screen code asks for through the seam (the post-login tips, the payment page). Made, it is
// the installed screens object; destroyed, it puts back the one it replaced. Main thread only.
#include "REZuzIravurev/UI/KYPlatformScreens.h"

class KYPlatformPages : public KYPlatformScreens {
 public:
  KYPlatformPages() = default;

  // Nothing while the facade's toasts are hidden; the temporary-account tip for `flag` after a
  // temporary-account login; else the welcome-back tip with the session's nick name.
  void KyShowUserPrompt(bool flag) override;
  // The login page in a new container without its dismiss button.
  void showLoginPage(const os::Ref<os::Array>& entries) override;
  // On the current container (none: nothing): the account login form with `userName`, or the
  // outside-account page of `type`.
  void showAccountLoginForm(const std::string& userName) override;
  void showOutsideLogin(int type) override;
  // A new payment page for the purchase, which the facade presents.
  os::Ref<os::ui::ViewController> paymentPage(const os::Ref<KyBuyInfo>& buyInfo) override;
};

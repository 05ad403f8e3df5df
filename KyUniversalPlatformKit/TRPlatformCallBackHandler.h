#pragma once
// The platform adapter's handler: turns the facade's login, leave and buy-result notifications
// into the kit's inner notifications, confirming each platform login with the kit server first.
// Main thread.
#include "KyUniversalPlatformKit/BasePlatformCallBackHandler.h"

namespace os {
struct Notification;
}

class TRPlatformCallBackHandler : public BasePlatformCallBackHandler {
 public:
  // Inner initialisation succeeded (object null).
  void initResultCallBackHandler();
  // kKyCPLoginNotification: a page the player closed (error_code -12), a failed platform login
  // (1001), or the kit server's confirmation of the platform's uid and token.
  void loginResultCallBackHandler(const os::Notification& notification);
  // kKyCPBuyResultNotification {result, error, buyInfo}: payment succeeded {0, "支付成功"} or
  // failed (2010 for error 10003, 2009 for -18004, 2014 otherwise), with buyInfo's order serial.
  void payResultCallBackHandler(const os::Notification& notification);
  // kKyCPLeavePlatformNotification: clears the kit user; posts the inner logout unless this leave
  // is the quiet logout after a refused login.
  void logoutResultCallBackHandler(const os::Notification& notification);
  // The facade's quiet logout (KyLogout: 0); its leave notification is not reported when the
  // logout happened (a facade that was not logged in posts none, so nothing waits for one).
  void logoutChannelPlatformForKYUPlatformLoginFailed() override;

  bool isLogoutOnly() const { return isLogoutOnly_; }

 private:
  bool isLogoutOnly_ = false;
};

#pragma once
// The platform adapter's handler: turns the facade's login, leave and buy-result notifications
// into the kit's inner notifications, confirming each platform login with the kit server first.
// Main thread.
#include <deque>
#include <string>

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
  // The result of a payment the kit opened counts only while the kit user and the platform
  // session it was opened in hold: after a logout or under another player it is dropped (and the
  // log says so).
  void payResultCallBackHandler(const os::Notification& notification);
  // The kit opens the payment of its order `orderId` now, in the current sessions.
  void paymentOpened(const std::string& orderId);
  // kKyCPLeavePlatformNotification: clears the kit user; posts the inner logout unless this leave
  // is the quiet logout after a refused login.
  void logoutResultCallBackHandler(const os::Notification& notification);
  // The facade's quiet logout (KyLogout: 0); its leave notification is not reported when the
  // logout happened (a facade that was not logged in posts none, so nothing waits for one).
  void logoutChannelPlatformForKYUPlatformLoginFailed() override;

  bool isLogoutOnly() const { return isLogoutOnly_; }

 private:
  struct OpenedPayment {
    std::string orderId;
    KitSession kit;
    std::uint64_t platform = 0;  // the facade's session generation
  };
  static constexpr std::size_t kOpenedPaymentsKept = 16;

  bool isLogoutOnly_ = false;
  // The latest payments opened, newest last (a player pays one at a time; a few are kept).
  std::deque<OpenedPayment> openedPayments_;
};

/*
 * Turns the facade's outcomes into the kit's inner notifications. A platform login that succeeds
 * is passed on to the kit server with its uid and token. A payment is recorded when it opens, and
 * its result is matched by order id with that record, so a result from an ended session is
 * dropped. The quiet-logout flag links a logout started here with the leave notification it
 * causes.
 */
#include "KyUniversalPlatformKit/TRPlatformCallBackHandler.h"

#include <algorithm>

#include "KyUniversalPlatformKit/KYUCallBackObject.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "os/foundation/Log.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/values/ValueConversion.h"

namespace {

void postInner(const char* name, const nlohmann::ordered_json& object) {
  os::NotificationCenter::defaultCenter().post(os::Notification{name, nullptr, object, nullptr});
}

}  // namespace

void TRPlatformCallBackHandler::initResultCallBackHandler() { postInner(KYUInnerInitializationSucceedNotification, nullptr); }

void TRPlatformCallBackHandler::loginResultCallBackHandler(const os::Notification& notification) {
  os::Ref<os::Dictionary> info = os::cast<os::Dictionary>(os::fromJson(notification.userInfo));
  // A notification without a dictionary counts as error 0, so isLogined alone decides then.
  int rc = info ? os::intValue(info->object("error_code")) : 0;
  if (!ReZuzIravurev::isLogined() || rc != 0) {
    if (rc == -12)
      postInner(KyUniversalPlatformDidClosePageViewInnerNotification, nullptr);
    else
      userLoginChannelPlatformFailed("the platform login failed");
    return;
  }
  thirdPartyUserLoginKYUServerWithUserId(KYUBaseInfo::textIn(info.get(), "uid"), KYUBaseInfo::textIn(info.get(), "token"), 9,
                                         std::string("{}"));
}

void TRPlatformCallBackHandler::payResultCallBackHandler(const os::Notification& notification) {
  // The result is taken from the notification's object when that is a JSON object, else from its
  // userInfo.
  const nlohmann::ordered_json& payload = notification.object.is_object() ? notification.object : notification.userInfo;
  os::Ref<os::Dictionary> result = os::cast<os::Dictionary>(os::fromJson(payload));
  os::Ref<os::Dictionary> buyInfo = result ? os::cast<os::Dictionary>(result->object("buyInfo")) : nullptr;
  std::optional<std::string> serial = KYUBaseInfo::textIn(buyInfo.get(), "cooOrderSerial");
  // Without a serial the object stays null and the session check is skipped, so the result is
  // still reported.
  nlohmann::ordered_json object = serial ? nlohmann::ordered_json(*serial) : nlohmann::ordered_json();
  if (serial) {
    // Searched from the newest, so the latest opening decides if an id was recorded twice. An id
    // that is not found is reported as usual.
    auto opened = std::find_if(openedPayments_.rbegin(), openedPayments_.rend(),
                               [&](const OpenedPayment& payment) { return payment.orderId == *serial; });
    if (opened != openedPayments_.rend() &&
        (!holds(opened->kit) || opened->platform != ReZuzIravurev::sessionGeneration())) {
      // Paid for a player who has left: it must reach neither the game that logged out nor the
      // next player.
      os::log("kit: the payment result of order %s is dropped: the session it was opened in has ended",
              serial->c_str());
      return;
    }
  }
  if (result && os::boolValue(result->object("result"))) {
    postInner(KYUInnerPaymentSucceedNotification, KYUCallBackObject(KYUResultSucceeded, "支付成功", object).toJson());
    return;
  }
  // A missing result counts as error 0 and so ends in the general KYUPayFailed.
  int error = result ? os::intValue(result->object("error")) : 0;
  KYUCallBackObject callback = error == 10003    ? KYUCallBackObject(KYUPayNetworkError, "网络连接错误", object)
                               : error == -18004 ? KYUCallBackObject(KYUPayCancelled, "用户取消了操作", object)
                                                 : KYUCallBackObject(KYUPayFailed, "购买过程发生错误", object);
  postInner(KYUInnerPaymentFailedNotification, callback.toJson());
}

void TRPlatformCallBackHandler::paymentOpened(const std::string& orderId) {
  openedPayments_.push_back(OpenedPayment{orderId, kitSession(), ReZuzIravurev::sessionGeneration()});
  // Past 16 entries the oldest goes: the 17th opening pushes out the first.
  if (openedPayments_.size() > kOpenedPaymentsKept) openedPayments_.pop_front();
}

void TRPlatformCallBackHandler::logoutResultCallBackHandler(const os::Notification&) {
  // The user is cleared before the post, so observers of the logout no longer find the old one.
  clearUserInfo();
  if (!isLogoutOnly_) postInner(KyUniversalPlatformDidLogoutInnerNotification, nullptr);
  // Lowered after each leave, so one quiet logout silences one notification and the next logout is
  // reported.
  isLogoutOnly_ = false;
}

void TRPlatformCallBackHandler::logoutChannelPlatformForKYUPlatformLoginFailed() {
  // The leave notification arrives while KyLogout runs, so the flag is up before the call.
  isLogoutOnly_ = true;
  // Without a logout no leave notification will lower the flag, and it would swallow the next real
  // logout.
  if (ReZuzIravurev::defaultPlatform().KyLogout(0) != kKyResultDone) isLogoutOnly_ = false;
}

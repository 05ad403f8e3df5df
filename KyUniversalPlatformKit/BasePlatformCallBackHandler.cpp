/*
 * Confirms a channel platform's login with the kit server and reports the outcome as inner
 * notifications. The four login values become a user/login post; its reply passes decryption,
 * parsing, the verdict and the user check in turn, and ends either in userInfo_ being set or in
 * KYUServerLoginFailed. The counter confirmations_ ties a reply to the request that is still
 * current, so a late answer cannot revive a session that has been cleared. Subclasses supply the
 * platform logout that the failure path calls.
 */
#include "KyUniversalPlatformKit/BasePlatformCallBackHandler.h"

#include "KyUniversalPlatformKit/KYUCallBackObject.h"
#include "KyUniversalPlatformKit/KYUEncryptionHTTPClient.h"
#include "KyUniversalPlatformKit/KYUEncryptionHelper.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/RunLoop.h"
#include "os/foundation/UncaughtException.h"
#include "os/ui/AlertView.h"
#include "os/values/ValueConversion.h"

namespace {

void postKitNotification(const char* name, const KYUCallBackObject& callback) {
  os::NotificationCenter::defaultCenter().post(os::Notification{name, nullptr, callback.toJson(), nullptr});
}

}  // namespace

void BasePlatformCallBackHandler::thirdPartyUserLoginKYUServerWithUserId(const std::optional<std::string>& userId,
                                                                         const std::optional<std::string>& token,
                                                                         std::optional<int> channelId,
                                                                         const std::optional<std::string>& extraJson) {
  if (!userId || !token || !channelId || !extraJson) {
    KYUServerLoginFailed("the platform login lacks its user id or token");
    return;
  }
  userLoginWithParameters(os::Dictionary::make({{"platUid", os::String::make(*userId)},
                                                {"platToken", os::String::make(*token)},
                                                {"channelId", os::Number::integer(*channelId)},
                                                {"extraJson", os::String::make(*extraJson)},
                                                {"platform", os::String::make("2")}}));
}

void BasePlatformCallBackHandler::userLoginWithParameters(const os::Ref<os::Dictionary>& parameters) {
  // A newer confirmation supersedes this one's reply, as a logout does.
  const std::uint64_t sentFor = ++confirmations_;
  // The shared client can outlive the handler, so the pending request holds a weak reference: it
  // neither keeps the handler alive nor touches it once it is gone.
  os::Weak<BasePlatformCallBackHandler> weak(this);
  // sentFor is the counter's value at sending. If this request is number 1 and a second one or a
  // clear raises the counter to 2, the reply to 1 no longer matches and is dropped.
  auto replied = [weak, sentFor](const std::optional<std::string>& body) {
    os::Ref<BasePlatformCallBackHandler> self = weak.lock();
    // The session this confirmation was asked for has ended: nobody waits for its answer.
    if (self && self->confirmations_ == sentFor) self->loginReplied(body);
  };
  // Both completions meet in one lambda: a transport failure arrives as no body, while an empty
  // body is still a body and has to pass decryption.
  KYUEncryptionHTTPClient::sharedClient().postPath(
      "user/login", parameters, [replied](const os::net::Response&, const std::string& body) { replied(body); },
      [replied](const os::net::Response*, const os::Ref<os::Error>&) { replied(std::nullopt); });
}

void BasePlatformCallBackHandler::loginReplied(const std::optional<std::string>& body) {
  if (!body) return KYUServerLoginFailed("the kit server could not be reached");
  std::optional<std::string> text = KYUEncryptionHelper::sharedInstance().decryptResponseData(*body);
  os::Ref<os::Dictionary> reply = text ? os::cast<os::Dictionary>(os::parseJson(*text)) : nullptr;
  // A reply that does not decrypt or parse confirms nothing: no kit user comes of it.
  if (!reply) return KYUServerLoginFailed("the kit server's reply does not decrypt");
  KYUNetworkMessage message(reply.get());
  if (!message.succeeded()) return KYUServerLoginFailed("the kit server refused the login");
  KYUUserInfo user(reply.get());
  // A confirmation that names no kit user is no session: every payment would fail unheard.
  // (An empty id is none: the payment refuses it as it refuses a missing one.)
  if (!user.userId() || user.userId()->empty() || !user.token() || user.token()->empty())
    return KYUServerLoginFailed("the kit server's reply names no kit user");
  // Set before the notification goes out, so an observer that asks for userInfo() finds the new
  // user. clears_ stays as it was, which lets a KitSession of the same user go on holding.
  userInfo_.setupWithUserInfo(user);
  KYUCallBackObject callback(KYUResultSucceeded, "登陆成功", user.toJson());
  os::Weak<BasePlatformCallBackHandler> weak(this);
  os::RunLoop::main().post([weak] {
    if (os::Ref<BasePlatformCallBackHandler> self = weak.lock()) self->getUserInfoSecurity();
  });
  postKitNotification(KYUInnerLoginSucceedNotification, callback);
}

// Unlike KYUServerLoginFailed, this calls no platform logout. The clear advances confirmations_,
// which also discards a user/login reply still on its way.
void BasePlatformCallBackHandler::userLoginChannelPlatformFailed(const std::string&) {
  postKitNotification(KYUInnerLoginFailedNotification, KYUCallBackObject(KYUChannelLoginFailed, "渠道服务器登录失败"));
  clearUserInfo();
}

void BasePlatformCallBackHandler::KYUServerLoginFailed(const std::string&) {
  // The leading :: picks the result code 1002; without it the name would mean this method.
  postKitNotification(KYUInnerLoginFailedNotification, KYUCallBackObject(::KYUServerLoginFailed, "通用服务器登录失败"));
  logoutChannelPlatformForKYUPlatformLoginFailed();
  clearUserInfo();
}

// The base knows no platform to log out, so a concrete handler has to override this for the
// failure path to run to its end.
void BasePlatformCallBackHandler::logoutChannelPlatformForKYUPlatformLoginFailed() {
  throw os::Exception("请重写此方法", "子类需要重写方法： logoutChannelPlatformForKYUPlatformLoginFailed");
}

void BasePlatformCallBackHandler::showLoginFailedAlertViewWithMessage(const std::string& message) {
  os::ui::AlertView::make("登陆失败", message, nullptr, std::string("好的"), {})->show();
}

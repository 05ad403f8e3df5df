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
  os::Weak<BasePlatformCallBackHandler> weak(this);
  KYUEncryptionHTTPClient::sharedClient().postPath(
      "user/login", parameters,
      [weak](const os::net::Response&, const std::string& body) {
        if (os::Ref<BasePlatformCallBackHandler> self = weak.lock()) self->loginReplied(body);
      },
      [weak](const os::net::Response*, const os::Ref<os::Error>&) {
        if (os::Ref<BasePlatformCallBackHandler> self = weak.lock()) self->loginReplied(std::nullopt);
      });
}

void BasePlatformCallBackHandler::loginReplied(const std::optional<std::string>& body) {
  if (!body) return KYUServerLoginFailed("the kit server could not be reached");
  std::optional<std::string> text = KYUEncryptionHelper::sharedInstance().decryptResponseData(*body);
  os::Ref<os::Dictionary> reply = text ? os::cast<os::Dictionary>(os::parseJson(*text)) : nullptr;
  // A reply that does not decrypt or parse confirms nothing: no kit user comes of it.
  if (!reply) return KYUServerLoginFailed("the kit server's reply does not decrypt");
  KYUNetworkMessage message(reply.get());
  if (message.code() != 0) return KYUServerLoginFailed("the kit server refused the login");
  KYUUserInfo user(reply.get());
  userInfo_.setupWithUserInfo(user);
  KYUCallBackObject callback(KYUResultSucceeded, "登陆成功", user.toJson());
  os::Weak<BasePlatformCallBackHandler> weak(this);
  os::RunLoop::main().post([weak] {
    if (os::Ref<BasePlatformCallBackHandler> self = weak.lock()) self->getUserInfoSecurity();
  });
  postKitNotification(KYUInnerLoginSucceedNotification, callback);
}

void BasePlatformCallBackHandler::userLoginChannelPlatformFailed(const std::string&) {
  postKitNotification(KYUInnerLoginFailedNotification, KYUCallBackObject(KYUChannelLoginFailed, "渠道服务器登录失败"));
  clearUserInfo();
}

void BasePlatformCallBackHandler::KYUServerLoginFailed(const std::string&) {
  postKitNotification(KYUInnerLoginFailedNotification, KYUCallBackObject(::KYUServerLoginFailed, "通用服务器登录失败"));
  logoutChannelPlatformForKYUPlatformLoginFailed();
  clearUserInfo();
}

void BasePlatformCallBackHandler::logoutChannelPlatformForKYUPlatformLoginFailed() {
  throw os::Exception("请重写此方法", "子类需要重写方法： logoutChannelPlatformForKYUPlatformLoginFailed");
}

void BasePlatformCallBackHandler::showLoginFailedAlertViewWithMessage(const std::string& message) {
  os::ui::AlertView::make("登陆失败", message, nullptr, std::string("好的"), {})->show();
}

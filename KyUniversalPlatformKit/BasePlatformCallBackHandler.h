#pragma once
// The base of the kit's handlers: it holds the kit user and confirms a platform login with the
// kit server (user/login over the encrypted channel), posting the inner login notifications.
// Main thread.
#include <cstdint>
#include <optional>
#include <string>

#include "KyUniversalPlatformKit/KYUBaseInfo.h"
#include "os/values/Value.h"

class BasePlatformCallBackHandler : public os::Object {
 public:
  const KYUUserInfo& userInfo() const { return userInfo_; }

  // With all four present: user/login with {platUid, platToken, channelId, extraJson, platform
  // "2"}; with any missing: KYUServerLoginFailed.
  void thirdPartyUserLoginKYUServerWithUserId(const std::optional<std::string>& userId,
                                              const std::optional<std::string>& token,
                                              std::optional<int> channelId,
                                              const std::optional<std::string>& extraJson);
  // POST user/login; a confirmed login (a verdict of 0 with the kit user's uid and token) sets the
  // kit user and posts the inner login succeeded, anything else (transport failure, no verdict or
  // another one, no uid or token, a reply that does not decrypt or parse) is KYUServerLoginFailed.
  // The reply counts only while the kit user has not changed since (no logout, no newer
  // confirmation, no failure): a later one is dropped.
  void userLoginWithParameters(const os::Ref<os::Dictionary>& parameters);
  // Inner login failed {1001, "渠道服务器登录失败"}; the kit user is cleared.
  void userLoginChannelPlatformFailed(const std::string& reason);
  // Inner login failed {1002, "通用服务器登录失败"}, then the platform's quiet logout; the kit user
  // is cleared.
  void KYUServerLoginFailed(const std::string& reason);
  // Logs the platform out after a login the kit server refused; raises "请重写此方法" here.
  virtual void logoutChannelPlatformForKYUPlatformLoginFailed();
  // Runs on the main run loop after a confirmed login; nothing here.
  virtual void getUserInfoSecurity() {}
  // An alert "登陆失败" with the text and the button "好的".
  void showLoginFailedAlertViewWithMessage(const std::string& message);

  // The kit session something was made for: the kit user as it was then, and how many times the
  // kit user had been cleared by then.
  struct KitSession {
    std::uint64_t clears = 0;
    std::optional<std::string> userId;
  };
  KitSession kitSession() const { return KitSession{clears_, userInfo_.userId()}; }
  // Whether that session still holds: no clear since (a logout, a failed or refused login) and the
  // same kit user. A new confirmation of the same kit user keeps it.
  bool holds(const KitSession& session) const {
    return session.clears == clears_ && session.userId == userInfo_.userId();
  }

 protected:
  void clearUserInfo() {
    userInfo_.resetUserInfo();
    ++clears_;
    ++confirmations_;
  }

 private:
  void loginReplied(const std::optional<std::string>& body);

  KYUUserInfo userInfo_;
  std::uint64_t clears_ = 0;
  // Advanced whenever the kit user is cleared or a confirmation starts: a confirmation's reply
  // made for an earlier value has been superseded.
  std::uint64_t confirmations_ = 0;
};

#pragma once
// The one object through which the login screens and the facade talk to the account server about
// logins: temporary and account logins, the check of a kept token, the profile that completes a
// login, the recovery of a temporary account, and the code, reset and registration requests. It
// signs every request, encrypts the credentials of a login, turns a login reply into the facade's
// session, the remembered accounts and kKyCPLoginNotification, and reports each result either to
// a callback target (called by selector with one or two arguments) or as a notification.
//
// The token check's operation (handleAuth:userInfo:) hears a verdict and the account {uid, token}:
// the reply's {error_code, error_info} when it logged nobody in, or, when it logged the player in
// itself, {error_code 0} with the login result (its "token" among them): the login is complete.
//
// The target is held weakly: one that is gone is never called. The progress overlay of a request
// comes down when the request ends, whatever its outcome. Main thread.
#include <cstdint>
#include <map>
#include <string>

#include "REZuzIravurev/Core/KYRequest.h"
#include "os/values/Value.h"

class KYLoginManager : public os::Object, public KYRequestDelegate {
 public:
  static KYLoginManager& instance();
  // The account server's base address, ending with "/" (the setting "platform.accountServer").
  static std::string accountServer();

  // Login family: each sets the target and its selector and empties kyObject first.
  void guestLoginWithCallBackTarget(os::Object* target, const std::string& action);
  void loginWithAccount(const std::string& account, const std::string& password, os::Object* target,
                        const std::string& action);
  // kyObject becomes {uid, token}.
  void validateWithUserId(const std::string& userId, const std::string& token, os::Object* target,
                          const std::string& action);
  void getUserInfoWithUserId(const std::string& userId, const std::string& token, os::Object* target,
                             const std::string& action);
  void restoreAccountWithUid(const std::string& userId, const std::string& recoveryCode, os::Object* target,
                             const std::string& action);
  // Codes, resets and registration leave the target as it is; their replies are posted.
  void sendEmailCaptcha(const std::string& email);
  void sendPhoneCaptcha(const std::string& phone);
  void sendForgetPasswordPhoneCaptcha(const std::string& phone);
  void checkEmailCaptcha(const std::string& email, const std::string& code);
  void checkPhoneCaptcha(const std::string& phone, const std::string& code);
  void updatePwdByEmail(const std::string& email, const std::string& password);
  void updatePwdByPhone(const std::string& phone, const std::string& password);
  void kr_register(const std::string& userName, const std::string& nickName, const std::string& password);

  // Applies a login reply (the outside-account page hands in one it built).
  void handleResult(const os::Ref<os::Dictionary>& reply, os::Object* target, const std::string& action);

  void showActivityView();
  void hideActivityView();
  void showError(const std::string& text);
  // The post-login prompt: "m/api/remind" on a worker, then the facade's prompt on the main thread
  // unless the session has ended meanwhile.
  void ifComplete();

  os::Ref<os::Object> kyTarget() const { return kyTarget_.lock(); }
  void setKyTarget(os::Object* target) { kyTarget_ = os::Weak<os::Object>(target); }
  const std::string& kyAction() const { return kyAction_; }
  const os::Ref<os::Dictionary>& kyObject() const { return kyObject_; }
  const std::string& appId() const { return appId_; }

  // The Base64 of AES-128-ECB (PKCS#7) of `text` under the last 16 characters of the app key.
  static std::string encryptCredential(const std::string& text);

  void requestDidFinishLoadingWithResult(KYRequest& request, const os::Ref<os::Dictionary>& result) override;
  void requestDidFailWithError(KYRequest& request, const os::Ref<os::Error>& error) override;
  void requestDidEnd(KYRequest& request) override;

 private:
  // One request on its way: what it asked and for which session.
  struct Pending {
    std::string path;
    std::uint64_t sentFor = 0;  // the facade's session generation when it was sent
    std::string userId;         // of a profile request
    bool answered = false;      // a result reached a target or the login notification
    bool dropped = false;       // a logout came before its reply
  };
  static constexpr std::int64_t kInvalidUserId = 201;

  KYLoginManager();
  static bool isLoginFamily(const std::string& path);
  Pending* pendingFor(const KYRequest& request);
  void loggedIn(const os::Dictionary& reply, const std::string& token, const std::string& uid);
  void loginFailed(const os::Ref<os::Error>& error);
  void setTarget(os::Object* target, const std::string& action);
  void send(const std::string& path, const std::string& method, os::Ref<os::Dictionary> params, bool overlay);
  void callTarget(const os::Ref<os::Object>& first, const os::Ref<os::Object>* second);

  os::Weak<os::Object> kyTarget_;
  std::string kyAction_;
  os::Ref<os::Dictionary> kyObject_ = os::Dictionary::make();
  std::string appId_;
  std::map<const KYRequest*, Pending> pending_;
  bool answered_ = false;
};

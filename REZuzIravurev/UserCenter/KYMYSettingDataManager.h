#pragma once
// The request object behind the account-setting screens and the facade's profile changes: one
// request at a time to the account server, its answer reported to one delegate under the type of
// the most recent request. Types: 0 avatar upload, 1 and 2 the code sent to and checked for a
// phone number, 3 and 4 the same for an e-mail address, 5 password change, 6 completion of a
// temporary account, 7 nick-name change, 8 user-name check. The subject of a request (number,
// address, nick name, user name) stays in stringInfo after the answer, and the code checks of the
// same flow read it. Main thread.
#include <optional>
#include <string>

#include "REZuzIravurev/Core/KYRequest.h"
#include "os/ui/WeakPointer.h"
#include "os/values/Value.h"

namespace os::ui {
class Image;
}

class KYMYSettingDataManagerDelegate {
 public:
  virtual ~KYMYSettingDataManagerDelegate() = default;
  virtual void loadingSuccess(bool success, const os::Ref<os::Object>& result, const std::optional<std::string>& error,
                              int type) = 0;
};

class KYMYSettingDataManager : public os::Object, public KYRequestDelegate {
 public:
  enum RequestType : int {
    kUploadAvatar = 0,
    kSendMobileCaptcha = 1,
    kCheckMobileCaptcha = 2,
    kSendEmailCaptcha = 3,
    kCheckEmailCaptcha = 4,
    kChangePassword = 5,
    kCompleteAccount = 6,
    kChangeNickname = 7,
    kCheckUsername = 8
  };

  static os::Ref<KYMYSettingDataManager> make() { return os::make<KYMYSettingDataManager>(); }
  KYMYSettingDataManager() = default;
  ~KYMYSettingDataManager() override;

  // A manager with the same account information (the same dictionary), subject, delegate and
  // request. A manager silences (clears the delegate of) only a request it is the delegate of, so
  // a copy's own requests and its going away never drop the answer its parent is waiting for.
  os::Ref<KYMYSettingDataManager> copy() const;

  // Type 0: the image as the PNG part "avatar" with the signed common set, to m/api/uploadHeadImg.
  void uploadAvater(const os::Ref<os::ui::Image>& image);
  // Type 1: m/api/sendPhoneCaptcha with the common set and mobile_number.
  void bangingNewMoblie(const std::string& number);
  // Type 2: m/api/checkPhoneCaptcha with the stored number, the code, old_mobile_number (when
  // given) and bind_flag "1" when binding, else "0". NO, and nothing sent, without a stored number.
  bool sendMobileCode(const std::string& code, bool binding, const std::optional<std::string>& oldMobile);
  // Type 3: m/api/sendEmailCaptcha with the common set and email.
  void bangingNewEmail(const std::string& address);
  // Type 4: binding, m/api/checkEmailCaptcha with the common set, old_email (when given), the
  // stored address and the code; not binding, m/api/checkEmailCaptchaWithOutLogin with the
  // parameters of getEmailSignWithCaptcha. NO, and nothing sent, without a stored address.
  bool sendEmailCode(const std::string& code, bool binding, const std::optional<std::string>& oldEmail);
  // {email, app_id, t, sign, verification_code}: sign is the lower-case MD5 of app id, address,
  // code, t and key.
  static os::Ref<os::Dictionary> getEmailSignWithCaptcha(const std::string& code, const std::string& email);
  // Type 5: m/api/updatePwd with the common set, new_password and old_password (progress shown).
  void changePasswordOld(const std::string& oldPassword, const std::string& newPassword);
  // Type 6: m/api/completeUserInfo with the common set, user_account, user_password and user_name
  // (progress shown). A reply 10010 (completed already) is a success.
  void registerWithMain(const std::string& account, const std::string& nickname, const std::string& password);
  // Type 7: m/api/changeOtherNickName with app_id, user_id, nick_name, access_token, t and the
  // upper-case sign of user id, app id, token, t and key (the nick name is not signed).
  void changeNickname(const std::string& nickName);
  // Type 8: m/checkUsername with the single parameter username.
  void checkUsername(const std::string& userName);

  // POST to `url` (with the account server's base in front of a relative path) as the request in
  // flight.
  void connectWithUrl(const std::string& url, const os::Ref<os::Dictionary>& params);
  void showActivityView();
  void hideActivityView();

  KYMYSettingDataManagerDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYMYSettingDataManagerDelegate* delegate) { delegate_ = delegate; }
  const std::optional<std::string>& stringInfo() const { return stringInfo_; }
  void setStringInfo(std::optional<std::string> text) { stringInfo_ = std::move(text); }
  const os::Ref<os::Dictionary>& accountInfoDict() const { return accountInfo_; }
  void setAccountInfoDict(os::Ref<os::Dictionary> info) { accountInfo_ = std::move(info); }
  KYRequest* thePwrequest() const { return request_.get(); }
  int nowloadingType() const { return type_; }

  void requestDidFinishLoadingWithResult(KYRequest& request, const os::Ref<os::Dictionary>& result) override;
  void requestDidFailWithError(KYRequest& request, const os::Ref<os::Error>& error) override;
  // A request that ends without an answer (not sent for want of a network, no dictionary, or
  // HTTP 404) is reported as a network failure, so a page waiting for it does not stay busy and
  // the overlay goes.
  void requestDidEnd(KYRequest& request) override;

 private:
  void start(int type, const std::string& path, const os::Ref<os::Dictionary>& params);
  void releaseRequest();
  void report(bool success, const os::Ref<os::Object>& result, const std::optional<std::string>& error);

  os::Ref<os::Dictionary> accountInfo_;
  int type_ = 0;
  os::ui::WeakPointer<KYMYSettingDataManagerDelegate> delegate_;
  os::Ref<KYRequest> request_;
  std::optional<std::string> stringInfo_;
  bool answered_ = false;
};

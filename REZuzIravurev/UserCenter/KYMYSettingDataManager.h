#pragma once
// The request object behind the account-setting screens and the facade's profile changes: one
// request at a time to the account server, its answer reported to one delegate under the type of
// the most recent request. Types: 0 avatar upload, 7 nick-name change, 8 user-name check. The
// subject of a request (nick name, user name) stays in stringInfo after the answer. Main thread.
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
  enum RequestType : int { kUploadAvatar = 0, kChangeNickname = 7, kCheckUsername = 8 };

  static os::Ref<KYMYSettingDataManager> make() { return os::make<KYMYSettingDataManager>(); }
  KYMYSettingDataManager() = default;
  ~KYMYSettingDataManager() override;

  // A manager with the same account information (the same dictionary), subject, delegate and
  // request.
  os::Ref<KYMYSettingDataManager> copy() const;

  // Type 0: the image as the PNG part "avatar" with the signed common set, to m/api/uploadHeadImg.
  void uploadAvater(const os::Ref<os::ui::Image>& image);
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
  // A reply that brought no answer (no dictionary, or HTTP 404) is reported as a failed send, so
  // a page waiting for it does not stay busy.
  void requestDidReceiveRawData(KYRequest& request, const std::string& data) override;
  void requestDidEnd(KYRequest& request) override;

 private:
  void report(bool success, const os::Ref<os::Object>& result, const std::optional<std::string>& error);

  os::Ref<os::Dictionary> accountInfo_;
  int type_ = 0;
  os::ui::WeakPointer<KYMYSettingDataManagerDelegate> delegate_;
  os::Ref<KYRequest> request_;
  std::optional<std::string> stringInfo_;
  bool replied_ = false, answered_ = false;
};

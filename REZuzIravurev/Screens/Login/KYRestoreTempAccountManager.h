#pragma once
// A standalone check of a temporary account's UID and recovery code on the account server, with
// its own signature, reporting to a delegate: success, the reply and a message to show. Every
// check reports once: one that ends without a reply it can read (a 404, a reply that is no
// object) reports (NO, none, "网络连接错误"). Main thread only.
#include <string>

#include "REZuzIravurev/Core/KYRequest.h"
#include "os/ui/WeakPointer.h"

class KYRestoreTempAccountManagerDelegate {
 public:
  virtual ~KYRestoreTempAccountManagerDelegate() = default;
  virtual void loadingEndSuccess(bool success, const os::Ref<os::Dictionary>& result, const std::string& message) = 0;
};

class KYRestoreTempAccountManager : public os::Object, public KYRequestDelegate {
 public:
  KYRestoreTempAccountManager() = default;
  ~KYRestoreTempAccountManager() override;

  KYRestoreTempAccountManagerDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYRestoreTempAccountManagerDelegate* delegate) { delegate_ = delegate; }
  KYRequest* krrequest() const { return krrequest_.get(); }

  void startLoadWithUid(const std::string& uid, const std::string& recoveryCode);
  // Adds "sign": upper-case MD5 of app_id, user_id, recovery_code and t, then the app key.
  void resetLoaingInfoWith(os::Dictionary& params) const;

  void requestDidFinishLoadingWithResult(KYRequest&, const os::Ref<os::Dictionary>& result) override;
  void requestDidFailWithError(KYRequest&, const os::Ref<os::Error>& error) override;
  void requestDidEnd(KYRequest& request) override;

 private:
  void report(bool success, const os::Ref<os::Dictionary>& reply, const std::string& message);
  os::ui::WeakPointer<KYRestoreTempAccountManagerDelegate> delegate_;
  os::Ref<KYRequest> krrequest_;
  bool reported_ = false;
};

#pragma once
// The universal kit's platform adapter: what the kit entry asks of the one platform behind it.
// The base does nothing (its payment step raises "请重写此方法"); KYUPlatformTRKit drives the
// platform facade. Main thread.
#include <memory>

#include "KyUniversalPlatformKit/KYUBaseInfo.h"
#include "os/values/Value.h"

class KYUInitialConfigure;
class KYUBasePayInfo;

class KYUPlatformCore : public os::Object {
 public:
  virtual void platformInitWithConfigrue(std::shared_ptr<KYUInitialConfigure>) {}
  // The payment step of the platform (paymentWithPayInfo).
  virtual void platformPay(std::shared_ptr<KYUBasePayInfo> payInfo);
  virtual void platformLogin() {}
  virtual void platformLogout() {}
  // The kit user; none here.
  virtual const KYUUserInfo* fetchUserInfo() const { return nullptr; }
  virtual void paymentWithPayInfo(std::shared_ptr<KYUBasePayInfo> payInfo);
};

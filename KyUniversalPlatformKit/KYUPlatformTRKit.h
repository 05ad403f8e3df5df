#pragma once
// The adapter of the platform facade: configures it from the kit's start-up configuration, starts
// its login and logout, and pays in two steps: a pre-order on the kit server (bill/preBilling),
// whose order id becomes the serial of the facade's payment. Its handler observes the facade's
// login, leave and buy-result notifications. Main thread.
#include <memory>

#include "KyUniversalPlatformKit/KYUPlatformCore.h"
#include "KyUniversalPlatformKit/TRPlatformCallBackHandler.h"
#include "os/foundation/NotificationCenter.h"

class KYUInitialTRConfigure;
class KYUTRPayInfo;
class ReZuzIravurev;

class KYUPlatformTRKit : public KYUPlatformCore {
 public:
  KYUPlatformTRKit();
  ~KYUPlatformTRKit() override;

  // Keeps the configuration (a KYUInitialTRConfigure; another kind keeps the defaults), sets the
  // facade's id, key, name and channel "3", then posts the inner initialisation succeeded.
  void platformInitWithConfigrue(std::shared_ptr<KYUInitialConfigure> configure) override;
  // Facade KyLogin: 0.
  void platformLogin() override;
  // Facade KyLogout: 1 when the configuration asks to forget the account, else 0.
  void platformLogout() override;
  const KYUUserInfo* fetchUserInfo() const override { return &handler_->userInfo(); }
  // The pre-order; every failure posts the inner payment failed with its kit code.
  void paymentWithPayInfo(std::shared_ptr<KYUBasePayInfo> payInfo) override;

  ReZuzIravurev& realPlatformInstance() const;
  TRPlatformCallBackHandler& handler() const { return *handler_; }
  const std::shared_ptr<KYUInitialTRConfigure>& initialConfig() const { return initialConfig_; }

 private:
  void registeNotificationHandler();
  void preOrderReplied(const KYUTRPayInfo& payInfo, const std::optional<std::string>& body);

  os::Ref<TRPlatformCallBackHandler> handler_;
  std::shared_ptr<KYUInitialTRConfigure> initialConfig_;
  os::Subscriptions subscriptions_;
};

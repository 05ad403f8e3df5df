#pragma once
// The universal kit's entry: the one object the game's user plugin configures and calls for
// login, logout and payment. It owns the public-notification handler and the platform adapter;
// every outcome arrives later as one of the kit's public notifications. The forwarding calls run
// on the main thread (from another thread they wait until the main thread ran them); the readers
// run on the calling thread.
#include <memory>
#include <optional>
#include <string>

#include "KyUniversalPlatformKit/KYUPlatformCallBackHandler.h"
#include "KyUniversalPlatformKit/KYUPlatformTRKit.h"

class KYUInitialConfigure;
class KYUBasePayInfo;
class ReZuzIravurev;

class KYUPlatformKit {
 public:
  // Made once per process; null after releaseInstance.
  static KYUPlatformKit* sharedInstance();
  // Releases the shared instance for good (offered to the host; nothing here calls it).
  static void releaseInstance();

  void registerAppWithConfigrue(std::shared_ptr<KYUInitialConfigure> configure);
  // Sends the start ping to the log server, then starts the platform's login.
  void login();
  void logout();
  void pay(std::shared_ptr<KYUBasePayInfo> payInfo);

  ReZuzIravurev& currentRealPlatform() const;
  // The host application's short version, read once.
  std::string KYUPlatformVersion() const;
  // The kit user confirmed by the kit server; none before a confirmed login and after a logout.
  std::optional<std::string> userId() const;
  std::optional<std::string> token() const;

  KYUPlatformTRKit& adapter() const { return *adapter_; }

 private:
  KYUPlatformKit();
  ~KYUPlatformKit();
  void initPlatform();

  os::Ref<KYUPlatformCallBackHandler> handler_;
  os::Ref<KYUPlatformTRKit> adapter_;
};

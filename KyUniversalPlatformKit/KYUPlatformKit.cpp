/*
 * Builds the process's one kit object and forwards the game's calls to the platform adapter it
 * owns. Creation and release each run under their own once flag, and kitReleased decides whether
 * creation may still happen. Configuring, login, logout and payment go through the main thread,
 * while the readers ask the adapter directly.
 */
#include "KyUniversalPlatformKit/KYUPlatformKit.h"

#include <atomic>
#include <mutex>

#include "KyUniversalPlatformKit/KYUPlatformHelper.h"
#include "KyUniversalPlatformKit/KYUStatistics.h"
#include "os/foundation/RunLoop.h"

namespace {

std::once_flag kitOnce;
std::once_flag kitReleaseOnce;
std::atomic<KYUPlatformKit*> sharedKit{nullptr};
std::atomic<bool> kitReleased{false};

}  // namespace

KYUPlatformKit* KYUPlatformKit::sharedInstance() {
  std::call_once(kitOnce, [] {
    if (kitReleased) return;
    auto* kit = new KYUPlatformKit();
    kit->initPlatform();
    // Published only after initPlatform, so a reader of sharedKit does not see a kit without its
    // handler and adapter.
    sharedKit = kit;
  });
  return sharedKit;
}

void KYUPlatformKit::releaseInstance() {
  std::call_once(kitReleaseOnce, [] {
    // Raised before the sharedInstance call, so that call uses up the creation flag without making
    // a kit.
    kitReleased = true;
    // A kit never made is never made after this.
    sharedInstance();
    // The exchange clears the pointer before the delete, so later callers get null instead of a
    // deleted kit.
    if (KYUPlatformKit* kit = sharedKit.exchange(nullptr)) {
      kit->handler_->removeNotification();
      delete kit;
    }
  });
}

KYUPlatformKit::KYUPlatformKit() = default;
KYUPlatformKit::~KYUPlatformKit() = default;

void KYUPlatformKit::initPlatform() {
  handler_ = os::make<KYUPlatformCallBackHandler>();
  // Observes before the adapter is made, so no inner notification that the adapter causes is
  // missed.
  handler_->registerNotification();
  adapter_ = os::make<KYUPlatformTRKit>();
}

void KYUPlatformKit::registerAppWithConfigrue(std::shared_ptr<KYUInitialConfigure> configure) {
  os::RunLoop::main().sync([this, &configure] { adapter_->platformInitWithConfigrue(configure); });
}

void KYUPlatformKit::login() {
  os::RunLoop::main().sync([this] {
    KYUStatistics::statisticsForStart();
    adapter_->platformLogin();
  });
}

void KYUPlatformKit::logout() {
  os::RunLoop::main().sync([this] { adapter_->platformLogout(); });
}

void KYUPlatformKit::pay(std::shared_ptr<KYUBasePayInfo> payInfo) {
  os::RunLoop::main().sync([this, &payInfo] { adapter_->platformPay(payInfo); });
}

ReZuzIravurev& KYUPlatformKit::currentRealPlatform() const { return adapter_->realPlatformInstance(); }

std::string KYUPlatformKit::KYUPlatformVersion() const { return KYUPlatformHelper::KYUPlatformVersion(); }

std::optional<std::string> KYUPlatformKit::userId() const {
  const KYUUserInfo* user = adapter_->fetchUserInfo();
  return user ? user->userId() : std::nullopt;
}

std::optional<std::string> KYUPlatformKit::token() const {
  const KYUUserInfo* user = adapter_->fetchUserInfo();
  return user ? user->token() : std::nullopt;
}

/*
 * Relays the kit's inner notifications to the names the game observes. One table pairs each inner
 * name with its public name, and registering turns each pair into a subscription whose callback
 * builds a new notification and posts it from the main thread. The subscriptions are held by the
 * handler, so clearing them ends the relay.
 */
#include "KyUniversalPlatformKit/KYUPlatformCallBackHandler.h"

#include <utility>

#include "KyUniversalPlatformKit/KYUCallBackObject.h"
#include "os/foundation/Notification.h"
#include "os/foundation/RunLoop.h"

void KYUPlatformCallBackHandler::registerNotification() {
  static constexpr std::pair<const char*, const char*> kNames[] = {
      {KYUInnerInitializationSucceedNotification, KYUPlatformInitializationSucceedNotification},
      {KYUInnerInitializationFailedNotification, KYUPlatformInitializationFailedNotification},
      {KYUInnerLoginSucceedNotification, KYUPlatformLoginSucceedNotification},
      {KYUInnerLoginFailedNotification, KYUPlatformLoginFailedNotification},
      {KYUInnerPaymentSucceedNotification, KYUPlatformPaymentSucceedNotification},
      {KYUInnerPaymentFailedNotification, KYUPlatformPaymentFailedNotification},
      {KyUniversalPlatformDidLogoutInnerNotification, KYUPlatformLogoutSucceedNotification},
      {KyUniversalPlatformDidCloseWebViewInnerNotification, KYUPlatformDidCloseWebViewNotification},
      {KyUniversalPlatformDidClosePageViewInnerNotification, KYUPlatformDidClosePageViewNotification},
  };
  // Drops earlier subscriptions first, so a second call does not relay each event twice.
  subscriptions_.clear();
  for (const auto& [inner, outer] : kNames) {
    bool withObject = inner != KYUInnerInitializationSucceedNotification && inner != KYUInnerInitializationFailedNotification;
    std::string publicName = outer;
    subscriptions_.add(os::NotificationCenter::defaultCenter().observe(
        inner, nullptr, [publicName, withObject](const os::Notification& n) {
          // Both initialisation outcomes go out with a null object, the others pass theirs on. The
          // local can be captured by reference because sync returns only after the post.
          os::Notification out{publicName, nullptr, withObject ? n.object : nlohmann::ordered_json(), nullptr};
          // Runs inline on the main thread and waits for it elsewhere.
          os::RunLoop::main().sync([&out] { os::NotificationCenter::defaultCenter().post(out); });
        }));
  }
}

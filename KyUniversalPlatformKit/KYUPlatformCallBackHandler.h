#pragma once
// The kit entry's handler: observes the nine inner notifications and posts each again under its
// public name, with the same object, on the main thread (a post from another thread waits for it).
#include "KyUniversalPlatformKit/BasePlatformCallBackHandler.h"
#include "os/foundation/NotificationCenter.h"

class KYUPlatformCallBackHandler : public BasePlatformCallBackHandler {
 public:
  void registerNotification();
  // Stops observing.
  void removeNotification() { subscriptions_.clear(); }

 private:
  os::Subscriptions subscriptions_;
};

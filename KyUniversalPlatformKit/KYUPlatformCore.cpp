/*
 * Routes the base adapter's pay call into the overridable payment step, which throws here until a
 * subclass replaces it.
 */
#include "KyUniversalPlatformKit/KYUPlatformCore.h"

#include "os/foundation/UncaughtException.h"

void KYUPlatformCore::platformPay(std::shared_ptr<KYUBasePayInfo> payInfo) { paymentWithPayInfo(std::move(payInfo)); }

void KYUPlatformCore::paymentWithPayInfo(std::shared_ptr<KYUBasePayInfo>) {
  throw os::Exception("请重写此方法", "子类需要重写方法：paymentWithPayInfo:(KYUBasePayInfo *)payInfo");
}

#include "REZuzIravurev/Screens/KYPlatformPages.h"

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Screens/KYLoginTipViews.h"
#include "REZuzIravurev/Screens/KYPayBasicViewController.h"

void KYPlatformPages::KyShowUserPrompt(bool flag) {
  if (ReZuzIravurev::KyToastHide()) return;
  if (flag && ReZuzIravurev::getCurrentLoginState() == ReZuzIravurev::kTemporaryAccount) {
    KYTempAccountLoginSuccessTipView::showOnTopAnimated(true);
    return;
  }
  KYLoginSuccessTipView::showOnTopWithNick(ReZuzIravurev::nickName(), true);
}

os::Ref<os::ui::ViewController> KYPlatformPages::paymentPage(const os::Ref<KyBuyInfo>& buyInfo) {
  return os::make<KYPayBasicViewController>(buyInfo);
}

#include "REZuzIravurev/Screens/KYPlatformPages.h"

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Screens/KYLoginTipViews.h"

void KYPlatformPages::KyShowUserPrompt(bool flag) {
  if (ReZuzIravurev::KyToastHide()) return;
  if (flag && ReZuzIravurev::getCurrentLoginState() == ReZuzIravurev::kTemporaryAccount) {
    KYTempAccountLoginSuccessTipView::showOnTopAnimated(true);
    return;
  }
  KYLoginSuccessTipView::showOnTopWithNick(ReZuzIravurev::nickName(), true);
}

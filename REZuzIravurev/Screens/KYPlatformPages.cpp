/*
 * Turns requests for SDK pages into tips, new controllers or calls on the container on screen.
 * Opening the login page makes a fresh container, while the account form and the outside login go
 * to whichever container is current, so one must have been shown before they have an effect.
 */
#include "REZuzIravurev/Screens/KYPlatformPages.h"

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Screens/KYLoginTipViews.h"
#include "REZuzIravurev/Screens/KYPayBasicViewController.h"
#include "REZuzIravurev/Screens/KYSDKRootViewController.h"
#include "REZuzIravurev/Screens/Login/KYLoginViewController.h"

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

void KYPlatformPages::showLoginPage(const os::Ref<os::Array>& entries) {
  os::Ref<KYSDKRootViewController> container =
      os::make<KYSDKRootViewController>(os::make<KYLoginViewController>(entries));
  // Set before show(), so the container is never seen with the button; it remembers the flag even
  // if the button has not been made yet.
  container->setHideDismissButton(true);
  container->show();
}

void KYPlatformPages::showAccountLoginForm(const std::string& userName) {
  if (KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController())
    container->showWithTarVoLoginWithAccount(userName);
}

void KYPlatformPages::showOutsideLogin(int type) {
  if (KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController())
    container->showWithThirdPartyLogin(type);
}

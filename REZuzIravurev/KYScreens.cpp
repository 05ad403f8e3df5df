#include "REZuzIravurev/KYScreens.h"

#include "os/foundation/Log.h"
#include "os/ui/ViewController.h"

namespace {

// Not owned, so an installed object has to stay alive until another one or null replaces it.
KYScreens* installedScreens = nullptr;

KYScreens& defaultScreens() {
  // Built at the first call, whatever order static objects start in.
  static KYScreens screens;
  return screens;
}

}  // namespace

void KYScreens::toast(const std::string&) { os::log("KYScreens: toast (no screens installed)"); }
void KYScreens::showLoading(const std::string&) { os::log("KYScreens: showLoading (no screens installed)"); }
void KYScreens::stopLoading() { os::log("KYScreens: stopLoading (no screens installed)"); }
void KYScreens::showLoginPage(const os::Ref<os::Array>&) { os::log("KYScreens: showLoginPage (no screens installed)"); }
void KYScreens::showAccountLoginForm(const std::string&) {
  os::log("KYScreens: showAccountLoginForm (no screens installed)");
}
void KYScreens::showOutsideLogin(int) { os::log("KYScreens: showOutsideLogin (no screens installed)"); }
os::Ref<os::ui::ViewController> KYScreens::paymentPage(const os::Ref<KyBuyInfo>&) {
  os::log("KYScreens: paymentPage (no screens installed)");
  return nullptr;
}
void KYScreens::KyShowUserPrompt(bool) { os::log("KYScreens: KyShowUserPrompt (no screens installed)"); }
void KYScreens::enterUserSetting() { os::log("KYScreens: enterUserSetting (no screens installed)"); }
void KYScreens::enterDiscuzPage() { os::log("KYScreens: enterDiscuzPage (no screens installed)"); }

KYScreens& KYScreens::current() { return installedScreens ? *installedScreens : defaultScreens(); }

KYScreens* KYScreens::install(KYScreens* screens) {
  // Null when the default was in use; passing the returned value back to install restores the
  // earlier state either way.
  KYScreens* previous = installedScreens;
  installedScreens = screens;
  return previous;
}

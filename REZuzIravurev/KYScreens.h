#pragma once
// What the SDK's non-screen code asks of the kit's screens, as one installable object: the screen
// code installs the real one, tests install a recorder, and until one is installed each operation
// logs one line naming itself and does nothing. Main thread only.
#include <string>

#include "os/values/Value.h"

class KyBuyInfo;
namespace os::ui {
class ViewController;
}

class KYScreens {
 public:
  virtual ~KYScreens() = default;

  // A short message on the top window, gone by itself after a moment.
  virtual void toast(const std::string& text);
  // The one loading view of the process, over every window, with a turning spinner and `text`.
  virtual void showLoading(const std::string& text);
  // Takes the loading view away again.
  virtual void stopLoading();

  // The login page in a new screen container with its dismiss button hidden; `entries` are the
  // remembered accounts to offer (none for a first login).
  virtual void showLoginPage(const os::Ref<os::Array>& entries);
  // On the current screen container: the account login form filled with `userName`.
  virtual void showAccountLoginForm(const std::string& userName);
  // On the current screen container: the outside-account login page of that type.
  virtual void showOutsideLogin(int type);
  // A new payment page for the purchase; the caller presents it (none: nothing to present). The
  // page keeps the record: its result notification carries the same one back.
  virtual os::Ref<os::ui::ViewController> paymentPage(const os::Ref<KyBuyInfo>& buyInfo);
  // The tip after a login: the welcome tip or, with `flag`, the temporary-account tip.
  virtual void KyShowUserPrompt(bool flag);
  // The account centre in a new screen container with its dismiss button shown.
  virtual void enterUserSetting();
  // The account centre on its forum tab in a new screen container with its dismiss button shown.
  virtual void enterDiscuzPage();

  // The installed object (the logging default when none is).
  static KYScreens& current();
  // Installs `screens` (not owned; null restores the default) and returns the one it replaced.
  static KYScreens* install(KYScreens* screens);
};

/*
 * Runs the page where a player types an account name and a password. loadView builds the form and
 * keeps a raw pointer to it; viewDidLoad then fills and wires that form, so it relies on loadView
 * having run. The form reports back through the delegate methods: loginWithAccount checks the
 * input and hands it to the login manager, while the others push the next page or go back.
 */
#include "REZuzIravurev/Screens/Login/KYLoginExtViewController.h"

#include "REZuzIravurev/Login/KYLoginManager.h"
#include "REZuzIravurev/Screens/KYForgetPWViewControllers.h"
#include "REZuzIravurev/Screens/KYRegisterViewControllers.h"
#include "REZuzIravurev/Screens/Login/KYRetrieveTempAccountViewController.h"
#include "REZuzIravurev/UI/KYMessageTipView.h"
#include "REZuzIravurev/Utility/KYSDKGlobal.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/runtime/Runtime.h"
#include "os/ui/Application.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ProgressOverlay.h"
#include "os/ui/Window.h"

void KYShowExpiredLoginHint(os::ui::View* view) {
  KYSDKGlobal& global = KYSDKGlobal::sharedInstance();
  // The flag is cleared at the end, so the hint shows once per expiry. A second call, such as a
  // repeated viewDidAppear, returns here until the flag is set again.
  if (!global.isTokenInvalid()) return;
  const auto& windows = os::ui::Application::shared().windows();
  if (!windows.empty()) os::ui::ProgressOverlay::hideAllOn(windows.front(), false);
  os::ui::ProgressOverlay::hideAllOn(view, false);
  KYMessageTipView::showHUDAddedTo(view, std::string("本次登录失效，请重新登录"));
  global.setIsTokenInvalid(false);
}

void KYLoginExtViewController::registerRuntimeClass() {
  // The static local makes the registration run once, on the first construction. The name "close"
  // must stay the same as the text loginWithAccount passes to the login manager.
  static os::Registration registration = os::runtime::ClassBuilder<KYLoginExtViewController>("KYLoginExtViewController")
                                             .method("close", &KYLoginExtViewController::close)
                                             .registerClass();
}

KYLoginExtViewController::KYLoginExtViewController() { registerRuntimeClass(); }

void KYLoginExtViewController::loadView() {
  KYBaseViewController::loadView();
  os::Ref<KYLoginExtView> form = KYLoginExtView::kyLoginExtView();
  form->setDelegate(this);
  view()->addSubview(form);
  // The local reference ends with this method, so the form has to be in the view tree before only
  // this raw pointer is left.
  loginExtView_ = form.get();
}

void KYLoginExtViewController::viewDidLoad() {
  KYBaseViewController::viewDidLoad();
  loginExtView_->topBar()->setTitle("用户登录");
  // The account is read once, here. A setAccount after the view has loaded does not change the
  // text in the field.
  if (account_) loginExtView_->accountTextField()->setText(*account_);
  loginExtView_->accountTextField()->setDelegate(this);
  loginExtView_->passwordTextField()->setDelegate(this);
  // Systems before 5.0 do not tell a page in a container that it appeared.
  if (!KYUIKitHelper::isIOS5Later()) viewDidAppear(false);
}

void KYLoginExtViewController::viewDidAppear(bool animated) {
  KYBaseViewController::viewDidAppear(animated);
  KYShowExpiredLoginHint(view());
}

void KYLoginExtViewController::deviceOrientationDidChange() {
  KYBaseViewController::deviceOrientationDidChange();
  // The form is null until loadView has run; a rotation before that reaches only the base class.
  if (loginExtView_) loginExtView_->layoutWithInterfaceOrientation(os::ui::Application::shared().statusBarOrientation());
}

void KYLoginExtViewController::loginWithAccount(const std::string& account, const std::string& password) {
  if (account.empty()) {
    showError(std::string("请输入您的账号"));
    return;
  }
  if (password.empty()) {
    showError(std::string("请输入您的密码"));
    return;
  }
  // Stored before the network check, so an attempt made offline still replaces the previous one.
  account_ = account;
  password_ = password;
  if (KYUtil::currentNetworkStatus() == os::net::Reachability::Status::NotReachable) return;
  KYLoginManager::instance().loginWithAccount(account, password, this, "close");
}

void KYLoginExtViewController::toRegister() {
  if (os::ui::NavigationController* nav = navigationController())
    nav->pushViewController(os::make<KYRegisterSendTokenViewController>(), true);
}

void KYLoginExtViewController::toForgetPassword() {
  if (os::ui::NavigationController* nav = navigationController())
    nav->pushViewController(os::make<KYForgetPWSendTokenViewController>(), true);
}

void KYLoginExtViewController::toRetrieveTempAccount() {
  if (os::ui::NavigationController* nav = navigationController())
    nav->pushViewController(os::make<KYRetrieveTempAccountViewController>(), true);
}

void KYLoginExtViewController::kyTopBarButtonDidTapped(int index) {
  if (index == 1) back();
}

void KYLoginExtViewController::back() {
  if (loginExtView_) loginExtView_->dismissKeyboard();
  if (os::ui::NavigationController* nav = navigationController()) nav->popViewController(true);
}

bool KYLoginExtViewController::textFieldShouldReturn(os::ui::TextField* field) {
  if (!loginExtView_) return true;
  // Return in the account field moves on to the password; Return in the password field submits the
  // form.
  if (field == loginExtView_->accountTextField())
    loginExtView_->passwordTextField()->becomeFirstResponder();
  else if (field == loginExtView_->passwordTextField())
    loginExtView_->login();
  return true;
}

bool KYLoginExtViewController::textFieldShouldChangeCharacters(os::ui::TextField*, os::Utf16Range,
                                                               const std::string& replacement) {
  // Only the incoming text is tested, so a pasted "a=b" is refused whole, while an empty
  // replacement passes.
  return replacement.find_first_of("&=?") == std::string::npos;
}

/*
 * Each page of the reset checks its input, hands a request to the shared login manager and goes on
 * once the answer allows it. The first page gets its answer in loadingSuccess, while the other two
 * get theirs as notifications in checkEnd and resetPasswordEnd. The e-mail address or phone number
 * travels from page to page through the constructors, and its form decides which of the manager's
 * calls is used. The last page looks for the login page in the navigation stack, fills in the
 * account there and pops back to it.
 */
#include "REZuzIravurev/Screens/KYForgetPWViewControllers.h"

#include "REZuzIravurev/Core/KYReplyVerdict.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Login/KYLoginManager.h"
#include "REZuzIravurev/Screens/KYCodeFlow.h"
#include "REZuzIravurev/Screens/Login/KYLoginExtViewController.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/Log.h"
#include "os/foundation/Notification.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/Application.h"
#include "os/ui/NavigationController.h"

using os::Ref;

namespace {

int resetOrientation() { return os::ui::Application::shared().statusBarOrientation(); }

// Does nothing when the page is in no navigation stack, so callers need no check of their own.
void pushResetPage(os::ui::ViewController& from, const Ref<os::ui::ViewController>& page) {
  if (os::ui::NavigationController* navigation = from.navigationController()) navigation->pushViewController(page, true);
}

// Takes the first match in the stack's own order, or null when no login page is in it. The pointer
// is borrowed: the stack keeps the page alive.
KYLoginExtViewController* firstAccountLoginPage(os::ui::NavigationController& navigation) {
  for (const Ref<os::ui::ViewController>& page : navigation.viewControllers())
    if (auto* login = dynamic_cast<KYLoginExtViewController*>(page.get())) return login;
  return nullptr;
}

}  // namespace

// ---- the address page ----

void KYForgetPWSendTokenViewController::submitWithText(const std::string& text) {
  if (KYCodeFlow::offline() || lock_) return;
  if (text.empty()) return showError(std::string("请输入您的邮箱或手机号"));
  if (KYCodeFlow::isEmail(text) || KYCodeFlow::isPhone(text)) {
    lock_ = true;
    // Stored before the check starts, because loadingSuccess reads it back to send the code once
    // the account is known to exist.
    account_ = text;
    checkUsername(text);
    lock_ = false;
    return;
  }
  showError(std::string("请输入正确的邮箱或手机号"));
}

// Stores the destination only after a request was made. loadingSuccess relies on this: it pushes
// the code page only on true, so that page gets an address which passed one of the two tests.
bool KYForgetPWSendTokenViewController::sendCode(const std::string& text) {
  KYLoginManager& manager = KYLoginManager::instance();
  if (KYCodeFlow::isEmail(text))
    manager.sendEmailCaptcha(text);
  else if (KYCodeFlow::isPhone(text))
    manager.sendForgetPasswordPhoneCaptcha(text);
  else {
    showError(std::string("请输入正确的邮箱或手机号"));
    return false;
  }
  destination_ = text;
  return true;
}

void KYForgetPWSendTokenViewController::loadingSuccess(bool success, const Ref<os::Object>& result,
                                                       const std::optional<std::string>& error, int type) {
  // The check asks whether the name is free, so its outcomes are reversed here: success ends the
  // attempt with a message, and verdict 10008 lets the reset go on. Another verdict shows the
  // error passed in, and an answer without a dictionary shows the general retry text. Other
  // request types only hide the loading sign.
  if (type == KYMYSettingDataManager::kCheckUsername) {
    auto* reply = os::as<os::Dictionary>(result);
    if (success) {
      // The name is free, so no account has it.
      showError(std::string("该账号还未注册，请先注册"));
    } else if (reply && KYReplyVerdict::of(reply) == 10008) {
      // The name is taken: the account exists.
      Ref<KYForgetPWSendTokenViewController> self(this);
      // The block holds a reference, so the page lives until it has run even if it leaves the
      // stack in between.
      os::RunLoop::main().post([self] {
        if (self->sendCode(self->account_.value_or("")))
          pushResetPage(*self, os::make<KYForgetPWInputTokenViewController>(self->destination_.value_or("")));
      });
    } else if (reply) {
      showError(error);
    } else {
      showError(std::string("发送失败，请重试"));
    }
  }
  hideLoading();
}

// ---- the code page ----

KYForgetPWInputTokenViewController::KYForgetPWInputTokenViewController(std::string destination)
    : KYCodePage("忘记密码", std::move(destination)) {
  // A check that fails in transport is reported only as a failed login: it frees the page.
  failureObserver_ = os::NotificationCenter::defaultCenter().observe(
      kKyCPLoginNotification, nullptr, [this](const os::Notification& n) {
        // A login notification without error_info leaves the lock alone, so a check that is still
        // pending stays protected.
        if (n.userInfo.is_object() && n.userInfo.contains("error_info")) lock_ = false;
      });
}

void KYForgetPWInputTokenViewController::viewWillAppear(bool animated) {
  KYCodePage::viewWillAppear(animated);
  lock_ = false;
}

void KYForgetPWInputTokenViewController::resendToken() {
  // Shares the lock with submitWithToken, so no new code is requested while an entered one is
  // being checked.
  if (KYCodeFlow::offline() || lock_) return;
  lock_ = true;
  sendCode(destination_);
  restartCountDown();
  lock_ = false;
}

bool KYForgetPWInputTokenViewController::sendCode(const std::string& destination) {
  KYLoginManager& manager = KYLoginManager::instance();
  if (KYCodeFlow::isEmail(destination)) {
    manager.sendEmailCaptcha(destination);
    return true;
  }
  if (KYCodeFlow::isPhone(destination)) {
    manager.sendForgetPasswordPhoneCaptcha(destination);
    return true;
  }
  return false;
}

// Both local tests come before the lock, so a code rejected here can be corrected and entered
// again at once. After them the lock stays set when this method returns; checkEnd clears it when
// the reply comes.
void KYForgetPWInputTokenViewController::submitWithToken(const std::string& token) {
  if (KYCodeFlow::offline() || lock_) return;
  if (token.empty()) return showError(std::string("请输入验证码"));
  if (!KYUtil::validateSecurityCode(token)) return showError(std::string("验证码错误"));
  lock_ = true;
  checkCode(token, destination_);
}

// A failed check keeps the player on this page with the reason shown. The lock is released on both
// paths, so the page also takes a code again if the player comes back to it.
void KYForgetPWInputTokenViewController::checkEnd(const os::Notification& notification) {
  if (!KYCodeFlow::replySucceeded(notification.object))
    showError(KYCodeFlow::failureText(notification.object));
  else
    pushResetPage(*this, os::make<KYForgetPWResetPasswordViewController>(destination_));
  lock_ = false;
}

// ---- the new-password page ----

void KYForgetPWResetPasswordViewController::loadView() {
  // The base call goes first because the form is added to the view it provides.
  KYBaseViewController::loadView();
  resetPasswordView_ = KYResetPasswordView::kyResetPasswordView();
  resetPasswordView_->setDelegate(this);
  view()->addSubview(resetPasswordView_);
}

void KYForgetPWResetPasswordViewController::viewDidLoad() {
  KYBaseViewController::viewDidLoad();
  resetPasswordView_->topBar()->setTitle("重置密码");
  resetPasswordView_->passwordTextField()->setDelegate(this);
  resetPasswordView_->confirmPasswordTextField()->setDelegate(this);
  // The answer to resetPassword comes back only through this notification, so the subscription is
  // made before the player can submit anything.
  resetObserver_ = os::NotificationCenter::defaultCenter().observe(
      kKyCPResetPasswordNotification, nullptr, [this](const os::Notification& n) { resetPasswordEnd(n); });
}

void KYForgetPWResetPasswordViewController::deviceOrientationDidChange() {
  KYBaseViewController::deviceOrientationDidChange();
  // The form is null before loading and after viewDidUnload, and a rotation can arrive then.
  if (resetPasswordView_) resetPasswordView_->layoutWithInterfaceOrientation(resetOrientation());
}

void KYForgetPWResetPasswordViewController::kyTopBarButtonDidTapped(int index) {
  if (index == 1) back();
}

void KYForgetPWResetPasswordViewController::submitWithPassword(const std::string& password,
                                                               const std::string& confirmPassword) {
  // Emptiness is tested first, since two empty fields would pass the comparison below. For example
  // "abc" with "" asks for a password, while "abc" with "abd" reports that the two differ.
  if (password.empty() || confirmPassword.empty()) return showError(std::string("请输入您的密码"));
  if (password != confirmPassword) return showError(std::string("两次密码输入不一致"));
  resetPassword(password);
}

void KYForgetPWResetPasswordViewController::resetPassword(const std::string& password) {
  if (KYCodeFlow::offline()) return;
  // Whatever is not an e-mail address is treated as a phone number. That holds because the first
  // page lets nothing else through as a destination.
  if (KYCodeFlow::isEmail(destination_))
    KYLoginManager::instance().updatePwdByEmail(destination_, password);
  else
    KYLoginManager::instance().updatePwdByPhone(destination_, password);
}

void KYForgetPWResetPasswordViewController::resetPasswordEnd(const os::Notification& notification) {
  // A failure leaves the form open for another try. After a success the way back waits for the
  // alert's button.
  if (!KYCodeFlow::replySucceeded(notification.object)) return showError(KYCodeFlow::failureText(notification.object));
  os::ui::AlertView::make("修改密码成功", "请使用新密码重新登录", this, std::string("OK"), {})->show();
}

void KYForgetPWResetPasswordViewController::alertViewClickedButtonAtIndex(os::ui::AlertView*, int) {
  // The reference keeps this page alive through the block: popping takes it off the stack, which
  // may hold the last other reference. Without a navigation stack or a login page in it, the
  // player stays here.
  Ref<KYForgetPWResetPasswordViewController> self(this);
  os::RunLoop::main().post([self] {
    os::ui::NavigationController* navigation = self->navigationController();
    if (!navigation) return;
    KYLoginExtViewController* login = firstAccountLoginPage(*navigation);
    if (!login) return;
    login->setAccount(self->destination_);
    // The page shows its account when its view loads, which it did long ago: the field shows the
    // address now, as the player expects on coming back.
    if (KYLoginExtView* form = login->loginExtView()) form->accountTextField()->setText(self->destination_);
    navigation->popToViewController(login, true);
  });
}

// Return in the first field moves on to the confirmation, and in the confirmation it submits the
// form. The form may already be unloaded, hence the test before its fields are compared.
bool KYForgetPWResetPasswordViewController::textFieldShouldReturn(os::ui::TextField* field) {
  if (!resetPasswordView_) return true;
  if (field == resetPasswordView_->passwordTextField())
    resetPasswordView_->confirmPasswordTextField()->becomeFirstResponder();
  else if (field == resetPasswordView_->confirmPasswordTextField())
    resetPasswordView_->submit();
  return true;
}

/*
 * Carries one address or phone number through three pages, each handing it to the next through its
 * constructor. Each page checks its input locally, asks the login manager or the code flow for the
 * rest, and moves on only when a successful reply arrives. The last page keeps the password until
 * the registration reply, because it then logs in with it. Replies come back in different ways: a
 * typed callback on the first page, notifications on the second and third, and a method called by
 * name after the login.
 */
#include "REZuzIravurev/Screens/KYRegisterViewControllers.h"

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Login/KYLoginManager.h"
#include "REZuzIravurev/Screens/KYCodeFlow.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/Log.h"
#include "os/foundation/Notification.h"
#include "os/foundation/RunLoop.h"
#include "os/runtime/Runtime.h"
#include "os/ui/Application.h"
#include "os/ui/NavigationController.h"

using os::Ref;

namespace {

int registerOrientation() { return os::ui::Application::shared().statusBarOrientation(); }

// Does nothing when the page is no longer, or not yet, in a navigation stack, so a late reply
// cannot push onto one that is gone.
void pushAnimated(os::ui::ViewController& from, const Ref<os::ui::ViewController>& page) {
  if (os::ui::NavigationController* navigation = from.navigationController()) navigation->pushViewController(page, true);
}

}  // namespace

// ---- the address page ----

void KYRegisterSendTokenViewController::viewDidLoad() {
  KYAddressPage::viewDidLoad();
  sendTokenView_->textField()->setPlaceholder("请输入您的邮箱地址或手机号");
}

void KYRegisterSendTokenViewController::submitWithText(const std::string& text) {
  if (KYCodeFlow::offline()) return;
  if (text.empty()) return showError(std::string("请输入您的邮箱或手机号"));
  if (KYCodeFlow::isEmail(text) || KYCodeFlow::isPhone(text)) {
    // Kept for loadingSuccess(), which uses this value and not the field, so an edit made while
    // the check runs does not change where the code goes.
    destination_ = text;
    checkUsername(text);
    return;
  }
  showError(std::string("请输入正确的邮箱或手机号"));
}

void KYRegisterSendTokenViewController::loadingSuccess(bool success, const Ref<os::Object>&,
                                                       const std::optional<std::string>& error, int type) {
  // Replies of another type only close the loading view below.
  if (type == KYMYSettingDataManager::kCheckUsername) {
    if (success) {
      // The name is still free: the code goes out first, then the code page follows.
      Ref<KYRegisterSendTokenViewController> self(this);
      // The queued step holds a reference to the page, so the page lives until the code is sent
      // and the next page pushed, even if it is popped in between.
      os::RunLoop::main().post([self] {
        const std::string destination = self->destination_.value_or("");
        KYLoginManager& manager = KYLoginManager::instance();
        if (KYCodeFlow::isEmail(destination))
          manager.sendEmailCaptcha(destination);
        else if (KYCodeFlow::isPhone(destination))
          manager.sendPhoneCaptcha(destination);
        pushAnimated(*self, os::make<KYRegisterInputTokenViewController>(destination));
      });
    } else {
      showError(error);
    }
  }
  // Reached on success, on failure and for other reply types alike, so the loading view cannot
  // stay up after a reply.
  hideLoading();
}

// ---- the code page ----

void KYRegisterInputTokenViewController::resendToken() {
  // Returning here also leaves the count-down as it was, so it restarts only after the request
  // step has been passed.
  if (KYCodeFlow::offline()) return;
  sendCode(destination_);
  restartCountDown();
}

// The e-mail test comes first and returns, so one call asks for at most one code; false means the
// destination is neither kind and nothing was sent.
bool KYRegisterInputTokenViewController::sendCode(const std::string& destination) {
  KYLoginManager& manager = KYLoginManager::instance();
  if (KYCodeFlow::isEmail(destination)) {
    manager.sendEmailCaptcha(destination);
    return true;
  }
  if (KYCodeFlow::isPhone(destination)) {
    manager.sendPhoneCaptcha(destination);
    return true;
  }
  return false;
}

void KYRegisterInputTokenViewController::submitWithToken(const std::string& token) {
  if (KYCodeFlow::offline()) return;
  if (token.empty()) return showError(std::string("请输入验证码"));
  // The format is checked on the device first, so a malformed code gets its message without a
  // request; checkEnd() handles the outcome of a well-formed one.
  if (KYUtil::validateSecurityCode(token)) return checkCode(token, destination_);
  showError(std::string("验证码错误"));
}

void KYRegisterInputTokenViewController::checkEnd(const os::Notification& notification) {
  if (!KYCodeFlow::replySucceeded(notification.object)) return showError(KYCodeFlow::failureText(notification.object));
  // The same destination goes on to the last page, where it becomes the account name.
  pushAnimated(*this, os::make<KYRegisterViewController>(destination_));
}

// ---- the nick-name and password page ----

KYRegisterViewController::KYRegisterViewController(std::string destination) : destination_(std::move(destination)) {
  // The login manager calls the page back by selector when the login after the registration ends.
  static os::Registration runtimeClass = os::runtime::ClassBuilder<KYRegisterViewController>("KYRegisterViewController")
                                             .method("close", &KYBaseViewController::close)
                                             .registerClass();
  // The callback uses this, so the subscription is held as a member and must not outlive the page.
  registerObserver_ = os::NotificationCenter::defaultCenter().observe(
      kKyCPRegisterNotification, nullptr, [this](const os::Notification& n) { registerEnd(n); });
}

void KYRegisterViewController::loadView() {
  KYBaseViewController::loadView();
  registerView_ = KYRegisterView::kyRegisterView();
  // The view is handed its delegate as soon as it exists; this covers both the form's button and
  // the top bar.
  registerView_->setDelegate(this);
  view()->addSubview(registerView_);
}

void KYRegisterViewController::viewDidLoad() {
  KYBaseViewController::viewDidLoad();
  registerView_->topBar()->setTitle("注册账号");
  for (KYTextField* field : {registerView_->nickTextField(), registerView_->passwordTextField(),
                             registerView_->confirmPasswordTextField()})
    field->setDelegate(this);
  // Picks the wording by the kind of destination. If it is neither an e-mail address nor a phone
  // number, tip is null and the label is left alone.
  const char* tip = KYCodeFlow::isEmail(destination_)   ? "您填写的邮箱是：%s其将与账号绑定，请确认后设置昵称密码。"
                    : KYCodeFlow::isPhone(destination_) ? "您填写的手机是：%s其将与账号绑定，请确认后设置昵称密码。"
                                                        : nullptr;
  if (tip) registerView_->tipsLabel()->cnvSetUILabelText(os::format(tip, destination_.c_str()), destination_);
}

void KYRegisterViewController::deviceOrientationDidChange() {
  KYBaseViewController::deviceOrientationDidChange();
  // The view is absent before loading and after viewDidUnload(), yet an orientation change can
  // still arrive then.
  if (registerView_) registerView_->layoutWithInterfaceOrientation(registerOrientation());
}

void KYRegisterViewController::kyTopBarButtonDidTapped(int index) {
  if (index == 1) back();
}

void KYRegisterViewController::submitWithNick(const std::string& nick, const std::string& password,
                                              const std::string& confirmPassword) {
  if (KYCodeFlow::offline()) return;
  // The checks stop at the first failure, so the user sees one message at a time, and an empty
  // nick gets its own message before the format is judged.
  if (nick.empty()) return showError(std::string("请输入昵称"));
  // The message names a length the client does not check; the server decides.
  if (!KYUtil::validateNickname(nick)) return showError(std::string("昵称应为数字、中英文，4-16位字符"));
  if (password.empty() || confirmPassword.empty()) return showError(std::string("请输入密码"));
  if (password != confirmPassword) return showError(std::string("两次密码输入不一致"));
  // Stored only once every check has passed; registerEnd() needs the password again after the
  // reply.
  nickName_ = nick;
  password_ = password;
  kyRegister();
}

void KYRegisterViewController::kyRegister() {
  KYLoginManager::instance().kr_register(destination_, nickName_.value_or(""), password_.value_or(""));
}

void KYRegisterViewController::registerEnd(const os::Notification& notification) {
  if (!KYCodeFlow::replySucceeded(notification.object)) return showError(KYCodeFlow::failureText(notification.object));
  // The name "close" must match the method registered with the runtime class in the constructor,
  // or the login could not call the page back.
  KYLoginManager::instance().loginWithAccount(destination_, password_.value_or(""), this, "close");
}

bool KYRegisterViewController::textFieldShouldReturn(os::ui::TextField* field) {
  if (!registerView_) return true;
  // Return moves down the form: nick, password, repeated password, then the same submit() as the
  // button.
  if (field == registerView_->nickTextField())
    registerView_->passwordTextField()->becomeFirstResponder();
  else if (field == registerView_->passwordTextField())
    registerView_->confirmPasswordTextField()->becomeFirstResponder();
  else if (field == registerView_->confirmPasswordTextField())
    registerView_->submit();
  return true;
}

bool KYRegisterViewController::textFieldShouldChangeCharacters(os::ui::TextField*, os::Utf16Range,
                                                               const std::string& text) {
  // Judges the inserted text as a whole: a paste containing one reserved character is refused
  // entirely, not trimmed.
  return !KYCodeFlow::hasReservedCharacter(text);
}

/*
 * Leads a player through the upgrade by e-mail or phone number in a chain of pushed pages. The
 * first page checks the account name; an e-mail address then goes straight to the details page,
 * while a phone number passes through the code page first. The account and the kind travel from
 * page to page as constructor arguments, and each page sends through its own manager and goes on
 * from loadingSuccess. The details page completes the session and returns to the bottom of the
 * navigation stack. The last function picks the page for an action number of the user centre.
 */
#include "REZuzIravurev/UserCenter/KYPerfectViewControllers.h"

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Forum/KYForumLoginAttempt.h"
#include "REZuzIravurev/Screens/KYCodeFlow.h"
#include "REZuzIravurev/Screens/Login/KYLoginFormParts.h"
#include "REZuzIravurev/UI/KYCNVLabel.h"
#include "REZuzIravurev/UI/KYCountDownButton.h"
#include "REZuzIravurev/UserCenter/KYPerfectThirdPartyViewController.h"
#include "REZuzIravurev/UserCenter/KYUserCenterViewController.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Touch.h"
#include "os/values/Utf16.h"

using os::Ref;

namespace {

constexpr int kPerfectResendSeconds = 60;
// Both limits count UTF-16 units, as the fields' change check does.
constexpr std::size_t kPerfectEmailLimit = 50;
constexpr std::size_t kPerfectMobileLimit = 11;
constexpr double kPerfectBackDelay = 2;

const char* perfectTitle(bool email) { return email ? "使用邮箱升级账号" : "使用手机升级账号"; }
int perfectOrientation() { return os::ui::Application::shared().statusBarOrientation(); }

}  // namespace

// ---- the account page ----

bool KYPerfectRoutePageTouches::gestureRecognizerShouldReceiveTouch(os::ui::GestureRecognizer&,
                                                                   const os::ui::Touch& touch) {
  // Refuses a touch that lands on a button, which leaves the tap to the button. A touch without a
  // view gives a null cast and is accepted.
  return !dynamic_cast<os::ui::Button*>(touch.view().get());
}

void KYPerfectSendTokenViewController::loadView() {
  KYPerfectBasicViewController::loadView();
  sendTokenView_ = KYSendTokenView::kySendTokenView();
  sendTokenView_->setDelegate(this);
  view()->addSubview(sendTokenView_);
}

void KYPerfectSendTokenViewController::viewDidLoad() {
  // The base call makes the manager that submitWithText and sendCode use without a null test; the
  // same order matters on the two pages below.
  KYPerfectBasicViewController::viewDidLoad();
  sendTokenView_->topBar()->setTitle(perfectTitle(isEmail_));
  KYBorderedTextField* field = sendTokenView_->textField();
  field->setPlaceholder(isEmail_ ? "请输入您的邮箱地址" : "请输入您的手机号");
  if (!isEmail_) field->setKeyboardType(KYLoginForm::kKeyboardNumbersAndPunctuation);
  field->setDelegate(this);
}

void KYPerfectSendTokenViewController::deviceOrientationDidChange() {
  KYPerfectBasicViewController::deviceOrientationDidChange();
  if (sendTokenView_) sendTokenView_->layoutWithInterfaceOrientation(perfectOrientation());
}

void KYPerfectSendTokenViewController::kyTopBarButtonDidTapped(int index) {
  // Index 1 is the back button; taps with another index are ignored.
  if (index == 1) back();
}

bool KYPerfectSendTokenViewController::textFieldShouldReturn(os::ui::TextField*) {
  if (sendTokenView_) sendTokenView_->submit();
  return true;
}

bool KYPerfectSendTokenViewController::textFieldShouldChangeCharacters(os::ui::TextField* field, os::Utf16Range range,
                                                                       const std::string&) {
  // Deleting or replacing text is let through even in a full field, otherwise the player couldn't
  // correct it. Plain typing is checked: a phone field with 10 units takes one more, one with 11
  // takes none.
  if (range.length != 0) return true;
  return os::utf16Length(field->text()) < (isEmail_ ? kPerfectEmailLimit : kPerfectMobileLimit);
}

// The checks stop at the first failure, so one message is shown and nothing is sent. When
// offline() holds, the method ends without a message of its own.
void KYPerfectSendTokenViewController::submitWithText(const std::string& text) {
  if (KYCodeFlow::offline()) return;
  if (text.empty()) return showError(std::string(isEmail_ ? "请输入您的邮箱地址" : "请输入您的手机号"));
  if (isEmail_ && !KYUtil::validateEmail(text)) return showError(std::string("请输入正确的邮箱地址"));
  if (!isEmail_ && !KYUtil::validateTel(text)) return showError(std::string("请输入正确的手机号"));
  // Kept because loadingSuccess isn't told which account was checked and reads it from here to
  // open the next page.
  account_ = text;
  mainDataManager_->checkUsername(text);
  later(this, [](KYPerfectSendTokenViewController& page) { page.showOverlay(); });
}

// The result says whether a code was requested: false for the e-mail kind, where nothing is sent.
bool KYPerfectSendTokenViewController::sendCode(const std::string& number) {
  if (isEmail_) return false;
  mainDataManager_->bangingNewMoblie(number);
  return true;
}

void KYPerfectSendTokenViewController::loadingSuccess(bool success, const Ref<os::Object>&,
                                                      const std::optional<std::string>& error, int type) {
  // The error is captured by value because the block runs after this call has returned, when the
  // caller's string may no longer exist.
  later(this, [success, error, type](KYPerfectSendTokenViewController& page) {
    if (type == KYMYSettingDataManager::kCheckUsername) {
      const std::string account = page.account_.value_or("");
      // A failed check keeps the player on this page with the server's text. The flag given to the
      // next page repeats isEmail_, so titles and texts stay the same kind all along the chain.
      if (!success)
        page.showError(error);
      else if (page.isEmail_)
        page.push(os::make<KYPerfectAccountDetailViewController>(account, true));
      else
        page.push(os::make<KYPerfectInputTokenViewController>(account, false));
    }
    // Outside the type test, so the overlay also goes away after a reply of another type.
    page.hideOverlays();
  });
}

// ---- the code page ----

void KYPerfectInputTokenViewController::loadView() {
  KYPerfectBasicViewController::loadView();
  inputTokenView_ = KYInputTokenView::kyInputTokenView();
  inputTokenView_->setDelegate(this);
  view()->addSubview(inputTokenView_);
}

void KYPerfectInputTokenViewController::viewDidLoad() {
  KYPerfectBasicViewController::viewDidLoad();
  inputTokenView_->topBar()->setTitle(perfectTitle(isEmail_));
  inputTokenView_->tipsLabel()->cnvSetUILabelText("验证码已发往：" + account_, account_);
  // The wait before a resend begins as soon as the page has loaded, not at the first press of the
  // button.
  inputTokenView_->resendButton()->startCountDown(kPerfectResendSeconds);
  inputTokenView_->textField()->setDelegate(this);
}

void KYPerfectInputTokenViewController::deviceOrientationDidChange() {
  KYPerfectBasicViewController::deviceOrientationDidChange();
  if (inputTokenView_) inputTokenView_->layoutWithInterfaceOrientation(perfectOrientation());
}

void KYPerfectInputTokenViewController::kyTopBarButtonDidTapped(int index) {
  if (index == 1) back();
}

bool KYPerfectInputTokenViewController::textFieldShouldReturn(os::ui::TextField*) {
  if (inputTokenView_) inputTokenView_->submit();
  return true;
}

// Empty and malformed codes are turned away here, so they cost no request.
void KYPerfectInputTokenViewController::checkToken(const std::string& code) {
  if (KYCodeFlow::offline()) return;
  if (code.empty()) return showError(std::string("请输入验证码"));
  if (!KYUtil::validateSecurityCode(code)) return showError(std::string("验证码错误"));
  // sendMobileCode receives the code but not the phone number, so the number is put on the manager
  // beforehand.
  mainDataManager_->setStringInfo(account_);
  mainDataManager_->sendMobileCode(code, false, std::nullopt);
}

void KYPerfectInputTokenViewController::resendToken() {
  if (KYCodeFlow::offline()) return;
  sendToken();
  // Restarted without waiting for the reply: if sending fails, the message appears while the 60
  // seconds go on running.
  if (inputTokenView_) inputTokenView_->resendButton()->startCountDown(kPerfectResendSeconds);
}

void KYPerfectInputTokenViewController::sendToken() {
  // For the e-mail kind this does nothing.
  if (!isEmail_) mainDataManager_->bangingNewMoblie(account_);
}

void KYPerfectInputTokenViewController::loadingSuccess(bool success, const Ref<os::Object>&,
                                                       const std::optional<std::string>& error, int type) {
  if (type == KYMYSettingDataManager::kSendMobileCaptcha) {
    // A code sent successfully needs no reaction, because the countdown already shows it; a
    // failure shows its text.
    if (!success) showError(error);
    return;
  }
  if (type != KYMYSettingDataManager::kCheckMobileCaptcha) return;
  if (!success) return showError(error);
  // Reached after a confirmed code alone, so the phone route can't get to the details page from
  // here without one.
  later(this, [](KYPerfectInputTokenViewController& page) {
    page.push(os::make<KYPerfectAccountDetailViewController>(page.account_, page.isEmail_));
  });
}

// ---- the account-details page ----

void KYPerfectAccountDetailViewController::loadView() {
  KYPerfectBasicViewController::loadView();
  perfectAccountDetailView_ = KYRegisterView::kyRegisterView();
  perfectAccountDetailView_->setDelegate(this);
  view()->addSubview(perfectAccountDetailView_);
}

void KYPerfectAccountDetailViewController::viewDidLoad() {
  KYPerfectBasicViewController::viewDidLoad();
  KYRegisterView* form = perfectAccountDetailView_.get();
  form->topBar()->setTitle(perfectTitle(isEmail_));
  form->tipsLabel()->cnvSetUILabelText(std::string(isEmail_ ? "您填写的邮箱是：" : "您填写的手机是：") + account_ +
                                           "其将与账号绑定，请确认后设置昵称密码。",
                                       account_);
  form->nickTextField()->setDelegate(this);
  form->passwordTextField()->setDelegate(this);
  form->confirmPasswordTextField()->setDelegate(this);
}

void KYPerfectAccountDetailViewController::deviceOrientationDidChange() {
  KYPerfectBasicViewController::deviceOrientationDidChange();
  if (perfectAccountDetailView_) perfectAccountDetailView_->layoutWithInterfaceOrientation(perfectOrientation());
}

void KYPerfectAccountDetailViewController::kyTopBarButtonDidTapped(int index) {
  if (index == 1) back();
}

// The return key walks from nick name to password to confirmation, and submits from the last
// field.
bool KYPerfectAccountDetailViewController::textFieldShouldReturn(os::ui::TextField* field) {
  KYRegisterView* form = perfectAccountDetailView_.get();
  if (!form) return true;
  if (field == form->nickTextField())
    form->passwordTextField()->becomeFirstResponder();
  else if (field == form->passwordTextField())
    form->confirmPasswordTextField()->becomeFirstResponder();
  else if (field == form->confirmPasswordTextField())
    form->submit();
  return true;
}

void KYPerfectAccountDetailViewController::submitWithNick(const std::string& nick, const std::string& password,
                                                          const std::string& confirmPassword) {
  if (KYCodeFlow::offline()) return;
  if (nick.empty()) return showError(std::string("请输入昵称"));
  // The nick name is measured by convertToInt and the password in UTF-16 units, so the two limits
  // need not count a character alike.
  const int length = KYUtil::convertToInt(nick);
  if (length < 4 || length > 16) return showError(std::string("昵称由4到16位字符组成"));
  if (password.empty() || confirmPassword.empty()) return showError(std::string("请输入密码"));
  const std::size_t passwordLength = os::utf16Length(password);
  // Both ends are included: 6 and 16 units pass, 5 and 17 are refused.
  if (passwordLength < 6 || passwordLength > 16) return showError(std::string("密码由6到16位字母及数字组成"));
  // Equality also settles the confirmation's length, which is why just the first password was
  // measured above.
  if (password != confirmPassword) return showError(std::string("两次密码输入不一致"));
  // Stored before sending because the reply handler takes the nick name from here, not from the
  // reply.
  nickname_ = nick;
  mainDataManager_->registerWithMain(account_, nick, password);
}

void KYPerfectAccountDetailViewController::loadingSuccess(bool success, const Ref<os::Object>&,
                                                          const std::optional<std::string>& error, int type) {
  if (type != KYMYSettingDataManager::kCompleteAccount) return;
  if (!success) return showError(error);
  // Runs first, so the session is already a full account when the forum cookie is requested and
  // the message appears.
  updateInfo(account_, nickname_.value_or(""));
  KYForumLoginAttempt::requestForCookie();
  showError(std::string(isEmail_ ? "完善成功，您以后可以用此邮箱地址登录" : "完善成功，您以后可以用此手机登录"));
  // Leaves the message up for 2 seconds; if the page has gone by then, nothing happens.
  later(this, [](KYPerfectAccountDetailViewController& page) { page.backToUserCenter(); }, kPerfectBackDelay);
}

void KYPerfectAccountDetailViewController::updateInfo(const std::string& username, const std::string& nickname) {
  // Login type 0 marks an account with a name and password of its own, and unlike the
  // outside-account page this one also replaces the user name.
  completeSession(0, username, nickname);
}

void KYPerfectAccountDetailViewController::backToUserCenter() {
  later(this, [](KYPerfectAccountDetailViewController& page) {
    // Removes all the upgrade pages at once, not just this one. A page that is no longer in a
    // navigation stack has no controller, hence the test.
    if (os::ui::NavigationController* navigation = page.navigationController()) navigation->popToRootViewController(true);
  });
}

// ---- the user centre's upgrade actions ----

Ref<os::ui::ViewController> KYUserCenterViewController::upgradePage(int action) {
  switch (action) {
    case 6:
    case 7:
      return os::make<KYPerfectSendTokenViewController>(action == 7);
    case 8:
      return os::make<KYPerfectThirdPartyViewController>(2);
    case 9:
      return os::make<KYPerfectThirdPartyViewController>(1);
    case 10:
      return os::make<KYPerfectThirdPartyViewController>(3);
    default:
      return nullptr;
  }
}

/*
 * Takes two account changes, a new nick name and a new password, from typed text to closed page.
 * The form hands its text to the page, which checks it locally, stops at the first broken rule and
 * passes good input to its manager; the answer comes back in loadingSuccess. There the lock is
 * released before anything else, so a refused change can be sent again. A new nick name is first
 * written to the app's own stores and then needs a worker thread for the forum session, while a
 * new password needs just a delay before the page goes.
 */
#include "REZuzIravurev/UserCenter/KYBindingProfileViewControllers.h"

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Forum/KYForumLoginAttempt.h"
#include "REZuzIravurev/Screens/KYCodeFlow.h"
#include "REZuzIravurev/UI/KYTextField.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "REZuzIravurev/UserCenter/KYUserCenterViewController.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/dispatch/DetachedThread.h"
#include "os/dispatch/MainThread.h"
#include "os/foundation/Notification.h"
#include "os/foundation/RunLoop.h"
#include "os/values/Utf16.h"
#include "os/ui/Application.h"
#include "os/ui/ProgressOverlay.h"
#include "os/values/ValueConversion.h"

using os::Ref;
using os::ui::Rect;

namespace {

int profileOrientation() { return os::ui::Application::shared().statusBarOrientation(); }

constexpr const char kNicknameRule[] = "昵称应为数字、中英文，4-16位字符";
constexpr double kPasswordPopDelay = 1.5;

}  // namespace

// ---- the password form ----

Ref<KYUpdatePasswordView> KYUpdatePasswordView::kyUpdatePasswordView() {
  if (KYUIKitHelper::deviceIsIPad()) return create<KYUpdatePasswordViewIpad>();
  return create<KYUpdatePasswordViewIphone>();
}

KYUpdatePasswordView::KYUpdatePasswordView() {
  textFieldArea_ = fieldArea("common_triple_input.png");
  addSubview(textFieldArea_);
  oldPasswordTextField_ = areaField("输入旧密码", true, kReturnKeyNext);
  passwordTextField_ = areaField("输入新密码", true, kReturnKeyNext);
  confirmPasswordTextField_ = areaField("再次输入新密码", true, kReturnKeyDone);
  for (const Ref<KYTextField>& field : {oldPasswordTextField_, passwordTextField_, confirmPasswordTextField_})
    textFieldArea_->addSubview(field);
  submitButton_ = uiGenerator_->kyTypeButtonWithFrame(Rect(), 0, "确定");
  onTap(*submitButton_, [this] { submit(); });
  addSubview(submitButton_);
}

void KYUpdatePasswordView::setDelegate(KYUpdatePasswordViewDelegate* delegate) {
  // Setting the same delegate again ends here, so the top bar is touched only on a real change.
  if (delegate_.get() == delegate) return;
  delegate_ = delegate;
  setTopBarDelegate(delegate);
}

void KYUpdatePasswordView::submit() {
  dismissKeyboard();
  // A text for which trimText gives no value reaches the delegate as an empty string, which the
  // page's empty checks then report.
  auto trimmed = [](KYTextField* field) { return KYUtil::trimText(field->text()).value_or(""); };
  if (KYUpdatePasswordViewDelegate* d = delegate_.get())
    d->submitWithOldPassword(trimmed(oldPasswordTextField_.get()), trimmed(passwordTextField_.get()),
                             trimmed(confirmPasswordTextField_.get()));
}

void KYUpdatePasswordView::dismissKeyboard() {
  resignFirst({oldPasswordTextField_.get(), passwordTextField_.get(), confirmPasswordTextField_.get()});
}

// The three rows of 40 start 50 apart in the 150 high frame, at 5, 55 and 105, which leaves 5
// above and below each. The fields keep 10 free on both sides, so an area 280 wide gives fields
// 260 wide.
void KYUpdatePasswordView::layoutFields(double areaX, double areaWidth) {
  textFieldArea_->setFrame(Rect(areaX, 70, areaWidth, 150));
  const double fieldWidth = areaWidth - 20;
  oldPasswordTextField_->setFrame(Rect(10, 5, fieldWidth, 40));
  passwordTextField_->setFrame(Rect(10, 55, fieldWidth, 40));
  confirmPasswordTextField_->setFrame(Rect(10, 105, fieldWidth, 40));
}

// Both phone layouts leave 10 beside the input frame and centre the button: (300 - 135) / 2 is
// 82.5 here, and (446 - 135) / 2 is 155.5 in landscape. The button starts at 235, which is 15
// below the frame's end at 220.
void KYUpdatePasswordViewIphone::layoutPortrait() {
  setFrame(Rect(0, 0, 300, 446));
  layoutFields(10, 280);
  submitButton_->setFrame(Rect(82.5, 235, 135, 50));
}

void KYUpdatePasswordViewIphone::layoutLandscape() {
  setFrame(Rect(0, 0, 446, 300));
  layoutFields(10, 426);
  submitButton_->setFrame(Rect(155.5, 235, 135, 50));
}

// The size does not depend on the orientation. The button is centred by (650 - 272) / 2 = 189.
void KYUpdatePasswordViewIpad::layoutWithInterfaceOrientation(int orientation) {
  KYBaseView::layoutWithInterfaceOrientation(orientation);
  setFrame(Rect(0, 0, 650, 550));
  layoutFields(20, 612);
  submitButton_->setFrame(Rect(189, 240, 272, 50));
}

// ---- the nick-name page ----

void KYBindingNicknameViewController::loadView() {
  KYBindingBasicViewController::loadView();
  sendTokenView_ = KYSendTokenView::kySendTokenView();
  sendTokenView_->setDelegate(this);
  view()->addSubview(sendTokenView_);
}

void KYBindingNicknameViewController::viewDidLoad() {
  KYBindingBasicViewController::viewDidLoad();
  sendTokenView_->topBar()->setTitle("修改昵称");
  sendTokenView_->textField()->setPlaceholder("请输入您的新昵称");
  // The form opens with the current name, so submitting it unchanged is caught by the last
  // comparison in submitWithText.
  sendTokenView_->textField()->setText(accountText("user_name"));
  sendTokenView_->textField()->setDelegate(this);
}

void KYBindingNicknameViewController::deviceOrientationDidChange() {
  KYBindingBasicViewController::deviceOrientationDidChange();
  if (sendTokenView_) sendTokenView_->layoutWithInterfaceOrientation(profileOrientation());
}

void KYBindingNicknameViewController::kyTopBarButtonDidTapped(int index) {
  if (index == 1) back();
}

bool KYBindingNicknameViewController::textFieldShouldReturn(os::ui::TextField*) {
  if (sendTokenView_) sendTokenView_->submit();
  return true;
}

// The first failed check ends the call, so one message is shown at a time. The character rule is
// tested before the length, and both share one text.
void KYBindingNicknameViewController::submitWithText(const std::string& text) {
  if (KYCodeFlow::offline()) return;
  if (text.empty()) return showError(std::string("请输入您的新昵称"));
  if (!KYUtil::validateNickname(text)) return showError(std::string(kNicknameRule));
  if (lock_) return;
  // Despite its name, convertToInt supplies the text's length in display units: 3 is refused, 4
  // and 16 pass, 17 is refused.
  const int length = KYUtil::convertToInt(text);
  if (length < 4 || length > 16) return showError(std::string(kNicknameRule));
  if (text == accountText("user_name")) return showError(std::string("新昵称与原来相同"));
  // The lock is taken before the request starts and given back in loadingSuccess; a second submit
  // in between ends at the lock check above.
  lock_ = true;
  showOverlay();
  mainDataManager_->changeNickname(text);
}

void KYBindingNicknameViewController::updateNickName(const std::string& name) {
  ReZuzIravurev::setNickname(name);
  ReZuzIravurev::defaultPlatform().updateAccountList();
}

void KYBindingNicknameViewController::loadingSuccess(bool success, const Ref<os::Object>& result,
                                                     const std::optional<std::string>& error, int type) {
  // Unlocking comes before the type and success tests, so no early return below can leave the page
  // locked.
  lock_ = false;
  hideOverlays();
  if (type != KYMYSettingDataManager::kChangeNickname) return;
  // The result has to be the name as a string. A success without one is handled as a failure, and
  // nothing is stored.
  if (!success || !os::as<os::String>(result)) return showError(error);
  const std::string name = os::textOf(result);
  updateNickName(name);
  // The name stored is the one in the reply, not the typed text. The dictionary is shared between
  // the manager copies, so other pages read the new name without a request.
  if (const Ref<os::Dictionary>& info = mainDataManager_->accountInfoDict()) info->setText("user_name", name);
  os::Notification changed;
  changed.name = KYUserNicknameChangeNotice;
  changed.sender = this;
  // Posted after the facade and the dictionary hold the name, so an observer that reads them back
  // finds the new one.
  os::NotificationCenter::defaultCenter().post(changed);
  if (sendTokenView_) os::ui::ProgressOverlay::showOn(sendTokenView_.get(), true);
  // The forum keeps the name in its session: a new one is asked for off the main thread, and the
  // page closes once it is there.
  os::Weak<KYBindingNicknameViewController> self(this);
  // The weak reference is moved from the worker into the main-thread block and locked only there.
  // The worker therefore does not keep the page alive, and a page that has gone in the meantime is
  // skipped.
  os::detachThread([self = std::move(self)]() mutable {
    KYForumLoginAttempt::requestForCookie();
    os::performOnMain(
        [self = std::move(self)] {
          Ref<KYBindingNicknameViewController> page = self.lock();
          if (!page) return;
          if (page->sendTokenView_) os::ui::ProgressOverlay::hideAllOn(page->sendTokenView_.get(), true);
          page->back();
        },
        false);
  });
}

// ---- the password page ----

void KYBindingPasswordViewController::loadView() {
  KYBindingBasicViewController::loadView();
  updatePasswordView_ = KYUpdatePasswordView::kyUpdatePasswordView();
  updatePasswordView_->setDelegate(this);
  view()->addSubview(updatePasswordView_);
}

void KYBindingPasswordViewController::viewDidLoad() {
  KYBindingBasicViewController::viewDidLoad();
  updatePasswordView_->topBar()->setTitle("修改密码");
  for (KYTextField* field : {updatePasswordView_->oldPasswordTextField(), updatePasswordView_->passwordTextField(),
                             updatePasswordView_->confirmPasswordTextField()})
    field->setDelegate(this);
}

void KYBindingPasswordViewController::deviceOrientationDidChange() {
  KYBindingBasicViewController::deviceOrientationDidChange();
  if (updatePasswordView_) updatePasswordView_->layoutWithInterfaceOrientation(profileOrientation());
}

void KYBindingPasswordViewController::kyTopBarButtonDidTapped(int index) {
  if (index == 1) back();
}

// The return key walks from the old password to the new one and on to its repetition; in that last
// field it submits the form just as the button does.
bool KYBindingPasswordViewController::textFieldShouldReturn(os::ui::TextField* field) {
  if (!updatePasswordView_) return true;
  if (field == updatePasswordView_->oldPasswordTextField()) {
    updatePasswordView_->passwordTextField()->becomeFirstResponder();
  } else if (field == updatePasswordView_->passwordTextField()) {
    updatePasswordView_->confirmPasswordTextField()->becomeFirstResponder();
  } else {
    updatePasswordView_->submit();
  }
  return true;
}

// The order of the checks decides which message appears: with the old and new password both "abc",
// the user hears that they are equal, not that three characters are too few.
void KYBindingPasswordViewController::submitWithOldPassword(const std::string& oldPassword,
                                                            const std::string& newPassword,
                                                            const std::string& confirmPassword) {
  if (KYCodeFlow::offline() || lock_) return;
  if (oldPassword.empty()) return showError(std::string("请输入原密码"));
  if (newPassword.empty() || confirmPassword.empty()) return showError(std::string("请输入新密码"));
  if (oldPassword == newPassword) return showError(std::string("新密码不能与原密码一样"));
  // The length counts UTF-16 units: a common Chinese character is one, an emoji outside the basic
  // plane is two, so eight such emoji already reach the limit of 16.
  const std::size_t length = os::utf16Length(newPassword);
  if (length < 6 || length > 16) return showError(std::string("密码由6到16位组成"));
  if (newPassword != confirmPassword) return showError(std::string("两次新密码输入不一致"));
  mainDataManager_->changePasswordOld(oldPassword, newPassword);
  lock_ = true;
}

void KYBindingPasswordViewController::loadingSuccess(bool success, const Ref<os::Object>& result,
                                                     const std::optional<std::string>& error, int type) {
  lock_ = false;
  if (type != KYMYSettingDataManager::kChangePassword) return;
  if (!success) return showError(error);
  auto* reply = os::as<os::Dictionary>(result);
  if (reply) showError(os::textOf(reply->object("msg")));
  os::Weak<KYBindingPasswordViewController> self(this);
  // The delay leaves the server's message on screen before the page closes. The timer holds the
  // page weakly, so a page destroyed earlier is left alone.
  os::RunLoop::main().after(kPasswordPopDelay, [self] {
    if (Ref<KYBindingPasswordViewController> page = self.lock()) page->back();
  });
}

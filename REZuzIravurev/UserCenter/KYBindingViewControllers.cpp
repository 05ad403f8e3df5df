/*
 * Drives the phone and e-mail binding pages, whose shared classes branch on email_ for wording,
 * checks and request types. A page hands its input to mainDataManager_ and returns at once; the
 * answer arrives later in loadingSuccess with a type telling which request it belongs to. The send
 * and code pages hold lock_ from an accepted submit until a reply, so a second submit meanwhile is
 * dropped. Moving on means pushing a new page built from the current manager, whose stringInfo
 * carries the number or address being bound. After a correct code in binding mode, the user name
 * and account list are updated, a notice is posted and the success page opens.
 */
#include "REZuzIravurev/UserCenter/KYBindingViewControllers.h"

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Screens/KYCodeFlow.h"
#include "REZuzIravurev/UI/KYCNVLabel.h"
#include "REZuzIravurev/UI/KYMessageTipView.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UI/KYTypeButton.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "REZuzIravurev/UserCenter/KYUserCenterViewController.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/Notification.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/Application.h"
#include "os/ui/NavigationController.h"
#include "os/values/Utf16.h"

using os::Ref;
using os::ui::Rect;

namespace {

int bindingOrientation() { return os::ui::Application::shared().statusBarOrientation(); }

constexpr int kResendSeconds = 60;
constexpr int kKeyboardNumberPad = 4;
constexpr std::size_t kPhoneFieldLimit = 11;
constexpr int kErrorIcon = 2;

// The send, code and success pages all take their title from here, in unbinding mode too.
const char* bindingTitle(bool email) { return email ? "绑定邮箱" : "绑定手机"; }

// Dividing by 255.0 keeps the fraction: 212 gives about 0.83, where an integer division would give
// 0.
os::ui::Color rgb(int r, int g, int b) { return os::ui::Color::rgba(r / 255.0, g / 255.0, b / 255.0); }

// `then` on the main queue with the page, when it is still there.
template <class Page, class Action>
void later(Page* page, Action then) {
  // The queued block holds only a weak reference, so a pending action does not keep a closed page
  // alive.
  os::Weak<Page> self(page);
  os::RunLoop::main().post([self, then] {
    // The strong reference lasts until the action returns, so the page cannot be destroyed halfway
    // through it.
    if (Ref<Page> alive = self.lock()) then(*alive);
  });
}

}  // namespace

// ---- the success form ----

Ref<KYBindingSuccessView> KYBindingSuccessView::kyBindingSuccessView() {
  // The base class only creates and fills the subviews; the device's subclass supplies the frames,
  // so a form should be made here.
  if (KYUIKitHelper::deviceIsIPad()) return create<KYBindingSuccessViewIpad>();
  return create<KYBindingSuccessViewIphone>();
}

// Subviews start with empty frames and the separators without an image; both come with the layout.
// The account, subject and bottom texts are filled in by the page once it has loaded.
KYBindingSuccessView::KYBindingSuccessView() {
  successTipImageView_ = os::ui::ImageView::make(KYResourceBundle::image("bindphone_success_icon.png"));
  addSubview(successTipImageView_);
  successTipLabel_ = os::ui::Label::make(Rect(), "绑定成功！");
  successTipLabel_->setTextColor(rgb(212, 92, 81));
  successTipLabel_->setFont(os::ui::Font::system(18));
  addSubview(successTipLabel_);
  accountLabel_ = uiGenerator_->kyCNVLabelWithFrame(Rect());
  mobileLabel_ = uiGenerator_->kyCNVLabelWithFrame(Rect());
  addSubview(accountLabel_);
  addSubview(mobileLabel_);
  bottomTipLabel_ = os::ui::Label::make(Rect());
  bottomTipLabel_->setTextColor(rgb(146, 146, 146));
  bottomTipLabel_->setFont(os::ui::Font::system(15));
  addSubview(bottomTipLabel_);
  successTipSeperatorView_ = os::ui::ImageView::make();
  submitButtonSeperatorView_ = os::ui::ImageView::make();
  addSubview(successTipSeperatorView_);
  addSubview(submitButtonSeperatorView_);
  submitButton_ = uiGenerator_->kyTypeButtonWithFrame(Rect(), 0, "确定");
  // The delegate is looked up at tap time, so one set after construction is used, and without one
  // the tap does nothing.
  onTap(*submitButton_, [this] {
    if (KYBindingSuccessViewDelegate* d = delegate_.get()) d->bindingCompleteBack();
  });
  addSubview(submitButton_);
}

// The same object serves twice: for the confirm button through delegate_ and for the top bar
// through its base interface.
void KYBindingSuccessView::setDelegate(KYBindingSuccessViewDelegate* delegate) {
  delegate_ = delegate;
  setTopBarDelegate(delegate);
}

// Both lines share one image, and each layout passes its own name because the line length differs:
// 280, 426 or 610.
void KYBindingSuccessView::setSeparatorImage(const std::string& name) {
  Ref<os::ui::Image> image = KYResourceBundle::image(name);
  successTipSeperatorView_->setImage(image);
  submitButtonSeperatorView_->setImage(image);
}

// Lines and labels are 280 wide, the 300 width less a margin of 10 on each side; the button is
// centred as 15 + 270 + 15.
void KYBindingSuccessViewIphone::layoutPortrait() {
  setFrame(Rect(0, 0, 300, 446));
  successTipImageView_->setFrame(Rect(10, 70, 22, 22));
  successTipLabel_->setFrame(Rect(42, 70, 200, 22));
  successTipSeperatorView_->setFrame(Rect(10, 105, 280, 1));
  accountLabel_->setFrame(Rect(10, 125, 280, 22));
  mobileLabel_->setFrame(Rect(10, 167, 280, 22));
  bottomTipLabel_->setFrame(Rect(10, 209, 280, 22));
  submitButtonSeperatorView_->setFrame(Rect(10, 300, 280, 1));
  submitButton_->setFrame(Rect(15, 320, 270, 50));
  setSeparatorImage("bindphone_seperator_iphone_portrait.png");
}

// The upper rows keep their portrait positions, but the height is only 300, so the lower line
// moves up from 300 to 230 and the button from 320 to 240, ending at 290. The button is centred at
// (446 - 270) / 2 = 88.
void KYBindingSuccessViewIphone::layoutLandscape() {
  setFrame(Rect(0, 0, 446, 300));
  successTipImageView_->setFrame(Rect(10, 70, 22, 22));
  successTipLabel_->setFrame(Rect(42, 70, 200, 22));
  successTipSeperatorView_->setFrame(Rect(10, 105, 426, 1));
  accountLabel_->setFrame(Rect(10, 125, 426, 22));
  mobileLabel_->setFrame(Rect(10, 167, 426, 22));
  bottomTipLabel_->setFrame(Rect(10, 209, 426, 22));
  submitButtonSeperatorView_->setFrame(Rect(10, 230, 426, 1));
  submitButton_->setFrame(Rect(88, 240, 270, 50));
  setSeparatorImage("bindphone_seperator_iphone_landscape.png");
}

// The frames are the same in every orientation; only the base call receives the value. The button
// is centred at (650 - 270) / 2 = 190.
void KYBindingSuccessViewIpad::layoutWithInterfaceOrientation(int orientation) {
  KYBaseView::layoutWithInterfaceOrientation(orientation);
  setFrame(Rect(0, 0, 650, 550));
  successTipImageView_->setFrame(Rect(20, 70, 22, 22));
  successTipLabel_->setFrame(Rect(52, 70, 200, 22));
  successTipSeperatorView_->setFrame(Rect(20, 105, 610, 1));
  accountLabel_->setFrame(Rect(20, 125, 300, 22));
  mobileLabel_->setFrame(Rect(20, 167, 300, 22));
  bottomTipLabel_->setFrame(Rect(20, 209, 300, 22));
  submitButtonSeperatorView_->setFrame(Rect(20, 289, 610, 1));
  submitButton_->setFrame(Rect(190, 309, 270, 50));
  setSeparatorImage("bindphone_seperator.png");
}

// ---- the send page ----

void KYBindingSendTokenPage::loadView() {
  KYBindingBasicViewController::loadView();
  sendTokenView_ = KYSendTokenView::kySendTokenView();
  sendTokenView_->setDelegate(this);
  view()->addSubview(sendTokenView_);
}

void KYBindingSendTokenPage::viewDidLoad() {
  KYBindingBasicViewController::viewDidLoad();
  sendTokenView_->topBar()->setTitle(bindingTitle(email_));
  KYBorderedTextField* field = sendTokenView_->textField();
  field->setPlaceholder(email_ ? "请输入您的邮箱地址" : "请输入您的手机号码");
  if (!email_) field->setKeyboardType(kKeyboardNumberPad);
  // Makes the page receive the field's Return key and edit checks, handled in the two textField
  // methods below.
  field->setDelegate(this);
}

void KYBindingSendTokenPage::deviceOrientationDidChange() {
  KYBindingBasicViewController::deviceOrientationDidChange();
  // viewDidUnload clears the form, so a rotation may find none to lay out.
  if (sendTokenView_) sendTokenView_->layoutWithInterfaceOrientation(bindingOrientation());
}

void KYBindingSendTokenPage::kyTopBarButtonDidTapped(int index) {
  if (index == 1) back();
}

bool KYBindingSendTokenPage::textFieldShouldReturn(os::ui::TextField*) {
  if (sendTokenView_) sendTokenView_->submit();
  return true;
}

bool KYBindingSendTokenPage::textFieldShouldChangeCharacters(os::ui::TextField* field, os::Utf16Range range,
                                                             const std::string& text) {
  if (email_) return KYCodeFlow::addressFieldAccepts(*field, range, text);
  // The length is read before the edit: with 10 units in the field another insertion passes, with
  // 11 it is refused. A non-empty range (replacing) or empty text (deleting) passes at any length,
  // so a full field can still be corrected.
  return range.length != 0 || text.empty() || os::utf16Length(field->text()) < kPhoneFieldLimit;
}

void KYBindingSendTokenPage::submitWithText(const std::string& text) {
  if (KYCodeFlow::offline() || lock_) return;
  // Returns before the lock is taken, so there is nothing to release here.
  if (text.empty()) return showError(std::string(email_ ? "请输入您的邮箱地址" : "请输入您的手机号"));
  // From here on every way out must release the lock: the format failure below does so itself, and
  // a sent request leaves it to loadingSuccess.
  lock_ = true;
  if (email_ ? !KYUtil::validateEmail(text) : !KYUtil::validateTel(text)) {
    showError(std::string(email_ ? "邮箱地址格式不正确" : "手机号格式不正确"));
    lock_ = false;
    return;
  }
  // Kept because an e-mail address is needed again when the availability reply comes back, to
  // request the code.
  account_ = text;
  mainDataManager_->checkUsername(text);
  showOverlay();
}

// A phone number needs one reply: a successful kCheckUsername opens the code page. An address
// needs two: kCheckUsername leads to bangingNewEmail, and only the successful kSendEmailCaptcha
// reply opens the page.
void KYBindingSendTokenPage::loadingSuccess(bool success, const Ref<os::Object>&,
                                            const std::optional<std::string>& error, int type) {
  lock_ = false;
  if (type == KYMYSettingDataManager::kCheckUsername && email_) {
    if (success) {
      // The return that follows skips hideOverlays, so the overlay stays up across both e-mail
      // requests.
      mainDataManager_->bangingNewEmail(account_.value_or(""));
      return;
    }
    // From the main queue, after the manager has cleared the window's overlays, so the message
    // is not taken away with them.
    if (error && !error->empty()) {
      // Copied because the block runs after this call has returned, when the referenced error may
      // be gone.
      const std::string message = *error;
      os::RunLoop::main().post([message] { KYMessageTipView::showInTopWindowWithMessage(message, kErrorIcon); });
    }
  } else if (type == KYMYSettingDataManager::kCheckUsername ||
             (email_ && type == KYMYSettingDataManager::kSendEmailCaptcha)) {
    if (success) {
      const bool email = email_;
      // The push waits in the main queue, so this handler finishes first, including the
      // hideOverlays at its end.
      later(this, [email](KYBindingSendTokenPage& page) {
        // The last argument, false, opens the code page in binding mode, so a correct code there
        // completes the binding.
        Ref<os::ui::ViewController> next;
        if (email)
          next = os::make<KYBindingEmailInputTokenViewController>(page.mainDataManager(), 2, 1, false);
        else
          next = os::make<KYBindingMobileInputTokenViewController>(page.mainDataManager(), 2, 1, false);
        page.push(next);
      });
    } else {
      showError(error);
    }
  }
  hideOverlays();
}

// ---- the code page ----

void KYBindingInputTokenPage::loadView() {
  KYBindingBasicViewController::loadView();
  inputTokenView_ = KYInputTokenView::kyInputTokenView();
  inputTokenView_->setDelegate(this);
  view()->addSubview(inputTokenView_);
}

void KYBindingInputTokenPage::viewDidLoad() {
  KYBindingBasicViewController::viewDidLoad();
  inputTokenView_->topBar()->setTitle(bindingTitle(email_));
  // The manager passed in by the previous page already holds the number or address; when it has
  // none, the tip shows just its fixed text.
  const std::string subject = mainDataManager_->stringInfo().value_or("");
  inputTokenView_->tipsLabel()->cnvSetUILabelText("验证码已发往：" + subject, subject);
  inputTokenView_->textField()->setPlaceholder("请输入验证码");
  inputTokenView_->textField()->setKeyboardType(kKeyboardNumberPad);
  inputTokenView_->textField()->setDelegate(this);
  // Counting begins with the page rather than with a tap, so a resend has to wait out the first
  // interval as well.
  inputTokenView_->resendButton()->startCountDown(kResendSeconds);
}

void KYBindingInputTokenPage::deviceOrientationDidChange() {
  KYBindingBasicViewController::deviceOrientationDidChange();
  if (inputTokenView_) inputTokenView_->layoutWithInterfaceOrientation(bindingOrientation());
}

void KYBindingInputTokenPage::kyTopBarButtonDidTapped(int index) {
  if (index == 1) back();
}

bool KYBindingInputTokenPage::textFieldShouldReturn(os::ui::TextField*) {
  if (inputTokenView_) inputTokenView_->submit();
  return true;
}

// Sends to the subject held by the manager, not to anything typed here. The countdown restarts at
// once without waiting for the reply, which arrives in loadingSuccess as the send type.
void KYBindingInputTokenPage::resendToken() {
  if (KYCodeFlow::offline()) return;
  const std::string subject = mainDataManager_->stringInfo().value_or("");
  if (email_)
    mainDataManager_->bangingNewEmail(subject);
  else
    mainDataManager_->bangingNewMoblie(subject);
  if (inputTokenView_) inputTokenView_->resendButton()->startCountDown(kResendSeconds);
}

// Empty and malformed codes are turned away before the lock is taken, so the user can correct them
// and submit again.
void KYBindingInputTokenPage::submitWithToken(const std::string& token) {
  if (KYCodeFlow::offline() || lock_) return;
  if (token.empty()) return showError(std::string("请输入验证码"));
  if (!KYUtil::validateSecurityCode(token)) return showError(std::string("验证码错误"));
  lock_ = true;
  // Only the e-mail kind shows an overlay here, and loadingSuccess hides it under the same
  // condition; change the two together.
  if (email_) showOverlay();
  // A binding names the value bound now (if any) as the old one; the ownership check of the old
  // value in unbinding mode names none.
  std::optional<std::string> old;
  // With a number already bound, binding mode sends it as the old value; an empty text leaves old
  // unset, as in a first binding.
  const std::string bound = accountText(email_ ? "email" : "mobile_number");
  if (!unBinding_ && !bound.empty()) old = bound;
  // The second argument is true when binding and false when only ownership of the old value is
  // checked.
  const bool sent = email_ ? mainDataManager_->sendEmailCode(token, !unBinding_, old)
                           : mainDataManager_->sendMobileCode(token, !unBinding_, old);
  if (!sent) {
    // Nothing to check against: the page stays usable.
    lock_ = false;
    hideOverlays();
  }
}

void KYBindingInputTokenPage::loadingSuccess(bool success, const Ref<os::Object>&,
                                             const std::optional<std::string>& error, int type) {
  lock_ = false;
  if (email_) hideOverlays();
  // Picking the two types by kind lets one body serve both; a reply of another type is ignored
  // below.
  const int check = email_ ? KYMYSettingDataManager::kCheckEmailCaptcha : KYMYSettingDataManager::kCheckMobileCaptcha;
  const int send = email_ ? KYMYSettingDataManager::kSendEmailCaptcha : KYMYSettingDataManager::kSendMobileCaptcha;
  // A resend reply only shows a message, for success and failure alike, and leaves the user on
  // this page.
  if (type == send) return showError(success ? std::optional<std::string>("验证码发送成功") : error);
  if (type != check) return;
  if (!success) return showError(error);
  KYMYSettingDataManager* manager = mainDataManager_.get();
  // A correct code here only confirms the old value, so no name is changed and no notice posted.
  // The flow goes on to a send page for the new value, which opens a second code page with
  // unBinding_ false, and that one finishes the binding.
  if (unBinding_) {
    if (email_)
      push(os::make<KYBindingEmailSendTokenViewController>(manager, 1, 2));
    else
      push(os::make<KYBindingMobileSendTokenViewController>(manager, 1, 2));
    return;
  }
  const std::string subject = manager->stringInfo().value_or("");
  os::Notification bound;
  bound.name = email_ ? KYUserBindingEmailSuccessNotice : KYUserBindingMobileSuccessNotice;
  bound.sender = this;
  // The phone key is "mobile" in the notice but "mobile_number" in the account data read by
  // submitWithToken; observers must use the former.
  bound.userInfo = {{email_ ? "email" : "mobile", subject}};
  // The name and the account list are updated before the post, so observers of the notice run
  // after both.
  ReZuzIravurev::setUserName(subject);
  ReZuzIravurev::defaultPlatform().updateAccountList();
  os::NotificationCenter::defaultCenter().post(bound);
  if (email_)
    push(os::make<KYBindingEmailSuccessViewController>(manager, 1, 2));
  else
    push(os::make<KYBindingMobileSuccessViewController>(manager, 1, 2));
}

// ---- the success page ----

void KYBindingSuccessPage::loadView() {
  KYBindingBasicViewController::loadView();
  bindingSuccessView_ = KYBindingSuccessView::kyBindingSuccessView();
  bindingSuccessView_->setDelegate(this);
  view()->addSubview(bindingSuccessView_);
}

void KYBindingSuccessPage::viewDidLoad() {
  KYBindingBasicViewController::viewDidLoad();
  bindingSuccessView_->topBar()->setTitle(bindingTitle(email_));
  // The name comes from the account data while the bound value comes from the manager, so the page
  // depends on the manager still carrying the subject.
  const std::string name = accountText("user_name");
  const std::string subject = mainDataManager_->stringInfo().value_or("");
  bindingSuccessView_->accountLabel()->cnvSetUILabelText("当前账号" + name, name);
  bindingSuccessView_->mobileLabel()->cnvSetUILabelText(
      std::string(email_ ? "绑定邮箱：" : "绑定手机：") + subject, subject);
  bindingSuccessView_->bottomTipLabel()->setText(email_ ? "您可以使用此邮箱登录本账号" : "您可以使用此手机号码登录本账号");
}

void KYBindingSuccessPage::deviceOrientationDidChange() {
  KYBindingBasicViewController::deviceOrientationDidChange();
  if (bindingSuccessView_) bindingSuccessView_->layoutWithInterfaceOrientation(bindingOrientation());
}

// Drops the whole chain of binding pages at once instead of going back to the used code page;
// outside a navigation controller it does nothing.
void KYBindingSuccessPage::bindingCompleteBack() {
  if (os::ui::NavigationController* navigation = navigationController()) navigation->popToRootViewController(true);
}

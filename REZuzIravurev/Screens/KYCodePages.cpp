/*
 * Runs the address page and the code page as the delegates of their forms. On both, loadView
 * creates the form and viewDidLoad then fills it in, so the base loadView must come first and the
 * form must exist before the title is set. Unloading drops the form, which is why the later
 * callbacks test the pointer. Requests leave through the settings data manager or KYLoginManager,
 * and a code check's answer returns as a notification handed to the subclass's checkEnd.
 */
#include "REZuzIravurev/Screens/KYCodePages.h"

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Login/KYLoginManager.h"
#include "REZuzIravurev/Screens/KYCodeFlow.h"
#include "os/foundation/Log.h"
#include "os/foundation/Notification.h"
#include "os/ui/Application.h"
#include "os/ui/ProgressOverlay.h"

namespace {

int codePageOrientation() { return os::ui::Application::shared().statusBarOrientation(); }

constexpr int kResendSeconds = 60;

}  // namespace

// ---- the address page ----

KYAddressPage::~KYAddressPage() {
  // The manager is reference counted and may outlive the page, so it must not keep a pointer to a
  // destroyed delegate.
  if (mySettingDataManager_) mySettingDataManager_->setDelegate(nullptr);
}

void KYAddressPage::loadView() {
  KYBaseViewController::loadView();
  sendTokenView_ = KYSendTokenView::kySendTokenView();
  sendTokenView_->setDelegate(this);
  view()->addSubview(sendTokenView_);
}

void KYAddressPage::viewDidLoad() {
  KYBaseViewController::viewDidLoad();
  sendTokenView_->topBar()->setTitle(title_);
  sendTokenView_->textField()->setDelegate(this);
}

void KYAddressPage::deviceOrientationDidChange() {
  KYBaseViewController::deviceOrientationDidChange();
  if (sendTokenView_) sendTokenView_->layoutWithInterfaceOrientation(codePageOrientation());
}

void KYAddressPage::kyTopBarButtonDidTapped(int index) {
  if (index == 1) back();
}

void KYAddressPage::checkUsername(const std::string& text) {
  // Nothing here takes the overlay down again; a subclass does that with hideLoading once the
  // answer is in.
  os::ui::ProgressOverlay::showOn(view(), true);
  if (!mySettingDataManager_) {
    mySettingDataManager_ = KYMYSettingDataManager::make();
    mySettingDataManager_->setDelegate(this);
  }
  mySettingDataManager_->checkUsername(text);
}

void KYAddressPage::hideLoading() {
  // An answer may come when the page has no view loaded, and then there is no overlay to remove.
  if (isViewLoaded()) os::ui::ProgressOverlay::hideAllOn(view(), true);
}

bool KYAddressPage::textFieldShouldReturn(os::ui::TextField*) {
  if (sendTokenView_) sendTokenView_->submit();
  return true;
}

bool KYAddressPage::textFieldShouldChangeCharacters(os::ui::TextField* field, os::Utf16Range range,
                                                    const std::string& text) {
  return KYCodeFlow::addressFieldAccepts(*field, range, text);
}

// ---- the code page ----

void KYCodePage::loadView() {
  KYBaseViewController::loadView();
  inputTokenView_ = KYInputTokenView::kyInputTokenView();
  inputTokenView_->setDelegate(this);
  view()->addSubview(inputTokenView_);
}

void KYCodePage::viewDidLoad() {
  KYBaseViewController::viewDidLoad();
  inputTokenView_->topBar()->setTitle(title_);
  inputTokenView_->textField()->setDelegate(this);
  inputTokenView_->tipsLabel()->cnvSetUILabelText(os::format("验证码已发往：%s", destination_.c_str()), destination_);
  restartCountDown();
  // The subscription lasts from here until viewDidUnload resets it, so a page whose view is loaded
  // again subscribes afresh. The callback uses a raw this and accepts the notification from any
  // sender.
  checkObserver_ = os::NotificationCenter::defaultCenter().observe(
      kKyCPCheckNotification, nullptr, [this](const os::Notification& n) { checkEnd(n); });
}

void KYCodePage::viewDidUnload() {
  checkObserver_.reset();
  inputTokenView_ = nullptr;
}

void KYCodePage::restartCountDown() {
  if (inputTokenView_) inputTokenView_->resendButton()->startCountDown(kResendSeconds);
}

void KYCodePage::deviceOrientationDidChange() {
  KYBaseViewController::deviceOrientationDidChange();
  if (inputTokenView_) inputTokenView_->layoutWithInterfaceOrientation(codePageOrientation());
}

void KYCodePage::kyTopBarButtonDidTapped(int index) {
  if (index == 1) back();
}

void KYCodePage::checkCode(const std::string& code, const std::string& destination) {
  // The e-mail test alone decides: a destination that fails it goes to the phone check without
  // being tested as a phone number.
  if (KYCodeFlow::isEmail(destination))
    KYLoginManager::instance().checkEmailCaptcha(destination, code);
  else
    KYLoginManager::instance().checkPhoneCaptcha(destination, code);
}

bool KYCodePage::textFieldShouldReturn(os::ui::TextField*) {
  if (inputTokenView_) inputTokenView_->submit();
  return true;
}

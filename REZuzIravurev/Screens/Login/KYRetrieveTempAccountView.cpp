/*
 * Every control is created once, in the constructor, with an empty frame, and the device variants'
 * layout methods give it a place later. The button's tap and the controller's Return handling both
 * end in submit(), which closes the keyboard and hands the trimmed texts to the weakly held
 * delegate. No input rule is applied here. The phone variant switches between two sets of frames,
 * while the tablet variant has one set for both orientations.
 */
#include "REZuzIravurev/Screens/Login/KYRetrieveTempAccountView.h"

#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "os/ui/Application.h"

using os::Ref;
using os::ui::Rect;

Ref<KYRetrieveTempAccountView> KYRetrieveTempAccountView::kyRetrieveTempAccountView() {
  return makeForDevice<KYRetrieveTempAccountView, KYRetrieveTempAccountViewIpad, KYRetrieveTempAccountViewIphone>();
}

KYRetrieveTempAccountView::KYRetrieveTempAccountView()
    : KYBaseView(Rect()), uiGenerator_(KYUIGenerator::kyUIGenerator()) {
  topBar_ = KYLoginForm::topBarWithBack();
  addSubview(topBar_);
  scrollView_ = os::ui::ScrollView::make();
  scrollView_->setShowsHorizontalScrollIndicator(false);
  addSubview(scrollView_);

  tipsLabel_ = uiGenerator_->kyLabelWithFrame(Rect());
  tipsLabel_->setText("请在首次使用临时账号登录游戏的设备相册中，找到有以下内容的图片并填写:");
  tipsLabel_->setNumberOfLines(2);
  scrollView_->addSubview(tipsLabel_);

  textFieldArea_ = KYLoginForm::doubleInputArea();
  scrollView_->addSubview(textFieldArea_);
  // The Return key types match the controller's textFieldShouldReturn: Next moves from the UID to
  // the code, Done on the code field submits.
  accountUIDTextField_ = KYLoginForm::field("请输入账号的UID", KYLoginForm::kReturnNext);
  accountUIDTextField_->setKeyboardType(KYLoginForm::kKeyboardNumbersAndPunctuation);
  textFieldArea_->addSubview(accountUIDTextField_);
  retrieveCodeTextField_ = KYLoginForm::field("请输入恢复码", KYLoginForm::kReturnDone);
  retrieveCodeTextField_->setKeyboardType(KYLoginForm::kKeyboardNumbersAndPunctuation);
  textFieldArea_->addSubview(retrieveCodeTextField_);

  submitButton_ = uiGenerator_->kyTypeButtonWithFrame(Rect(), 0, "确定");
  submitButton_->addTarget(this, [this](os::ui::Control*, unsigned) { submit(); }, os::ui::kControlEventTouchUpInside);
  scrollView_->addSubview(submitButton_);
}

// The delegate type extends the top bar's, so one object serves both and the two must change
// together; passing null clears both.
void KYRetrieveTempAccountView::setDelegate(KYRetrieveTempAccountViewDelegate* delegate) {
  if (delegate_.get() == delegate) return;
  delegate_ = delegate;
  topBar_->setDelegate(delegate);
}

void KYRetrieveTempAccountView::dismissKeyboard() {
  KYLoginForm::dismissKeyboard(accountUIDTextField_.get(), retrieveCodeTextField_.get());
}

// Empty texts are passed on as they are, because the delegate decides what is acceptable. Without
// a delegate a tap only closes the keyboard.
void KYRetrieveTempAccountView::submit() {
  dismissKeyboard();
  if (KYRetrieveTempAccountViewDelegate* d = delegate_.get())
    d->submitWithUID(KYLoginForm::trimmed(accountUIDTextField_.get()), KYLoginForm::trimmed(retrieveCodeTextField_.get()));
}

void KYRetrieveTempAccountViewIphone::layoutWithInterfaceOrientation(int orientation) {
  KYRetrieveTempAccountView::layoutWithInterfaceOrientation(orientation);
  // 3 and 4 are the landscape values; any other value gets the portrait frames.
  if (orientation == 3 || orientation == 4)
    layoutLandscape();
  else
    layoutPortrait();
  // The scroll extent ends 20 points below the button.
  scrollView_->setContentSize(os::ui::Size{scrollView_->frame().size.width, submitButton_->frame().maxY() + 20});
  // The width comes from bounds(), so this must follow the layout call that sets the form's own
  // frame: 300 in portrait, 446 in landscape.
  topBar_->setFrame(Rect(0, 0, bounds().size.width, 56));
  topBar_->layoutWithInterfaceOrientation(orientation);
}

// The scroll view fills the form below the bar: 70 + 376 = 446. The button ends at 170 + 50 = 220,
// so the extent is 240 and fits without scrolling.
void KYRetrieveTempAccountViewIphone::layoutPortrait() {
  setFrame(Rect(0, 0, 300, 446));
  scrollView_->setFrame(Rect(0, 70, 300, 376));
  tipsLabel_->setFrame(Rect(10, 0, 280, 35));
  textFieldArea_->setFrame(Rect(10, 50, 280, 100));
  accountUIDTextField_->setFrame(Rect(10, 5, 260, 40));
  retrieveCodeTextField_->setFrame(Rect(10, 55, 260, 40));
  submitButton_->setFrame(Rect(82.5, 170, 135, 50));
}

// Here the scroll view shows only 300 - 70 = 230 points, so the same extent of 240 scrolls by 10.
// The button stays centred: (446 - 135) / 2 = 155.5.
void KYRetrieveTempAccountViewIphone::layoutLandscape() {
  setFrame(Rect(0, 0, 446, 300));
  scrollView_->setFrame(Rect(0, 70, 446, 230));
  tipsLabel_->setFrame(Rect(10, 0, 426, 35));
  textFieldArea_->setFrame(Rect(10, 50, 426, 100));
  accountUIDTextField_->setFrame(Rect(10, 5, 406, 40));
  retrieveCodeTextField_->setFrame(Rect(10, 55, 406, 40));
  submitButton_->setFrame(Rect(155.5, 170, 135, 50));
}

void KYRetrieveTempAccountViewIpad::layoutWithInterfaceOrientation(int orientation) {
  KYRetrieveTempAccountView::layoutWithInterfaceOrientation(orientation);
  setFrame(Rect(0, 0, 650, 550));
  scrollView_->setFrame(Rect(0, 70, 650, 480));
  tipsLabel_->setFrame(Rect(20, 0, 610, 25));
  textFieldArea_->setFrame(Rect(20, 30, 612, 100));
  accountUIDTextField_->setFrame(Rect(10, 5, 592, 40));
  retrieveCodeTextField_->setFrame(Rect(10, 55, 592, 40));
  submitButton_->setFrame(Rect(189, 157, 272, 50));
}

/*
 * Builds the upgrade pages' controls once, in the constructor, and connects them later, when a
 * page sets itself as delegate. The main button and the background button are tied to the delegate
 * through weak pointers, so a tap arriving after the page is gone does nothing. The title bar and
 * the text field receive the same delegate directly. Fixed positions suit the 302-wide box; a page
 * with another box moves the controls itself.
 */
#include "REZuzIravurev/UserCenter/Older/KYPerfectView.h"

#include "REZuzIravurev/UI/KYResourceBundle.h"

using os::Ref;
using os::ui::Rect;

KYPerfectView::KYPerfectView(const Rect& frame) : KYControllerBaseView(frame), generator_(KYUIGenerator::kyUIGenerator()) {
  setupImageView();
  setupButton();
  setupTextField();
  setupLabel();
  // The controls above were added after the base made the title bar, so it has to be raised again
  // to stay on top.
  bringSubviewToFront(settingTopView());
}

KYPerfectView::~KYPerfectView() = default;

void KYPerfectView::setupImageView() {
  line_ = os::ui::ImageView::make(Rect(0, 243, bounds().size.width, 2), KYResourceBundle::stretchableImage("ky_cutOff.png", 20));
  addSubview(line_);
}

void KYPerfectView::setupButton() {
  buttonBG_ = os::ui::Button::make(os::ui::ButtonType::Custom, bounds());
  // Index 0 puts this full-size button beneath the other controls, so it gets only the taps that
  // they don't take.
  insertSubview(buttonBG_, 0);
  buttonMain_ = os::ui::Button::make(os::ui::ButtonType::Custom, Rect(18, 148, 260, 44));
  buttonMain_->setTitle(std::string("确定"), os::ui::kControlStateNormal);
  buttonMain_->setBackgroundImage(KYResourceBundle::stretchableImage("ky_myOrderUp.png", 5), os::ui::kControlStateNormal);
  buttonMain_->setBackgroundImage(KYResourceBundle::stretchableImage("ky_myOrderDown.png", 5), os::ui::kControlStateHighlighted);
  addSubview(buttonMain_);
}

void KYPerfectView::setupTextField() {
  textFieldMain_ = os::ui::TextField::make(Rect(18, 90, 260, 44));
  textFieldMain_->setBorderStyle(os::ui::TextBorderStyle::RoundedRect);
  textFieldMain_->setFont(os::ui::Font::system(16));
  textFieldMain_->setPlaceholder("输入你的邮箱或手机号");
  textFieldMain_->setAutocapitalizationType(0);
  textFieldMain_->setClearButtonMode(static_cast<int>(os::ui::TextFieldViewMode::WhileEditing));
  textFieldMain_->setReturnKeyType(kReturnKeyGo);
  textFieldMain_->setTag(kMainFieldTag);
  addSubview(textFieldMain_);
}

void KYPerfectView::setupLabel() {
  labelMain_ = os::make<KYCNVLabel>(Rect(20, 63, bounds().size.width - 60, 38));
  labelMain_->setBackgroundColor(os::ui::Color::clear());
  labelMain_->cnvSetUIlabelTextColor(os::ui::Color::white(0), os::ui::Color::rgba(1, 0, 0));
  addSubview(labelMain_);
}

void KYPerfectView::setDelegate(KYPerfectViewDelegate* delegate) {
  // Setting the same delegate again changes nothing, so targets are not added twice.
  if (delegate == delegate_.get()) return;
  delegate_ = delegate;
  settingTopView()->setButtonDelegate(delegate);
  // The cast gives null for a delegate that is not a field delegate, which also clears the
  // previous one from the field.
  textFieldMain_->setDelegate(dynamic_cast<os::ui::TextFieldDelegate*>(delegate));
  // The old targets go before the null check, so passing null disconnects both buttons.
  buttonBG_->removeTarget(this, os::ui::kControlEventTouchUpInside);
  buttonMain_->removeTarget(this, os::ui::kControlEventTouchUpInside);
  if (!delegate) return;
  os::ui::WeakPointer<KYPerfectViewDelegate> target(delegate);
  if (delegate->answersButtonForKeyboard())
    buttonBG_->addTarget(this, [target](os::ui::Control* sender, unsigned) {
      if (KYPerfectViewDelegate* to = target.get()) to->buttonForKeyboard(sender);
    }, os::ui::kControlEventTouchUpInside);
  if (delegate->answersSendInfo())
    buttonMain_->addTarget(this, [target](os::ui::Control* sender, unsigned) {
      if (KYPerfectViewDelegate* to = target.get()) to->sendInfo(sender);
    }, os::ui::kControlEventTouchUpInside);
}

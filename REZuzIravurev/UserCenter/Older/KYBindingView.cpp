/*
 * Builds a phone-binding form at fixed coordinates and connects it to a single delegate. The
 * constructor stacks the controls from back to front, starting with a button that fills the
 * background and ending with the title bar raised to the top. No taps are connected until
 * setDelegate runs, which also hands the delegate to the title bar, the fields and the countdown.
 */
#include "REZuzIravurev/UserCenter/Older/KYBindingView.h"

#include "REZuzIravurev/UI/KYResourceBundle.h"

using os::ui::Rect;

namespace {

os::Ref<os::ui::Label> clearLabel(const Rect& frame, double fontSize) {
  os::Ref<os::ui::Label> label = os::ui::Label::make(frame);
  label->setFont(os::ui::Font::system(fontSize));
  label->setBackgroundColor(os::ui::Color::clear());
  return label;
}

}  // namespace

KYBindingView::KYBindingView(const Rect& frame)
    : KYControllerBaseView(frame), generator_(KYUIGenerator::kyUIGenerator()) {
  const Rect b = bounds();
  // Added first so that it lies beneath the other controls; placed above them, it would take their
  // taps.
  buttonBG_ = os::ui::Button::make(os::ui::ButtonType::Custom, b);
  addSubview(buttonBG_);
  buttonMain_ = os::ui::Button::make(os::ui::ButtonType::Custom, Rect(18, 312, 260, 44));
  buttonMain_->setBackgroundImage(KYResourceBundle::stretchableImage("ky_myOrderUp.png", 5), os::ui::kControlStateNormal);
  buttonMain_->setBackgroundImage(KYResourceBundle::stretchableImage("ky_myOrderDown.png", 5), os::ui::kControlStateHighlighted);
  addSubview(buttonMain_);

  labelPrompt_ = clearLabel(Rect(20, 64, 270, 85), 13);
  labelPrompt_->setNumberOfLines(5);
  addSubview(labelPrompt_);
  labelInfo_ = clearLabel(Rect(20, 138, 270, 16), 16);
  labelInfo_->setTextAlignment(os::ui::TextAlignment::Center);
  // Components run from 0 to 1: 220 / 255.0 is about 0.86, where integer division would give 0.
  labelInfo_->setTextColor(os::ui::Color::rgba(220 / 255.0, 4 / 255.0, 3 / 255.0));
  addSubview(labelInfo_);
  // Takes its width, 260, from the main button, which must therefore be made first.
  countdownMain_ = os::make<KYCountdownLabel>(Rect(0, 0, buttonMain_->frame().size.width, 44));
  addSubview(countdownMain_);

  // field() also adds the field to the view. Both fields share one delegate, which can tell them
  // apart by tag.
  textFieldCode_ = field(Rect(18, 215, 260, 44), "输入验证码", kCodeFieldTag);
  textFieldMobile_ = field(Rect(18, 64, 260, 44), "输入新的手机号", kMobileFieldTag);

  imageviewLine_ = os::ui::ImageView::make(Rect(0, 189, b.size.width, 2), KYResourceBundle::image("ky_cutOff.png"));
  imageviewLine_->setHidden(true);
  addSubview(imageviewLine_);

  // The background button covers the full bounds, so the title bar has to be raised above it to
  // stay reachable.
  bringSubviewToFront(settingTopView());
}

KYBindingView::~KYBindingView() = default;

os::Ref<os::ui::TextField> KYBindingView::field(const Rect& frame, const char* placeholder, int tag) {
  os::Ref<os::ui::TextField> f = os::ui::TextField::make(frame);
  f->setFont(os::ui::Font::system(16));
  f->setBorderStyle(os::ui::TextBorderStyle::RoundedRect);
  f->setClearButtonMode(static_cast<int>(os::ui::TextFieldViewMode::WhileEditing));
  f->setPlaceholder(placeholder);
  f->setAutocapitalizationType(0);
  f->setTag(tag);
  f->setReturnKeyType(kReturnKeyGo);
  f->setContentVerticalAlignment(os::ui::ContentVerticalAlignment::Center);
  addSubview(f);
  return f;
}

void KYBindingView::setDelegate(KYBindingViewDelegate* delegate) {
  // Setting the same delegate again changes nothing, so its two answers are read only when it is
  // newly set. If they change later, clear the delegate and set it again.
  if (delegate == delegate_.get()) return;
  delegate_ = delegate;
  settingTopView()->setDelegate(delegate);
  textFieldCode_->setDelegate(delegate);
  textFieldMobile_->setDelegate(delegate);
  countdownMain_->setCDDelegate(delegate);
  // Taps follow the current delegate only, and never outlive it.
  buttonMain_->removeTarget(this, os::ui::kControlEventTouchUpInside);
  buttonBG_->removeTarget(this, os::ui::kControlEventTouchUpInside);
  // A null delegate has by now been passed to the controls, and both buttons stay unconnected.
  if (!delegate) return;
  os::ui::WeakPointer<KYBindingViewDelegate> target(delegate);
  if (delegate->answersMainButton())
    buttonMain_->addTarget(this, [target](os::ui::Control*, unsigned) {
      if (KYBindingViewDelegate* to = target.get()) to->mainButton();
    }, os::ui::kControlEventTouchUpInside);
  // The default answer is false, so a delegate that overrides buttonForKeyboard() must override
  // this query too, or background taps never reach it.
  if (delegate->answersButtonForKeyboard())
    buttonBG_->addTarget(this, [target](os::ui::Control*, unsigned) {
      if (KYBindingViewDelegate* to = target.get()) to->buttonForKeyboard();
    }, os::ui::kControlEventTouchUpInside);
}

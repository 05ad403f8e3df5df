/*
 * Builds the writing bar in one of two forms and lets the keyboard's notifications drive where it
 * sits and whether it shows. The constructor subscribes first and then makes either the field,
 * strip and buttons or the toolbar, so the members of the form not chosen stay null and shared
 * methods test for that. Frame notices move the bar, while separate shown and hiding notices
 * switch its visibility. Taps end the field's editing, go to the delegate, or do both; with no
 * delegate set the delegate's part is skipped.
 */
#include "REZuzIravurev/Forum/Older/KYReplyView.h"

#include <cmath>

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/device/Profile.h"
#include "os/foundation/Notification.h"
#include "os/input/Keyboard.h"
#include "os/ui/Animation.h"
#include "os/ui/Application.h"
#include "os/ui/ImageView.h"
#include "os/ui/ViewController.h"

using os::ui::Rect;

namespace {

constexpr int kReturnKeyGo = 1;
constexpr int kClearButtonWhileEditing = 1;

}  // namespace

// The y given here is kept as the rest place, and keyboardWillChangeFrame later subtracts from it
// in two orientations. It must therefore be the interface's bottom edge, not merely a starting
// position.
KYReplyView::KYReplyView(const Rect& frame, bool toolbarForm) : os::ui::View(frame), pointY_(frame.origin.y) {
  addNotification();
  if (toolbarForm)
    addPostViews();
  else
    addViews();
}

void KYReplyView::addNotification() {
  auto& center = os::NotificationCenter::defaultCenter();
  auto on = [this, &center](const char* name, void (KYReplyView::*handler)(const os::Notification&)) {
    keyboard_.add(center.observe(name, nullptr, [this, handler](const os::Notification& n) { (this->*handler)(n); }));
  };
  // Systems before 5 get the move handler on both the will-show and will-hide notices; later ones
  // have a single notice for every frame change. Registering both sets on a newer system would run
  // the move twice for one keyboard change.
  if (os::device::current().systemVersionNumber() < 5) {
    on(os::input::kKeyboardWillShowNotification, &KYReplyView::keyboardWillChangeFrame);
    on(os::input::kKeyboardWillHideNotification, &KYReplyView::keyboardWillChangeFrame);
  } else {
    on(os::input::kKeyboardWillChangeFrameNotification, &KYReplyView::keyboardWillChangeFrame);
  }
  on(os::input::kKeyboardDidShowNotification, &KYReplyView::show);
  on(os::input::kKeyboardWillHideNotification, &KYReplyView::hidden);
}

os::Ref<os::ui::Button> KYReplyView::iconButton(const Rect& frame, const Rect& iconFrame, const char* picture) {
  auto button = os::ui::Button::make(os::ui::ButtonType::Custom, frame);
  auto icon = os::ui::ImageView::make(iconFrame, KYResourceBundle::image(picture));
  // The picture lies over the button, so it must let touches through for the button to receive
  // them.
  icon->setUserInteractionEnabled(false);
  button->addSubview(icon);
  return button;
}

// The strip starts at the top and the writing row begins at 64. With a bar 109 high the white
// backing is 45 high and the field 35, leaving 5 above and below it; the 60 taken off the width is
// a 30-wide button at each end.
void KYReplyView::addViews() {
  const double width = bounds().size.width, height = bounds().size.height;
  auto white = os::ui::View::make(Rect(0, 64, width, height - 64));
  white->setBackgroundColor(os::ui::Color::white(1));
  addSubview(white);
  textFieldMain_ = os::ui::TextField::make(Rect(30, 69, width - 60, height - 74));
  textFieldMain_->setPlaceholder("回复主题");
  textFieldMain_->setAutocapitalizationType(0);
  textFieldMain_->setContentVerticalAlignment(os::ui::ContentVerticalAlignment::Center);
  textFieldMain_->setBorderStyle(os::ui::TextBorderStyle::RoundedRect);
  textFieldMain_->setClearButtonMode(kClearButtonWhileEditing);
  textFieldMain_->setReturnKeyType(kReturnKeyGo);
  addSubview(textFieldMain_);
  imageShowMain_ = KYDiscuzNewPostImageShow::initWithReplyFrame(Rect(0, 0, width, KYDiscuzNewPostImageShow::kHeight));
  addSubview(imageShowMain_);
  buttonShowMian_ = iconButton(Rect(0, 71, 30, 30), Rect(5, 5, 20, 16), "KyDiscuzCamera.png");
  buttonShowMian_->addTarget(this, [this](os::ui::Control*, unsigned) { jumpToImagePicker(); },
                             os::ui::kControlEventTouchUpInside);
  addSubview(buttonShowMian_);
  buttonKeyboard_ = iconButton(Rect(width - 30, 71, 30, 30), Rect(0, 5, 22, 22), "keyboard-down.png");
  buttonKeyboard_->addTarget(this, [this](os::ui::Control*, unsigned) { jumpTokeyboard(); },
                             os::ui::kControlEventTouchUpInside);
  addSubview(buttonKeyboard_);
}

void KYReplyView::addPostViews() {
  toolbar_ = os::ui::Toolbar::make(Rect(0, 0, bounds().size.width, bounds().size.height));
  toolbar_->setBarStyle(os::ui::BarStyle::BlackTranslucent);
  toolbar_->setItems({
      os::ui::BarButtonItem::withImage(KYResourceBundle::image("KyDiscuzCameraW.png"), os::ui::BarButtonItemStyle::Plain,
                                       this, [this](os::ui::BarButtonItem*) { hiddenKeyboard(); }),
      os::ui::BarButtonItem::withSystemItem(os::ui::BarButtonSystemItem::FlexibleSpace, nullptr, nullptr),
      os::ui::BarButtonItem::withTitle("发送", os::ui::BarButtonItemStyle::Done, this,
                                       [this](os::ui::BarButtonItem*) { JumpSend(); }),
  });
  addSubview(toolbar_);
}

void KYReplyView::keyboardWillChangeFrame(const os::Notification& notification) {
  // A locked bar returns before any geometry, so it keeps its old frame until the next frame
  // notice after unlocking.
  if (lock_) {
    setHidden(true);
    return;
  }
  const nlohmann::ordered_json& info = notification.userInfo;
  const os::input::KeyboardRect end = info.is_object() && info.contains(os::input::kKeyboardFrameEndUserInfoKey)
                                          ? os::input::rectFromJson(info[os::input::kKeyboardFrameEndUserInfoKey])
                                          : os::input::KeyboardRect{};
  // The end frame is on the portrait screen's axes; the target is the keyboard's top edge on the
  // turned interface's. With the home button on the right the keyboard lies along the screen's left
  // edge (the interface's bottom runs there), so its top edge is the rest place less its width and
  // x; with the home button on the left it lies along the right edge and its top edge is its x.
  double target = 0;
  // With a rest place of 480 and a keyboard 216 high, portrait reports y 264 and uses it as is,
  // while upside down reports y 0 and gives 480 - 216 - 0 = 264.
  switch (os::ui::Application::shared().statusBarOrientation()) {
    case os::ui::kOrientationPortrait: target = end.y; break;
    case os::ui::kOrientationPortraitUpsideDown: target = pointY_ - end.height - end.y; break;
    case os::ui::kOrientationLandscapeLeft: target = end.x; break;
    default: target = pointY_ - end.width - end.x; break;
  }
  const Rect frame = this->frame();
  // The bar's bottom goes on the keyboard's top: 264 less a height of 109 puts y at 155.
  // Truncation keeps the position on whole points.
  const double y = std::trunc(target - frame.size.height);
  os::ui::animate(kMoveSeconds, [this, frame, y] { setFrame(Rect(0, y, frame.size.width, frame.size.height)); });
}

// Follows the lock, so a locked bar stays hidden even though the keyboard is up.
void KYReplyView::show(const os::Notification&) { setHidden(lock_); }

// Hiding is what takes the bar away, since the move alone would not: a keyboard leaving to y 480
// puts a bar 109 high at 371, still inside the window.
void KYReplyView::hidden(const os::Notification&) { setHidden(true); }

// Does nothing in the toolbar form, which has no field, or when something else holds the keyboard,
// so the notice goes out only for this field's own editing.
void KYReplyView::endFieldEditing() {
  if (!textFieldMain_ || !textFieldMain_->isFirstResponder()) return;
  textFieldMain_->resignFirstResponder();
  KYUtil::postKeyboardNeedHideNofificationWithFirstResponder(textFieldMain_.get());
}

void KYReplyView::jumpToImagePicker() {
  endFieldEditing();
  if (KYReplyViewDelegate* d = delegate_.get()) d->addNewImage();
}

void KYReplyView::jumpTokeyboard() { endFieldEditing(); }

// The toolbar form owns no field, so ending the editing is left wholly to the delegate.
void KYReplyView::hiddenKeyboard() {
  if (KYReplyViewDelegate* d = delegate_.get()) d->keyboardDown();
}

void KYReplyView::JumpSend() {
  if (KYReplyViewDelegate* d = delegate_.get()) d->sendPost();
}

// In the toolbar form both members are null and nothing happens. The lock, position and visibility
// are left as they were.
void KYReplyView::resetAllInfoWithFid(std::optional<std::string> fid) {
  if (textFieldMain_) textFieldMain_->setText("");
  if (imageShowMain_) imageShowMain_->resetAllViewAndInfoWithFid(std::move(fid));
}

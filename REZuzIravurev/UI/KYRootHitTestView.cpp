/*
 * Follows the keyboard through two notifications and ends editing on a tap outside the fields. The
 * button's own touch end and the optional tap recogniser both arrive in didTap, which does nothing
 * while the keyboard flag is down.
 */
#include "REZuzIravurev/UI/KYRootHitTestView.h"

#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/input/Keyboard.h"
#include "os/ui/Touch.h"

KYRootHitTestView::KYRootHitTestView(const os::ui::Rect& frame) : os::ui::Button(frame) {
  setAutoresizingMask(os::ui::kFlexibleWidth | os::ui::kFlexibleHeight);
  auto& center = os::NotificationCenter::defaultCenter();
  // The flag rises once the keyboard has shown and falls when it is about to hide, so taps during
  // either animation are ignored.
  keyboard_.add(center.observe(os::input::kKeyboardDidShowNotification, nullptr, [this](const os::Notification&) {
    keyboardDidShow();
  }));
  keyboard_.add(center.observe(os::input::kKeyboardWillHideNotification, nullptr, [this](const os::Notification&) {
    keyboardWillHide();
  }));
}

void KYRootHitTestView::didTap(os::Object*) {
  if (!keyboardShowing_) return;
  // Editing ends before the notification goes out. The flag is not cleared here; the hide
  // notification does that.
  endEditing(true);
  KYUtil::postKeyboardNeedHideNofificationWithFirstResponder(this);
}

void KYRootHitTestView::addTapGesture() {
  os::Ref<os::ui::TapGestureRecognizer> tap = os::ui::TapGestureRecognizer::make();
  tap->addTarget(this, [this](os::ui::GestureRecognizer&) { didTap(nullptr); });
  tap->setDelegate(this);
  addGestureRecognizer(tap);
}

bool KYRootHitTestView::gestureRecognizerShouldReceiveTouch(os::ui::GestureRecognizer&, const os::ui::Touch& touch) {
  if (!keyboardShowing_) return false;
  os::Ref<os::ui::View> view = touch.view();
  // A touch without a view counts as one on the plain background.
  if (!view) return true;
  if (view->isKind(os::ui::ViewKind::TextView) || view->isKind(os::ui::ViewKind::Control)) return false;
  // The content view of a web page: taps on pages keep working.
  if (view->isKind(os::ui::ViewKind::WebContent)) return false;
  return true;
}

#pragma once
// The full-screen background of a page container: the page's content lies in it, so it gets only
// the touches outside every control of the page; a touch that ends on it while the keyboard shows
// ends editing in the page and tells the game the keyboard was closed. It follows the keyboard's
// show and hide notifications, whoever posts them. With addTapGesture a tap recogniser does the
// same for taps on the page's plain views, never taking taps on fields, controls or web pages.
#include "os/foundation/NotificationCenter.h"
#include "os/ui/Button.h"
#include "os/ui/GestureRecognizer.h"

class KYRootHitTestView : public os::ui::Button, public os::ui::GestureRecognizerDelegate {
 public:
  static os::Ref<KYRootHitTestView> make(const os::ui::Rect& frame) { return os::make<KYRootHitTestView>(frame); }
  explicit KYRootHitTestView(const os::ui::Rect& frame);

  bool keyboardShowing() const { return keyboardShowing_; }
  void setKeyboardShowing(bool on) { keyboardShowing_ = on; }
  void keyboardDidShow() { keyboardShowing_ = true; }
  void keyboardWillHide() { keyboardShowing_ = false; }

  bool canBecomeFirstResponder() const override { return true; }
  void touchesBegan(const os::ui::Touches&) override {}
  void touchesMoved(const os::ui::Touches&) override {}
  void touchesCancelled(const os::ui::Touches&) override {}
  void touchesEnded(const os::ui::Touches&) override { didTap(nullptr); }

  // With the keyboard shown: ends editing in the page (a field that would refuse included) and
  // posts the keyboard-dismiss notification when the facade is asked to
  // (`KYShouldPostKeyboardDismissNotification`); otherwise nothing.
  void didTap(os::Object* sender);
  void addTapGesture();
  bool gestureRecognizerShouldReceiveTouch(os::ui::GestureRecognizer&, const os::ui::Touch& touch) override;

 private:
  bool keyboardShowing_ = false;
  os::Subscriptions keyboard_;
};

#pragma once
// The base of every page controller of the SDK: rotation answered as the game's window answers
// it, the open page moved above the keyboard while one of its fields is edited (and back when any
// keyboard-will-hide notification arrives), closing the open page with or without telling the game
// that no login happened, going back one page, toasts and the loading overlay. Main thread only,
// except showError, which may be called from any thread.
#include <optional>
#include <string>

#include "os/foundation/NotificationCenter.h"
#include "os/ui/TextField.h"
#include "os/ui/TextView.h"
#include "os/ui/ViewController.h"

class KYTopBarView;

class KYBaseViewController : public os::ui::ViewController,
                             public os::ui::TextFieldDelegate,
                             public os::ui::TextViewDelegate {
 public:
  KYBaseViewController();

  // Keyboard heights the page is moved by: the tablet's, the phone's in landscape and in portrait.
  static constexpr double kPadKeyboardHeight = 406;
  static constexpr double kPhoneLandscapeKeyboardHeight = 198;
  static constexpr double kPhonePortraitKeyboardHeight = 252;
  static constexpr double kScrollDuration = 0.25;

  void loadView() override;
  void viewDidLoad() override;

  // ---- rotation: the root controller of the application's first window decides ----
  bool shouldAutorotateToInterfaceOrientation(int orientation) override;
  bool shouldAutorotate() override;
  int supportedInterfaceOrientations() override;
  bool shouldRotateToOrientation(int) { return true; }
  // The rotation for the status bar's orientation: −π upside down, π/2 landscape right, 3π/2
  // landscape left, none otherwise.
  static os::ui::Transform transformForOrientation();
  // Centres the navigation controller's view on the key window's centre shifted 14 points
  // towards the bottom of the interface; with `transform` it is first turned as above.
  void sizeToFitOrientation(bool transform);
  // Lays the top bar out for the status bar's orientation; subclasses call this first.
  virtual void deviceOrientationDidChange();

  // ---- closing and navigation ----
  // Dismisses the current screen container (nothing when none is current).
  void close();
  // Tells the game the player left without logging in (kKyCPLoginNotification, error_code −12),
  // then close(). Posts even without a container.
  void closeWithNotfication();
  void back();

  // ---- messages and the loading overlay ----
  // A toast with `text` from the main queue; nothing for none or the empty text.
  void showError(const std::optional<std::string>& text);
  void showLoadingAnimated(bool animated);
  void hideLoadingAnimated(bool animated);

  // ---- the keyboard ----
  void textFieldDidBeginEditing(os::ui::TextField* field) override;
  void textFieldDidEndEditing(os::ui::TextField* field) override;
  void textViewDidBeginEditing(os::ui::TextView* view) override;
  void textViewDidEndEditing(os::ui::TextView* view) override;
  void keyboardWillDismiss();
  void scrollViewWithFirstResponder(const os::ui::View* view, bool keyboardShow);
  // Sets the current container view's y to `distance` (not added to the last one) over 0.25 s.
  void scrollViewWithDistance(double distance);
  // The smaller of 0 and S − (K + B), B the view's bottom edge in the container's coordinates,
  // K the keyboard height and S the application frame's height for the status bar's orientation.
  double getScrollDistanceWithFirstResponder(const os::ui::View* view) const;
  static double getKeyboardMaxHeight();
  bool keyboardLock() const { return keyboardLock_; }

  KYTopBarView* topBarView() const { return topBarView_; }
  void setTopBarView(KYTopBarView* bar) { topBarView_ = bar; }

  // The controller whose view the game runs in: the next responder of the first window's last
  // subview when that is a controller, else that window's root controller (the key window when
  // there is no window).
  static os::ui::ViewController* gameViewController();
  // The root controller of the first window (the key window when there is none), or null.
  static os::ui::ViewController* firstWindowRootController();

 protected:
  ~KYBaseViewController() override;

 private:
  void beganEditing(const os::ui::View* view);
  void endedEditing();

  bool keyboardLock_ = false;
  KYTopBarView* topBarView_ = nullptr;  // not retained
  os::Subscription keyboardHide_;
};

// `value` unless it is the null placeholder.
os::Ref<os::Object> NSNullToNil(const os::Ref<os::Object>& value);

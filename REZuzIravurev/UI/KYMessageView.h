#pragma once
// Messages in a view of their own: icon toasts (0 error, 1 success, 2 reminder) that fade over a
// given time, plain fading messages, and a loading message with a spinner. The message and
// loading forms live in an alert-level window of their own; the shared loading view is one for
// the process. While an icon toast or a locked loading message shows, further icon toasts on the
// view are dropped.
#include <string>

#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Window.h"

class KYMessageView : public os::ui::ImageView {
 public:
  // The favourites toast a screen places itself ("已添加收藏"), hidden.
  explicit KYMessageView(const os::ui::Rect& frame);
  // A 200 x 100 message view in its own window, shown at once.
  static os::Ref<KYMessageView> initWithMessage(const std::string& message);
  // A 70 x 70 loading view in its own window, shown at once.
  static os::Ref<KYMessageView> initLoadingViewWithMessage(const std::string& message);
  // The one shared loading view, made with the first call's text.
  static KYMessageView* instanceOfLoadingViewWithMessage(const std::string& message);
  // The shared loading view when it has been made, else null.
  static KYMessageView* loadingViewIfMade();

  void showImageMessage(const std::string& message, int seconds, int type);
  void showMessage(const std::string& message, int seconds);
  void show();
  void showEnd();
  void showActivityWithMessage(const std::string& message);
  void showZNTActivityWithMessage(const std::string& message);
  void showActivity();
  void stopActivity();
  void stopImageM();
  void showOnTop();
  // The turn for the status bar's orientation.
  static os::ui::Transform transformForOrientation();

  os::ui::Label* labelMessage() const { return labelMessage_.get(); }
  os::ui::ActivityIndicatorView* activityView() const { return activityView_.get(); }
  os::ui::ImageView* imageViewReminder() const { return imageViewReminder_.get(); }
  bool isLocked() const { return lock_; }
  os::ui::Window* alertWindow() const { return alertWindow_.get(); }
  // Takes the view out of its own window and lets the window go (the window holds the view, the
  // view its window: this is how a message view made for a while is let go).
  void closeAlertWindow();

 private:
  enum class Form { Message, Loading };
  KYMessageView(Form form, const std::string& message);
  void fadeOut(double seconds, void (KYMessageView::*then)());

  os::Ref<os::ui::Label> labelMessage_;
  os::Ref<os::ui::ActivityIndicatorView> activityView_;
  os::Ref<os::ui::ImageView> imageViewReminder_;
  bool lock_ = false;
  os::Ref<os::ui::Window> alertWindow_;
};

#pragma once
// An alert: a title, a message and buttons (the cancel button first when there is one, then the
// others in order), shown in a window of its own at the alert level over a dimmed screen. A tap
// on a button (or dismissWithClickedButtonIndex) tells the delegate the button's index, then
// dismisses the alert with will- and did-dismiss. The shown alerts are listed, newest last, for
// the test driver. Main thread only.
#include <string>
#include <vector>

#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/WeakPointer.h"
#include "os/ui/Window.h"

namespace os::ui {

class AlertView;

class AlertViewDelegate {
 public:
  virtual ~AlertViewDelegate() = default;
  virtual void alertViewClickedButtonAtIndex(AlertView*, int) {}
  virtual void alertViewWillDismissWithButtonIndex(AlertView*, int) {}
  virtual void alertViewDidDismissWithButtonIndex(AlertView*, int) {}
};

class AlertView : public View {
 public:
  static Ref<AlertView> make(std::string title, std::string message, AlertViewDelegate* delegate,
                             std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles);
  AlertView();

  const std::string& title() const { return title_; }
  const std::string& message() const { return message_; }
  void setMessage(std::string message);
  AlertViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(AlertViewDelegate* delegate) { delegate_ = delegate; }
  // Appends a button; its index is returned.
  int addButtonWithTitle(std::string title);
  int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
  std::string buttonTitleAtIndex(int index) const;
  int cancelButtonIndex() const { return cancelIndex_; }
  // The button view of an index (null when there is none).
  Button* buttonAtIndex(int index) const;

  void show();
  bool isVisible() const { return window_ != nullptr; }
  // The delegate hears the click, then the alert goes (will-, then did-dismiss).
  void dismissWithClickedButtonIndex(int index, bool animated);

  // The alerts shown now, oldest first.
  static std::vector<AlertView*> visibleAlerts();

  void layoutSubviews() override;
  std::string shownText() const override { return title_; }

 private:
  std::string title_, message_;
  WeakPointer<AlertViewDelegate> delegate_;
  int cancelIndex_ = -1;
  std::vector<Ref<Button>> buttons_;
  Ref<Label> titleLabel_, messageLabel_;
  Ref<Window> window_;
};

}  // namespace os::ui

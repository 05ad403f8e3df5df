#pragma once
// An alert: a title, a message and buttons (the cancel button first when there is one, then the
// others in order), shown in a window of its own at the alert level over a dimmed screen. A tap
// on a button (or dismissWithClickedButtonIndex) tells the delegate the button's index, then
// dismisses the alert with will- and did-dismiss. The shown alerts are listed, newest last, for
// the test driver. Main thread only.
#include <string>
#include <vector>

#include "os/ui/ChoicePanel.h"
#include "os/ui/Label.h"
#include "os/ui/WeakPointer.h"

namespace os::ui {

class AlertView;

class AlertViewDelegate {
 public:
  virtual ~AlertViewDelegate() = default;
  virtual void alertViewClickedButtonAtIndex(AlertView*, int) {}
  virtual void alertViewWillDismissWithButtonIndex(AlertView*, int) {}
  virtual void alertViewDidDismissWithButtonIndex(AlertView*, int) {}
};

class AlertView : public ChoicePanel {
 public:
  static Ref<AlertView> make(std::string title, std::string message, AlertViewDelegate* delegate,
                             std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles);
  AlertView();

  const std::string& message() const { return message_; }
  void setMessage(std::string message);
  AlertViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(AlertViewDelegate* delegate) { delegate_ = delegate; }

  void show();

  // The alerts shown now, oldest first.
  static std::vector<AlertView*> visibleAlerts();

  void layoutSubviews() override;

 protected:
  void styleButton(Button& button, int index) override;
  void clicked(int index) override;
  void willDismiss(int index) override;
  void didDismiss(int index) override;
  std::vector<ChoicePanel*>& shownPanels() const override;

 private:
  std::string message_;
  WeakPointer<AlertViewDelegate> delegate_;
  Ref<Label> titleLabel_, messageLabel_;
};

}  // namespace os::ui

#pragma once
// An action sheet: an optional title over a column of buttons that rises from the bottom of the
// screen over a dimmed screen (on a tablet it may be shown from a rectangle of a view, next to
// it, without the dimming). Its buttons are numbered as the phone numbers them: the destructive
// button first (drawn in red), then the others in order, the cancel button last (drawn apart at
// the bottom). A tap on a button tells the delegate its index (clicked, will-dismiss,
// did-dismiss). The shown sheets are listed, newest last, for the test driver. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "os/ui/ChoicePanel.h"
#include "os/ui/Label.h"
#include "os/ui/WeakPointer.h"

namespace os::ui {

class ActionSheet;

class ActionSheetDelegate {
 public:
  virtual ~ActionSheetDelegate() = default;
  virtual void actionSheetClickedButtonAtIndex(ActionSheet*, int) {}
  virtual void actionSheetWillDismissWithButtonIndex(ActionSheet*, int) {}
  virtual void actionSheetDidDismissWithButtonIndex(ActionSheet*, int) {}
};

class ActionSheet : public ChoicePanel {
 public:
  // An empty title shows none.
  static Ref<ActionSheet> make(std::string title, ActionSheetDelegate* delegate,
                               std::optional<std::string> cancelButtonTitle,
                               std::optional<std::string> destructiveButtonTitle,
                               std::vector<std::string> otherButtonTitles);
  ActionSheet();

  ActionSheetDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(ActionSheetDelegate* delegate) { delegate_ = delegate; }
  int destructiveButtonIndex() const { return destructiveIndex_; }
  void setDestructiveButtonIndex(int index);

  // At the bottom of the screen `view` is on.
  void showInView(View* view);
  // Next to `rect` of `view` (the tablet's way).
  void showFromRect(const Rect& rect, View* view, bool animated);
  // Where it was shown from: the view (null once gone), and the rectangle when shown from one.
  View* shownInView() const { return shownIn_.lock().get(); }
  const std::optional<Rect>& shownFromRect() const { return fromRect_; }

  // The sheets shown now, oldest first.
  static std::vector<ActionSheet*> visibleSheets();

  void layoutSubviews() override;
  ViewKind kind() const override { return ViewKind::ActionSheet; }

 protected:
  void styleButton(Button& button, int index) override;
  void buttonsChanged() override;
  void clicked(int index) override;
  void willDismiss(int index) override;
  void didDismiss(int index) override;
  std::vector<ChoicePanel*>& shownPanels() const override;

 private:
  WeakPointer<ActionSheetDelegate> delegate_;
  int destructiveIndex_ = -1;
  Ref<Label> titleLabel_;
  Weak<View> shownIn_;
  std::optional<Rect> fromRect_;
  // Its width: the screen's, or a tablet sheet's own.
  double width_ = 320;
};

}  // namespace os::ui

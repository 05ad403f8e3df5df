#pragma once
// What alerts and action sheets share: a title, buttons by index (one of them may be the cancel
// button), a window of their own at the alert level while shown, and the end of a tap on a
// button: the delegate hears the click, then will- and did-dismiss with the button's index. Each
// kind lists the panels it shows now, oldest first, for the test driver. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "os/ui/Button.h"
#include "os/ui/Window.h"

namespace os::ui {

class ChoicePanel : public View {
 public:
  const std::string& title() const { return title_; }
  // Appends a button; its index is returned.
  int addButtonWithTitle(std::string title);
  int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
  std::string buttonTitleAtIndex(int index) const;
  // The button view of an index (null when there is none).
  Button* buttonAtIndex(int index) const;
  int cancelButtonIndex() const { return cancelIndex_; }
  void setCancelButtonIndex(int index);

  bool isVisible() const { return window_ != nullptr; }
  // The delegate hears the click, then the panel goes (will-, then did-dismiss).
  void dismissWithClickedButtonIndex(int index, bool animated);

  std::string shownText() const override { return title_; }

 protected:
  explicit ChoicePanel(const Rect& frame) : View(frame) {}
  void setTitleText(std::string title) { title_ = std::move(title); }
  const std::vector<Ref<Button>>& buttons() const { return buttons_; }

  // A new button's look, before it is added.
  virtual void styleButton(Button&, int /*index*/) {}
  // The buttons or their roles changed.
  virtual void buttonsChanged() { setNeedsLayout(); }
  // The delegate's three calls.
  virtual void clicked(int index) = 0;
  virtual void willDismiss(int index) = 0;
  virtual void didDismiss(int index) = 0;
  // The shown panels of this kind.
  virtual std::vector<ChoicePanel*>& shownPanels() const = 0;

  // Shows the panel in a new window at the alert level, over a dimmed screen when `dim`; the
  // panel, laid out, is placed by `place` (given the window's bounds) before it is added.
  void present(bool dim, const std::function<void(const Rect& screen)>& place);
  // A kind's list of shown panels as that kind.
  template <class T>
  static std::vector<T*> listedAs(const std::vector<ChoicePanel*>& panels) {
    std::vector<T*> out;
    for (ChoicePanel* p : panels) out.push_back(static_cast<T*>(p));
    return out;
  }

 private:
  std::string title_;
  int cancelIndex_ = -1;
  std::vector<Ref<Button>> buttons_;
  Ref<Window> window_;
};

}  // namespace os::ui

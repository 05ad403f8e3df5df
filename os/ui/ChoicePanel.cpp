/*
 * Keeps a panel's buttons matched to their indexes and runs its showing and closing. A tap
 * dismisses with the index its button was given when added. window_ marks the panel as shown, so
 * presenting it twice does nothing.
 */
#include "os/ui/ChoicePanel.h"

#include <algorithm>

namespace os::ui {

int ChoicePanel::addButtonWithTitle(std::string title) {
  Ref<Button> button = Button::make(ButtonType::Custom);
  button->setTitle(std::move(title), kControlStateNormal);
  int index = static_cast<int>(buttons_.size());
  styleButton(*button, index);
  button->addTarget(this, [this, index](Control*, unsigned) { dismissWithClickedButtonIndex(index, true); },
                    kControlEventTouchUpInside);
  buttons_.push_back(button);
  addSubview(button);
  buttonsChanged();
  return index;
}

std::string ChoicePanel::buttonTitleAtIndex(int index) const {
  Button* b = buttonAtIndex(index);
  return b ? b->titleForState(kControlStateNormal).value_or("") : std::string();
}

Button* ChoicePanel::buttonAtIndex(int index) const {
  return index >= 0 && index < numberOfButtons() ? buttons_[static_cast<std::size_t>(index)].get() : nullptr;
}

void ChoicePanel::setCancelButtonIndex(int index) {
  cancelIndex_ = index;
  buttonsChanged();
}

void ChoicePanel::present(bool dim, const std::function<void(const Rect& screen)>& place) {
  if (window_) return;
  window_ = Window::make();
  window_->setWindowLevel(kWindowLevelAlert);
  if (dim) window_->setBackgroundColor(Color::rgba(0, 0, 0, 0.4));
  layoutSubviews();
  place(window_->bounds());
  window_->addSubview(Ref<View>(this));
  window_->setHidden(false);
  shownPanels().push_back(this);
}

void ChoicePanel::dismissWithClickedButtonIndex(int index, bool) {
  // Leaving the window may drop the last other reference to the panel.
  Ref<View> keep(this);
  clicked(index);
  // clicked runs even for a panel not shown, and may itself have dismissed this one; either way
  // the rest is skipped.
  if (!window_) return;
  willDismiss(index);
  std::erase(shownPanels(), this);
  removeFromSuperview();
  // Emptied before didDismiss, so that the hook can present the panel again.
  Ref<Window> window = std::move(window_);
  window->setHidden(true);
  didDismiss(index);
}

}  // namespace os::ui

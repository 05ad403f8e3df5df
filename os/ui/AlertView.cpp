#include "os/ui/AlertView.h"

#include <algorithm>

#include "os/ui/Canvas.h"
#include "os/ui/Layer.h"
#include "os/ui/Screen.h"

namespace os::ui {

namespace {

std::vector<AlertView*>& shown() {
  static std::vector<AlertView*> alerts;
  return alerts;
}

constexpr double kWidth = 280, kPad = 12, kButtonHeight = 44;

}  // namespace

Ref<AlertView> AlertView::make(std::string title, std::string message, AlertViewDelegate* delegate,
                               std::optional<std::string> cancelButtonTitle,
                               std::vector<std::string> otherButtonTitles) {
  Ref<AlertView> alert = os::make<AlertView>();
  alert->title_ = std::move(title);
  alert->titleLabel_->setText(alert->title_);
  alert->setMessage(std::move(message));
  alert->delegate_ = delegate;
  if (cancelButtonTitle) alert->cancelIndex_ = alert->addButtonWithTitle(std::move(*cancelButtonTitle));
  for (std::string& t : otherButtonTitles) alert->addButtonWithTitle(std::move(t));
  return alert;
}

AlertView::AlertView() : View(Rect(0, 0, kWidth, 100)) {
  setBackgroundColor(Color::rgba(0.95, 0.95, 0.95, 0.98));
  layer()->setCornerRadius(8);
  titleLabel_ = Label::make();
  titleLabel_->setFont(Font::boldSystem(17));
  titleLabel_->setTextAlignment(TextAlignment::Center);
  messageLabel_ = Label::make();
  messageLabel_->setFont(Font::system(14));
  messageLabel_->setTextAlignment(TextAlignment::Center);
  messageLabel_->setNumberOfLines(0);
  addSubview(titleLabel_);
  addSubview(messageLabel_);
}

void AlertView::setMessage(std::string message) {
  message_ = std::move(message);
  messageLabel_->setText(message_);
  setNeedsLayout();
}

int AlertView::addButtonWithTitle(std::string title) {
  Ref<Button> button = Button::make(ButtonType::Custom);
  button->setTitle(std::move(title), kControlStateNormal);
  button->setTitleColor(Color::rgba(0, 0.48, 1), kControlStateNormal);
  int index = static_cast<int>(buttons_.size());
  button->addTarget(this, [this, index](Control*, unsigned) { dismissWithClickedButtonIndex(index, true); },
                    kControlEventTouchUpInside);
  buttons_.push_back(button);
  addSubview(button);
  setNeedsLayout();
  return index;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
  Button* b = buttonAtIndex(index);
  return b ? b->titleForState(kControlStateNormal).value_or("") : std::string();
}

Button* AlertView::buttonAtIndex(int index) const {
  return index >= 0 && index < numberOfButtons() ? buttons_[static_cast<std::size_t>(index)].get() : nullptr;
}

void AlertView::layoutSubviews() {
  double y = kPad;
  Size t = titleLabel_->sizeThatFits(Size{kWidth - 2 * kPad, 1e6});
  titleLabel_->setFrame(Rect(kPad, y, kWidth - 2 * kPad, t.height));
  y += t.height + (message_.empty() ? 0 : 6);
  Size m = message_.empty() ? Size{} : messageLabel_->sizeThatFits(Size{kWidth - 2 * kPad, 1e6});
  messageLabel_->setFrame(Rect(kPad, y, kWidth - 2 * kPad, m.height));
  y += m.height + kPad;
  // Two buttons side by side (cancel on the left), more stacked.
  std::size_t n = buttons_.size();
  if (n == 2) {
    buttons_[0]->setFrame(Rect(0, y, kWidth / 2, kButtonHeight));
    buttons_[1]->setFrame(Rect(kWidth / 2, y, kWidth / 2, kButtonHeight));
    y += kButtonHeight;
  } else {
    for (const Ref<Button>& b : buttons_) {
      b->setFrame(Rect(0, y, kWidth, kButtonHeight));
      y += kButtonHeight;
    }
  }
  Rect b = bounds();
  if (b.size.height != y) setBounds(Rect(b.origin.x, b.origin.y, kWidth, y));
}

void AlertView::show() {
  if (window_) return;
  window_ = Window::make();
  window_->setWindowLevel(kWindowLevelAlert);
  window_->setBackgroundColor(Color::rgba(0, 0, 0, 0.4));
  layoutSubviews();
  Rect screen = window_->bounds();
  setCenter(Point{screen.midX(), screen.midY()});
  window_->addSubview(Ref<View>(this));
  window_->setHidden(false);
  shown().push_back(this);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool) {
  Ref<View> keep(this);
  if (AlertViewDelegate* d = delegate()) d->alertViewClickedButtonAtIndex(this, index);
  if (!window_) return;
  if (AlertViewDelegate* d = delegate()) d->alertViewWillDismissWithButtonIndex(this, index);
  std::erase(shown(), this);
  removeFromSuperview();
  Ref<Window> window = std::move(window_);
  window->setHidden(true);
  if (AlertViewDelegate* d = delegate()) d->alertViewDidDismissWithButtonIndex(this, index);
}

std::vector<AlertView*> AlertView::visibleAlerts() { return shown(); }

}  // namespace os::ui

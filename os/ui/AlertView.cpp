/*
 * Builds an alert from two labels and the buttons that ChoicePanel keeps, stacks them from the top
 * down and lets the resulting height set the panel's own. Showing goes through the base class's
 * present, which is given a function that centres the alert on the screen. The base class's click
 * and dismissal hooks are passed on to the delegate with the button's index.
 */
#include "os/ui/AlertView.h"

#include <algorithm>

#include "os/ui/Canvas.h"
#include "os/ui/Layer.h"
#include "os/ui/Screen.h"

namespace os::ui {

namespace {

// One list serves all alerts: shownPanels hands it to the base class by reference and
// visibleAlerts reads it.
std::vector<ChoicePanel*>& shownAlerts() {
  static std::vector<ChoicePanel*> alerts;
  return alerts;
}

constexpr double kWidth = 280, kPad = 12, kButtonHeight = 44;

}  // namespace

Ref<AlertView> AlertView::make(std::string title, std::string message, AlertViewDelegate* delegate,
                               std::optional<std::string> cancelButtonTitle,
                               std::vector<std::string> otherButtonTitles) {
  Ref<AlertView> alert = os::make<AlertView>();
  // The label takes its text first, because the next line moves the string away.
  alert->titleLabel_->setText(title);
  alert->setTitleText(std::move(title));
  alert->setMessage(std::move(message));
  alert->delegate_ = delegate;
  // Added before the others so that it comes first; the index that addButtonWithTitle returns is
  // what marks it as the cancel button.
  if (cancelButtonTitle) alert->setCancelButtonIndex(alert->addButtonWithTitle(std::move(*cancelButtonTitle)));
  for (std::string& t : otherButtonTitles) alert->addButtonWithTitle(std::move(t));
  return alert;
}

AlertView::AlertView() : ChoicePanel(Rect(0, 0, kWidth, 100)) {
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

void AlertView::styleButton(Button& button, int) {
  button.setTitleColor(Color::rgba(0, 0.48, 1), kControlStateNormal);
}

void AlertView::layoutSubviews() {
  double y = kPad;
  // The text gets 280 - 24 = 256 points of width, and the huge height leaves it free to grow.
  Size t = titleLabel_->sizeThatFits(Size{kWidth - 2 * kPad, 1e6});
  titleLabel_->setFrame(Rect(kPad, y, kWidth - 2 * kPad, t.height));
  // The gap of 6 belongs to the message: a title 20 high and a message 34 high put the buttons at
  // 12 + 20 + 6 + 34 + 12 = 84, a title alone at 44.
  y += t.height + (message_.empty() ? 0 : 6);
  Size m = message_.empty() ? Size{} : messageLabel_->sizeThatFits(Size{kWidth - 2 * kPad, 1e6});
  messageLabel_->setFrame(Rect(kPad, y, kWidth - 2 * kPad, m.height));
  y += m.height + kPad;
  // Two buttons side by side (cancel on the left), more stacked.
  const std::vector<Ref<Button>>& buttons = this->buttons();
  if (buttons.size() == 2) {
    buttons[0]->setFrame(Rect(0, y, kWidth / 2, kButtonHeight));
    buttons[1]->setFrame(Rect(kWidth / 2, y, kWidth / 2, kButtonHeight));
    y += kButtonHeight;
  } else {
    for (const Ref<Button>& b : buttons) {
      b->setFrame(Rect(0, y, kWidth, kButtonHeight));
      y += kButtonHeight;
    }
  }
  Rect b = bounds();
  // Set only on a difference, so that a layout which already fits does not change the bounds
  // again.
  if (b.size.height != y) setBounds(Rect(b.origin.x, b.origin.y, kWidth, y));
}

void AlertView::show() {
  present(true, [this](const Rect& screen) { setCenter(Point{screen.midX(), screen.midY()}); });
}

void AlertView::clicked(int index) {
  // Without a delegate the click is dropped here; the two dismissal hooks below do the same.
  if (AlertViewDelegate* d = delegate()) d->alertViewClickedButtonAtIndex(this, index);
}

void AlertView::willDismiss(int index) {
  if (AlertViewDelegate* d = delegate()) d->alertViewWillDismissWithButtonIndex(this, index);
}

void AlertView::didDismiss(int index) {
  if (AlertViewDelegate* d = delegate()) d->alertViewDidDismissWithButtonIndex(this, index);
}

std::vector<ChoicePanel*>& AlertView::shownPanels() const { return shownAlerts(); }

std::vector<AlertView*> AlertView::visibleAlerts() { return listedAs<AlertView>(shownAlerts()); }

}  // namespace os::ui

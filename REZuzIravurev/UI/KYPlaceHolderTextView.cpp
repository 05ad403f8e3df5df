/*
 * Lays a label over a text view as its placeholder and switches it by opacity rather than by
 * adding and removing it. layoutSubviews creates, sizes and first reveals the label; textChanged,
 * reached from setText and from the change notification, shows or hides it afterwards. The second
 * class just sets a border on its layer.
 */
#include "REZuzIravurev/UI/KYPlaceHolderTextView.h"

#include "os/ui/Layer.h"

// Another view's change is harmless, as textChanged looks at this view's own text.
KYPlaceHolderTextView::KYPlaceHolderTextView(const os::ui::Rect& frame) : os::ui::TextView(frame) {
  // Any text view's change: the platform's notification names no particular sender here.
  textChanges_ = os::NotificationCenter::defaultCenter().observe(
      os::ui::kTextViewTextDidChangeNotification, nullptr, [this](const os::Notification&) { textChanged(); });
}

void KYPlaceHolderTextView::setPlaceholder(std::string placeholder) {
  placeholder_ = std::move(placeholder);
  setNeedsLayout();
  setNeedsDisplay();
}

void KYPlaceHolderTextView::setPlaceholderColor(const os::ui::Color& color) {
  placeholderColor_ = color;
  if (placeHolderLabel_) placeHolderLabel_->setTextColor(color);
}

void KYPlaceHolderTextView::setText(std::string text) {
  os::ui::TextView::setText(std::move(text));
  textChanged();
}

// Before the first layout pass no label carries the tag, so there is nothing to switch and
// layoutSubviews sets the first state.
void KYPlaceHolderTextView::textChanged() {
  if (placeholder_.empty()) return;
  if (os::ui::View* label = viewWithTag(kPlaceholderTag)) label->setAlpha(this->text().empty() ? 1 : 0);
}

void KYPlaceHolderTextView::layoutSubviews() {
  os::ui::TextView::layoutSubviews();
  if (!placeholder_.empty()) {
    if (!placeHolderLabel_) {
      // The label is inset 8 on both sides: in a view 200 wide it is 184 wide.
      placeHolderLabel_ = os::ui::Label::make(os::ui::Rect(8, 8, bounds().size.width - 16, 0));
      placeHolderLabel_->setNumberOfLines(0);
      placeHolderLabel_->setFont(font());
      placeHolderLabel_->setBackgroundColor(os::ui::Color::clear());
      placeHolderLabel_->setTextColor(placeholderColor_);
      placeHolderLabel_->setAlpha(0);
      placeHolderLabel_->setTag(kPlaceholderTag);
      addSubview(placeHolderLabel_);
    }
    placeHolderLabel_->setText(placeholder_);
    os::ui::Rect f = placeHolderLabel_->frame();
    // The huge height leaves the label free to wrap, so the result is the full height of the
    // placeholder at that width.
    os::ui::Size fit = placeHolderLabel_->sizeThatFits(os::ui::Size{f.size.width, 1e6});
    placeHolderLabel_->setFrame(os::ui::Rect(f.origin.x, f.origin.y, f.size.width, fit.height));
    sendSubviewToBack(placeHolderLabel_.get());
  }
  // Layout can reveal the label but not hide it; a label made while there is text stays at opacity
  // 0. A non-empty placeholder guarantees that the label exists by now.
  if (text().empty() && !placeholder_.empty()) placeHolderLabel_->setAlpha(1);
}

KYBorderedTextView::KYBorderedTextView(const os::ui::Rect& frame) : os::ui::TextView(frame) {
  layer()->setBorderColor(os::ui::Color::white(2.0 / 3));
  layer()->setBorderWidth(1);
  layer()->setCornerRadius(3);
}

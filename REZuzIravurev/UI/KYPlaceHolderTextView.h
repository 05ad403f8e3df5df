#pragma once
// Multi-line text views of the kit: one with a grey placeholder label (tag 901001) shown while
// its text is empty, and one with a thin light-grey rounded border.
#include <string>

#include "os/foundation/NotificationCenter.h"
#include "os/ui/Label.h"
#include "os/ui/TextView.h"

class KYPlaceHolderTextView : public os::ui::TextView {
 public:
  static constexpr int kPlaceholderTag = 901001;
  explicit KYPlaceHolderTextView(const os::ui::Rect& frame = os::ui::Rect());

  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string placeholder);
  const os::ui::Color& placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(const os::ui::Color& color);
  os::ui::Label* placeHolderLabel() const { return placeHolderLabel_.get(); }
  // The platform's setting, then the placeholder follows.
  void setText(std::string text);
  // The placeholder shows while the text is empty.
  void textChanged();

  // The placeholder label is made on the first pass that lays the view out for drawing.
  void layoutSubviews() override;

 private:
  std::string placeholder_;
  os::ui::Color placeholderColor_ = os::ui::Color::rgba(0.77, 0.77, 0.77, 1);
  os::Ref<os::ui::Label> placeHolderLabel_;
  os::Subscription textChanges_;
};

class KYBorderedTextView : public os::ui::TextView {
 public:
  explicit KYBorderedTextView(const os::ui::Rect& frame = os::ui::Rect());
};

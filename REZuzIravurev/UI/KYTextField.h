#pragma once
// The kit's text fields: the plain field, the field with a white title at its left, and the
// bordered field on the single-input background with its own text inset and placeholder.
#include <string>

#include "os/ui/Label.h"
#include "os/ui/TextField.h"

class KYTextField : public os::ui::TextField {
 public:
  // Content centred vertically, a clear button while editing.
  explicit KYTextField(const os::ui::Rect& frame = os::ui::Rect());
};

class KYBGTextField : public KYTextField {
 public:
  // At least 100 wide; white text in system font 13; the title label in a 68 x 36 left view.
  explicit KYBGTextField(const os::ui::Rect& frame);
  KYBGTextField(const os::ui::Rect& frame, const std::string& title);

  const std::string& titleField() const { return titleField_; }
  void setTitleField(const std::string& title);
  os::ui::Label* titleFieldLabel() const { return titleFieldLabel_.get(); }

  void drawPlaceholderInRect(os::ui::Canvas& canvas, const os::ui::Rect& rect) override;

 private:
  os::Ref<os::ui::Label> titleFieldLabel_;
  std::string titleField_;
};

class KYBorderedTextField : public os::ui::TextField {
 public:
  explicit KYBorderedTextField(const os::ui::Rect& frame = os::ui::Rect());

  float textStartX() const { return textStartX_; }
  void setTextStartX(float x);

  // The platform's rectangles moved right by textStartX and narrowed by twice it.
  os::ui::Rect textRectForBounds(const os::ui::Rect& bounds) const override;
  os::ui::Rect editingRectForBounds(const os::ui::Rect& bounds) const override;
  void drawPlaceholderInRect(os::ui::Canvas& canvas, const os::ui::Rect& rect) override;

 private:
  float textStartX_ = 5;
};

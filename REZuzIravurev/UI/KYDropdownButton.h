#pragma once
// The drop-down field's button: a left-aligned grey title inset 10, an arrow 15 points from the
// right edge with a separator 15 points left of it, on the single-input background. The arrow
// and the separator appear with the first non-empty frame; setDropDown turns the arrow.
#include "REZuzIravurev/UI/KYButton.h"
#include "os/ui/ImageView.h"

class KYDropdownButton : public KYButton {
 public:
  // With a frame it lays itself out at once; the default (zero) frame waits for setFrame.
  explicit KYDropdownButton(const os::ui::Rect& frame = os::ui::Rect());

  bool isDropDown() const { return isDropDown_; }
  void setDropDown(bool on);
  void setFrame(const os::ui::Rect& frame) override;

  os::ui::ImageView* iconImage() const { return iconImage_.get(); }
  os::ui::ImageView* separator() const { return separator_.get(); }

 private:
  void setupSubview();
  os::Ref<os::ui::ImageView> iconImage_, separator_;
  os::ui::Color buttonTextColor_;
  float iconImagePaddingRight_ = 15;
  bool isDropDown_ = false;
};

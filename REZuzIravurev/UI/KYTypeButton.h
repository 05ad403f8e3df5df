#pragma once
// The kit's action buttons: a red (0), grey (1) or brown (2) background by style, white title.
#include <string>

#include "REZuzIravurev/UI/KYButton.h"

class KYTypeButton : public KYButton {
 public:
  static os::Ref<KYTypeButton> buttonWithStyle(int style) { return os::make<KYTypeButton>(style); }
  // A zero frame.
  explicit KYTypeButton(int style);
  KYTypeButton(const os::ui::Rect& frame, int style, const std::string& title);

  int buttonStyle() const { return buttonStyle_; }
  // Another style loads its background again (the title's look stays).
  void setButtonStyle(int style);

 private:
  void resetButtonBackgroundImage();
  void setButtonTitleAttributes();
  int buttonStyle_ = 0;
};

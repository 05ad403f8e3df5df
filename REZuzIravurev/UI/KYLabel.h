#pragma once
// The kit's labels: dark body text, and a shadowed variant (style 0 dark text on a light shadow,
// any other style light text on a dark shadow).
#include "os/ui/Label.h"

class KYLabel : public os::ui::Label {
 public:
  static os::Ref<KYLabel> make(const os::ui::Rect& frame = os::ui::Rect()) { return os::make<KYLabel>(frame); }
  // Transparent, system font 14, text 0x242424.
  explicit KYLabel(const os::ui::Rect& frame = os::ui::Rect());
};

class KYShadowLabel : public KYLabel {
 public:
  // Style 1.
  explicit KYShadowLabel(const os::ui::Rect& frame = os::ui::Rect()) : KYShadowLabel(frame, 1) {}
  KYShadowLabel(const os::ui::Rect& frame, int style);

  int kyLabelStyle() const { return kyLabelStyle_; }
  void setKyLabelStyle(int style);

 private:
  void applyStyle();
  int kyLabelStyle_ = 0;
};

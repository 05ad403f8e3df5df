#pragma once
// A button on a dark rounded plate with a drop shadow, 2 points larger each way than the frame
// it is given; the image variant is sized by its image, shown at the top.
#include "REZuzIravurev/UI/KYButton.h"

class KYShadowButton : public KYButton {
 public:
  explicit KYShadowButton(const os::ui::Rect& frame = os::ui::Rect());
  void drawRect(os::ui::Canvas& canvas, const os::ui::Rect& rect) override;
};

class KYImgShadowButton : public KYShadowButton {
 public:
  // At the frame's origin, the image's size (zero without one) plus 2 each way.
  KYImgShadowButton(const os::ui::Rect& frame, const os::Ref<os::ui::Image>& image);
};

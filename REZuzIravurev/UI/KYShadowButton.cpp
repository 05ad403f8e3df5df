/*
 * Draws a shadowed plate and then the button's own content over it. The constructors enlarge the
 * frame and drawRect insets the plate by the same amount, so the two must change together.
 */
#include "REZuzIravurev/UI/KYShadowButton.h"

#include "os/ui/Canvas.h"

// The extra 2 points are a margin of 1 on each side: 100 x 40 gives a 102 x 42 button with a 100 x
// 40 plate at (1, 1).
KYShadowButton::KYShadowButton(const os::ui::Rect& frame)
    : KYButton(os::ui::Rect(frame.origin.x, frame.origin.y, frame.size.width + 2, frame.size.height + 2)) {}

void KYShadowButton::drawRect(os::ui::Canvas& canvas, const os::ui::Rect& dirty) {
  const os::ui::Rect rect = bounds();
  const double w = rect.size.width, h = rect.size.height;
  // The platform's default shadow colour: black at a third.
  canvas.fillRectWithShadow(os::ui::Rect(rect.minX() + 1, rect.minY() + 1, w - 2, h - 2), os::ui::Color::rgba(0, 0, 0, 0.75),
                            9, os::ui::Size{0, 2}, 1, os::ui::Color::rgba(0, 0, 0, 1.0 / 3));
  // Comes last, as the plate would otherwise cover it.
  KYButton::drawRect(canvas, dirty);
}

namespace {

// Only the origin of the given frame counts; its size is ignored.
os::ui::Rect imageShadowFrame(const os::ui::Rect& frame, const os::Ref<os::ui::Image>& image) {
  os::ui::Size size = image ? image->size() : os::ui::Size{};
  return os::ui::Rect(frame.origin.x, frame.origin.y, size.width, size.height);
}

}  // namespace

KYImgShadowButton::KYImgShadowButton(const os::ui::Rect& frame, const os::Ref<os::ui::Image>& image)
    : KYShadowButton(imageShadowFrame(frame, image)) {
  if (image) setImage(image, os::ui::kControlStateNormal);
  setContentVerticalAlignment(os::ui::ContentVerticalAlignment::Top);
}

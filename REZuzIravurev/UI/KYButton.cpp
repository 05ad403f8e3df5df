/*
 * Sets up the kit's button variants, which differ in colours, fonts and images but share one base
 * constructor. Images reach a button either as foreground images or as backgrounds behind the
 * title, and a missing image leaves its state untouched. One variant also replaces the usual
 * side-by-side layout with its own stacked one.
 */
#include "REZuzIravurev/UI/KYButton.h"

#include "REZuzIravurev/UI/Hex.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"

using os::ui::kControlStateHighlighted;
using os::ui::kControlStateNormal;

// Exclusive touch is set here so that every button derived from this one has it: while one is
// being touched, other views do not receive touches, and two buttons cannot be pressed together.
KYButton::KYButton(const os::ui::Rect& frame) : os::ui::Button(frame, os::ui::ButtonType::Custom) {
  setExclusiveTouch(true);
}

os::ui::Color KYButton::normalColor() { return Hex::colorWithRGBHex(0xB6B6B6); }
os::ui::Color KYButton::highlightedColor() { return Hex::colorWithRGBHex(0xD45C51); }

KYCustomButton::KYCustomButton(const os::ui::Rect& frame, const std::optional<std::string>& title) : KYButton(frame) {
  // The phone's grey tint of the title label has no visible effect on a label: not kept.
  if (title) setTitle(*title, kControlStateNormal);
}

KYCustomButton::KYCustomButton(const os::ui::Rect& frame, const os::Ref<os::ui::Image>& normal,
                               const os::Ref<os::ui::Image>& highlighted)
    : KYButton(frame) {
  setupNormalImage(normal, highlighted);
}

// Delegates to the title constructor first, then puts the images behind that title. The
// constructor without a title uses foreground images instead.
KYCustomButton::KYCustomButton(const os::ui::Rect& frame, const std::optional<std::string>& title,
                               const os::Ref<os::ui::Image>& normal, const os::Ref<os::ui::Image>& highlighted)
    : KYCustomButton(frame, title) {
  setupBackgroundNormalImage(normal, highlighted);
}

void KYCustomButton::setupNormalImage(const os::Ref<os::ui::Image>& normal, const os::Ref<os::ui::Image>& highlighted) {
  // Centred images keep their own size instead of being stretched to the image view. The mode is
  // set even when both images are null, so it also holds for images set later.
  imageView()->setContentMode(os::ui::ContentMode::Center);
  if (normal) setImage(normal, kControlStateNormal);
  if (highlighted) setImage(highlighted, kControlStateHighlighted);
}

void KYCustomButton::setupBackgroundNormalImage(const os::Ref<os::ui::Image>& normal,
                                                const os::Ref<os::ui::Image>& highlighted) {
  if (normal) setBackgroundImage(normal, kControlStateNormal);
  if (highlighted) setBackgroundImage(highlighted, kControlStateHighlighted);
}

KYBlackTitlePlainButton::KYBlackTitlePlainButton(const os::ui::Rect& frame) : KYButton(frame) {
  setTitleColor(Hex::colorWithRGBHex(0x242424), kControlStateNormal);
  // The same colour as in the normal state, so the title does not change while pressed.
  setTitleColor(Hex::colorWithRGBHex(0x242424), kControlStateHighlighted);
}

KYBlackTitlePlainButton::KYBlackTitlePlainButton(const os::ui::Rect& frame, const std::string& title)
    : KYBlackTitlePlainButton(frame) {
  setTitle(title, kControlStateNormal);
}

// Unlike setupNormalImage, this leaves the image view's content mode as the base button has it.
KYTopBarButton::KYTopBarButton(const os::ui::Rect& frame, const os::Ref<os::ui::Image>& image,
                               const os::Ref<os::ui::Image>& highlighted)
    : KYButton(frame) {
  if (image) setImage(image, kControlStateNormal);
  if (highlighted) setImage(highlighted, kControlStateHighlighted);
}

KYTopBarTitleButton::KYTopBarTitleButton(const os::ui::Rect& frame) : KYButton(frame) {
  titleLabel()->setFont(os::ui::Font::system(16));
  setTitleColor(Hex::colorWithRGBHex(0x929292), kControlStateNormal);
}

KYTopBarTitleButton::KYTopBarTitleButton(const os::ui::Rect& frame, const std::string& title)
    : KYTopBarTitleButton(frame) {
  setTitle(title, kControlStateNormal);
}

KYVerticalAlignmentButton::KYVerticalAlignmentButton(const os::ui::Rect& frame) : KYButton(frame) {
  setTitleColor(Hex::colorWithRGBHex(0xBC864E), kControlStateNormal);
  setTitleColor(Hex::colorWithRGBHex(0xBC864E), kControlStateHighlighted);
  titleLabel()->setFont(os::ui::Font::system(9));
}

void KYVerticalAlignmentButton::layoutSubviews() {
  // The base layout has to run first: it gives the image and the title the sizes read below, and
  // only their positions are then replaced.
  os::ui::Button::layoutSubviews();
  os::ui::Rect f = frame();
  os::ui::Size image = imageView()->frame().size, title = titleLabel()->frame().size;
  // A frame 60 high with an image of 30 and a title of 11 leaves 14, so the image starts at 7 and
  // the title at 42. When the pair is taller than the frame, top is negative and the overflow is
  // shared between both ends.
  double top = (f.size.height - (image.height + title.height + 5)) / 2;
  imageView()->setFrame(os::ui::Rect((f.size.width - image.width) / 2, top, image.width, image.height));
  titleLabel()->setFrame(
      os::ui::Rect((f.size.width - title.width) / 2, top + image.height + 5, title.width, title.height));
}

// Only the origin of the given frame counts; its width and height are ignored.
KYBackButton::KYBackButton(const os::ui::Rect& frame)
    : KYButton(os::ui::Rect(frame.origin.x, frame.origin.y, 54, 49)) {
  setImage(KYResourceBundle::image("common_back.png"), kControlStateNormal);
  setImage(KYResourceBundle::image("common_back_down.png"), kControlStateHighlighted);
}

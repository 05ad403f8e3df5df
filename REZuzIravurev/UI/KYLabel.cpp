/*
 * Sets the default colours and fonts of the labels, with the shadowed one choosing its text and
 * shadow colours by style number.
 */
#include "REZuzIravurev/UI/KYLabel.h"

#include "REZuzIravurev/UI/Hex.h"

KYLabel::KYLabel(const os::ui::Rect& frame) : os::ui::Label(frame) {
  setBackgroundColor(os::ui::Color::clear());
  setFont(os::ui::Font::system(14));
  setTextColor(Hex::colorWithRGBHex(0x242424));
}

// Calls applyStyle directly: the style is already stored, so setKyLabelStyle would return early
// and leave the colours unset. The font set here replaces the base label's size 14.
KYShadowLabel::KYShadowLabel(const os::ui::Rect& frame, int style) : KYLabel(frame), kyLabelStyle_(style) {
  setShadowOffset(os::ui::Size{0, 1});
  setFont(os::ui::Font::system(12));
  applyStyle();
}

void KYShadowLabel::setKyLabelStyle(int style) {
  if (style == kyLabelStyle_) return;
  kyLabelStyle_ = style;
  applyStyle();
}

void KYShadowLabel::applyStyle() {
  if (kyLabelStyle_ == 0) {
    setTextColor(Hex::blackColorWithAlpha(0.9f));
    setShadowColor(Hex::whiteColorWithAlpha(0.75f));
  } else {
    setTextColor(Hex::whiteColorWithAlpha(0.9f));
    setShadowColor(Hex::blackColorWithAlpha(0.75f));
  }
}

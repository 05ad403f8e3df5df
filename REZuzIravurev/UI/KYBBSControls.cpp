/*
 * Builds a title label with a dot image at its left, a grey label and a button with its icon above
 * its title. The label keeps the dot and the text apart by fixed offsets: the dot is centred at x
 * 8 and the text starts at 20. The button remembers the normal image's size and derives the
 * background's place from it.
 */
#include "REZuzIravurev/UI/KYBBSControls.h"

#include "REZuzIravurev/UI/Hex.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"

KYBBSTitleLabel::KYBBSTitleLabel(const os::ui::Rect& frame, const std::string& dotImageName)
    : KYLabel(frame), dotImageName_(dotImageName) {
  setTextColor(Hex::colorWithRGBHex(0x919191));
  dotView_ = os::ui::ImageView::make(KYResourceBundle::image(dotImageName_));
  addSubview(dotView_);
  centreDot();
}

void KYBBSTitleLabel::setDotImageName(const std::string& name) {
  if (name == dotImageName_) return;
  dotImageName_ = name;
  dotView_->setImage(KYResourceBundle::image(name));
  // The new image may have another size, so the view is fitted to it and then centred again.
  dotView_->sizeToFit();
  centreDot();
}

// The dot's place depends on the label's height, so each new frame places it again. dotView_ is
// null until the constructor makes it, hence the test.
void KYBBSTitleLabel::setFrame(const os::ui::Rect& frame) {
  KYLabel::setFrame(frame);
  if (dotView_) centreDot();
}

void KYBBSTitleLabel::centreDot() { dotView_->setCenter(os::ui::Point{8, frame().size.height / 2}); }

void KYBBSTitleLabel::drawTextInRect(os::ui::Canvas& canvas, const os::ui::Rect& rect) {
  // The width shrinks by the same 20, so the right edge stays put: x 0 and width 100 become 20 and
  // 80.
  KYLabel::drawTextInRect(canvas, os::ui::Rect(rect.minX() + 20, rect.minY(), rect.size.width - 20, rect.size.height));
}

KYBBSGeneralLabel::KYBBSGeneralLabel(const os::ui::Rect& frame) : KYLabel(frame) {
  setTextColor(Hex::colorWithRGBHex(0x929292));
  setFont(os::ui::Font::system(14));
}

KYBBSSideBarButtonIPad::KYBBSSideBarButtonIPad(const os::ui::Rect& frame, const std::optional<std::string>& title,
                                               const os::Ref<os::ui::Image>& normal,
                                               const os::Ref<os::ui::Image>& highlighted)
    : KYButton(frame) {
  if (title) {
    setTitle(*title, os::ui::kControlStateNormal);
    setTitleColor(normalColor(), os::ui::kControlStateNormal);
    setTitleColor(highlightedColor(), os::ui::kControlStateHighlighted);
    titleLabel()->setFont(os::ui::Font::system(11));
  }
  if (normal) {
    setBackgroundImage(normal, os::ui::kControlStateNormal);
    // Only the normal image sets the size; a highlighted image of another size is drawn in the
    // same rectangle.
    imageSize_ = normal->size();
  }
  if (highlighted) setBackgroundImage(highlighted, os::ui::kControlStateHighlighted);
  setTitleEdgeInsets(os::ui::EdgeInsets{30, 0, 0, 0});
}

// Bounds of 60 x 60 and an image of 30 x 30 give x 15 and y 7, which leaves room below for the
// title that the top inset of 30 pushes down.
os::ui::Rect KYBBSSideBarButtonIPad::backgroundRectForBounds(const os::ui::Rect& bounds) const {
  return os::ui::Rect(bounds.midX() - imageSize_.width / 2, bounds.midY() - imageSize_.height / 2 - 8,
                      imageSize_.width, imageSize_.height);
}

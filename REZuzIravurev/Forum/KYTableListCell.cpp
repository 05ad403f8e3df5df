/*
 * Builds a list row with a title and three labels beneath it, in a phone or a tablet form. Both
 * forms set the icon and title themselves, then pass the title's frame to placeBottomLabels, which
 * derives the rest from it. Unlike a row placed once, both forms are placed again on every layout
 * pass, from the list's width.
 */
#include "REZuzIravurev/Forum/KYTableListCell.h"

#include "REZuzIravurev/Utility/KYUIKitHelper.h"

using os::ui::Rect;

os::Ref<KYTableListCell> KYTableListCell::KYTableListCellWithStyle(os::ui::TableViewCellStyle style,
                                                                   const std::string& reuseIdentifier) {
  if (KYUIKitHelper::deviceIsIPad()) return os::make<KYTableListCellIPad>(style, reuseIdentifier);
  return os::make<KYTableListCellIPhone>(style, reuseIdentifier);
}

KYTableListCell::KYTableListCell(os::ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KYForumListCellBase(style, std::move(reuseIdentifier)) {
  leftBottomLabelA_ = addGeneralLabel(false);
  rightBottomLabelA_ = addGeneralLabel(true);
  rightBottomLabelB_ = addGeneralLabel(true);
}

// The superview's width counts when there is one; a cell not yet in a list falls back on its own.
double KYTableListCell::listWidth() const {
  return superview() ? superview()->bounds().size.width : bounds().size.width;
}

// B is placed first, 150 wide against the right inset, and A gets what remains between the left
// label and B. At width 650 and inset 20, B starts at 650 - 150 - 20 = 480.
void KYTableListCell::placeBottomLabels(const Rect& title, double gap, double leftWidth, double width, double inset) {
  const Rect left(title.minX(), title.maxY() + gap, leftWidth, 20);
  leftBottomLabelA_->setFrame(left);
  const Rect right(width - 150 - inset, left.minY(), 150, 20);
  rightBottomLabelB_->setFrame(right);
  rightBottomLabelA_->setFrame(Rect(left.maxX(), left.minY(), right.minX() - left.maxX(), 20));
  placeRuleAndSelection(width, inset);
}

void KYTableListCellIPhone::layoutSubviews() {
  KYTableListCell::layoutSubviews();
  const double width = listWidth();
  const Rect icon(10, 15, titleIcon_->frame().size.width, titleIcon_->frame().size.height);
  titleIcon_->setFrame(icon);
  // Just a width of exactly 300 gives two title lines. The title then spans y 10 to 46 and the
  // bottom labels start at 57; otherwise it ends at 28 and they start at 39.
  const bool twoLines = width == 300;
  titleLabel_->setNumberOfLines(twoLines ? 2 : 1);
  // The icon's right edge cancels out: the title ends at width - 13 whatever the icon's size.
  const Rect title(icon.maxX() + 7, icon.minY() - 5, width - 20 - icon.maxX(), twoLines ? 36 : 18);
  titleLabel_->setFrame(title);
  placeBottomLabels(title, 11, 80, width, 10);
}

KYTableListCellIPad::KYTableListCellIPad(os::ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KYTableListCell(style, std::move(reuseIdentifier)) {
  setFrame(Rect(0, 0, 650, 78));
  place(650);
}

void KYTableListCellIPad::layoutSubviews() {
  KYTableListCell::layoutSubviews();
  place(listWidth());
}

// The title keeps its 515 points at any width; the right-hand labels, the rule and the selection
// follow the row.
void KYTableListCellIPad::place(double width) {
  const Rect icon(20, 20, titleIcon_->frame().size.width, titleIcon_->frame().size.height);
  titleIcon_->setFrame(icon);
  const Rect title(icon.maxX() + 7, icon.minY() - 4, 515, 20);
  titleLabel_->setFrame(title);
  placeBottomLabels(title, 8, 140, width, 20);
}

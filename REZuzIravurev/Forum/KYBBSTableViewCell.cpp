/*
 * Builds the post list's row in a phone or a tablet form, both laid out by the one place method
 * with different measures. Positions chain from the icon: the title hangs off it, the reply count
 * off the title, and the author and time share the reply count's line.
 */
#include "REZuzIravurev/Forum/KYBBSTableViewCell.h"

#include "REZuzIravurev/Utility/KYUIKitHelper.h"

using os::ui::Rect;

os::Ref<KYBBSTableViewCell> KYBBSTableViewCell::kyBBSTableViewCellWithStyle(os::ui::TableViewCellStyle style,
                                                                            const std::string& reuseIdentifier) {
  if (KYUIKitHelper::deviceIsIPad()) return os::make<KYBBSTableViewCellIPad>(style, reuseIdentifier);
  return os::make<KYBBSTableViewCellIPhone>(style, reuseIdentifier);
}

KYBBSTableViewCell::KYBBSTableViewCell(os::ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KYForumListCellBase(style, std::move(reuseIdentifier)) {
  setBackgroundView(os::make<os::ui::View>(Rect()));
  replyLabel_ = addGeneralLabel(false);
  postUserLabel_ = addGeneralLabel(true);
  postTimeLabel_ = addGeneralLabel(true);
}

// On a 320-wide phone row the time starts at 320 - 97 - 10 = 213, and the author fills the space
// from the end of the reply count to there. On the 575-wide tablet row the time starts at 575 -
// 120 - 20 = 435, and the author has a fixed 140 points, from 295. The icon keeps the size of its
// present frame.
void KYBBSTableViewCell::place(double width, double iconX, double titleWidth, double replyWidth, double timeWidth,
                               double inset, bool authorFillsGap) {
  const Rect icon(iconX, 20, titleIcon_->frame().size.width, titleIcon_->frame().size.height);
  titleIcon_->setFrame(icon);
  const Rect title(icon.maxX() + 7, icon.minY() - 4, titleWidth, 20);
  titleLabel_->setFrame(title);
  const Rect reply(title.minX(), title.maxY() + 8, replyWidth, 20);
  replyLabel_->setFrame(reply);
  const Rect time(width - timeWidth - inset, reply.minY(), timeWidth, 20);
  postTimeLabel_->setFrame(time);
  if (authorFillsGap)
    postUserLabel_->setFrame(Rect(reply.maxX(), reply.minY(), time.minX() - reply.maxX(), 20));
  else
    postUserLabel_->setFrame(Rect(time.minX() - 140, reply.minY(), 140, 20));
  placeRuleAndSelection(width, inset);
}

void KYBBSTableViewCellIPhone::layoutSubviews() {
  KYBBSTableViewCell::layoutSubviews();
  reloadImages();
  place(bounds().size.width, 10, 260, 80, 97, 10, true);
}

KYBBSTableViewCellIPad::KYBBSTableViewCellIPad(os::ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KYBBSTableViewCell(style, std::move(reuseIdentifier)) {
  // The frame comes before place, which takes the row's height from the bounds: at 78 the rule
  // lands at y 77.
  setFrame(Rect(0, 0, 575, 78));
  place(575, 20, 515, 140, 120, 20, false);
}

void KYBBSTableViewCellIPad::layoutSubviews() {
  KYBBSTableViewCell::layoutSubviews();
  // The parts stay where creation put them; only the selected background follows the row.
  selectedBackground_->setFrame(Rect(20, 0, bounds().size.width - 40, bounds().size.height));
}

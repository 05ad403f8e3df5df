/*
 * Creates the parts common to both list rows and leaves most of their placing to the subclasses.
 * The constructor gives the labels empty frames; a subclass adds its small labels with
 * addGeneralLabel, then sets the frames and calls placeRuleAndSelection with its own width and
 * inset.
 */
#include "REZuzIravurev/Forum/KYForumCellParts.h"

#include "REZuzIravurev/UI/Hex.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"

KYForumListCellBase::KYForumListCellBase(os::ui::TableViewCellStyle style, std::string reuseIdentifier)
    : os::ui::TableViewCell(style, std::move(reuseIdentifier)) {
  setSelectionStyle(2);
  selectedBackground_ = os::make<os::ui::View>(os::ui::Rect());
  // Dividing by 255.0 keeps the fraction, about 0.78; integer division would give 0, which is
  // black.
  selectedBackground_->setBackgroundColor(os::ui::Color::rgba(200 / 255.0, 200 / 255.0, 200 / 255.0));
  setSelectedBackgroundView(selectedBackground_);

  titleIcon_ = os::ui::ImageView::make(KYResourceBundle::image("bbs_postlist_cell_icon.png"));
  // The subclasses read this size back from the frame when they place the icon, and the title's
  // left edge follows from it.
  if (const auto& image = titleIcon_->image()) titleIcon_->setFrame(os::ui::Rect(0, 0, image->size().width, image->size().height));
  contentView()->addSubview(titleIcon_);
  separator_ = os::ui::ImageView::make(KYResourceBundle::image("bbs_postlist_cell_separator.png"));
  separator_->setFrame(os::ui::Rect(20, bounds().size.height - 1, bounds().size.width - 40, 1));
  contentView()->addSubview(separator_);

  titleLabel_ = KYUIGenerator::kyUIGenerator()->kyLabelWithFrame(os::ui::Rect());
  // The generator may give no label; a plain one takes its place, as the lines below use it
  // unchecked.
  if (!titleLabel_) titleLabel_ = KYLabel::make();
  titleLabel_->setNumberOfLines(2);
  titleLabel_->setTextAlignment(os::ui::TextAlignment::Left);
  titleLabel_->setTextColor(Hex::colorWithRGBHex(0x242424));
  titleLabel_->setFont(os::ui::Font::system(15));
  contentView()->addSubview(titleLabel_);
}

os::Ref<KYBBSGeneralLabel> KYForumListCellBase::addGeneralLabel(bool rightAligned) {
  os::Ref<KYBBSGeneralLabel> label = KYUIGenerator::kyUIGenerator()->kyBBSGeneralLabelWithFrame(os::ui::Rect());
  if (!label) label = os::make<KYBBSGeneralLabel>(os::ui::Rect());
  if (rightAligned) {
    label->setTextAlignment(os::ui::TextAlignment::Right);
    label->setTextColor(Hex::colorWithRGBHex(0xB6B6B6));
  }
  contentView()->addSubview(label);
  return label;
}

// The height comes from the current bounds, the width from the caller. For a 575 x 78 row with
// inset 20 the rule is at (20, 77), 535 wide, and the selection covers the same 535 over the full
// height.
void KYForumListCellBase::placeRuleAndSelection(double rowWidth, double inset) {
  const double height = bounds().size.height;
  separator_->setFrame(os::ui::Rect(inset, height - 1, rowWidth - 2 * inset, 1));
  selectedBackground_->setFrame(os::ui::Rect(inset, 0, rowWidth - 2 * inset, height));
}

// Renews the images and leaves the frames as they are set.
void KYForumListCellBase::reloadImages() {
  titleIcon_->setImage(KYResourceBundle::image("bbs_postlist_cell_icon.png"));
  separator_->setImage(KYResourceBundle::image("bbs_postlist_cell_separator.png"));
}

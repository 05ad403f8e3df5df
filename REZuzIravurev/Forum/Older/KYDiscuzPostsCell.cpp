/*
 * Draws one row of the older forum's lists, either a thread or a favourite. listCell() fetches or
 * creates the cell and paints its row background, then the caller fills it with
 * updateWithDictionary() or updateWithCollect(). The thread form places its reply icon from the
 * page width kept in a_, so setXPoint() has to come before it; the favourite form does without
 * that width.
 */
#include "REZuzIravurev/Forum/Older/KYDiscuzPostsCell.h"

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/ui/Canvas.h"

using os::ui::Rect;

namespace {

const os::ui::Color kDiscuzCellGrey = os::ui::Color::white(142.0 / 255);

// The clear background lets the striped row background show through the text.
os::Ref<os::ui::Label> discuzCellLabel(const Rect& frame, double size) {
  os::Ref<os::ui::Label> label = os::ui::Label::make(frame);
  label->setFont(os::ui::Font::system(size));
  label->setBackgroundColor(os::ui::Color::clear());
  return label;
}

// A null entry gives an empty text, so the update methods can be called without one.
std::string discuzEntryText(const os::Dictionary* entry, const char* key) {
  return entry ? os::textOf(entry->object(key)) : std::string();
}

}  // namespace

KYDiscuzPostsCell::KYDiscuzPostsCell(os::ui::TableViewCellStyle style, std::string reuseIdentifier)
    : os::ui::TableViewCell(style, std::move(reuseIdentifier)) {
  // First layout, taken from the cell's initial bounds. It stays in force for cells that never get
  // setXPoint().
  const double width = bounds().size.width;
  labelTitle_ = discuzCellLabel(Rect(10, 10, 282, 42), 16);
  labelTitle_->setNumberOfLines(2);
  labelPostName_ = discuzCellLabel(Rect(10, 62, width - 68, 13), 12);
  labelPostName_->setTextColor(kDiscuzCellGrey);
  labelReplyNumber_ = discuzCellLabel(Rect(width - 120, 62, 100, 13), 12);
  labelReplyNumber_->setTextColor(kDiscuzCellGrey);
  labelReplyNumber_->setTextAlignment(os::ui::TextAlignment::Right);
  imageViewReply_ = os::ui::ImageView::make(Rect(width - 58, 63, 13, 13));
  imageViewReply_->setImage(KYResourceBundle::image("replyImage.png"));
  for (os::ui::View* part : {static_cast<os::ui::View*>(labelTitle_.get()), static_cast<os::ui::View*>(labelPostName_.get()),
                             static_cast<os::ui::View*>(labelReplyNumber_.get()), static_cast<os::ui::View*>(imageViewReply_.get())})
    contentView()->addSubview(os::Ref<os::ui::View>(part));
}

os::Ref<KYDiscuzPostsCell> KYDiscuzPostsCell::listCell(os::ui::TableView* table, const std::string& identifier, int row,
                                                       std::optional<double> pointX, double oddAlpha) {
  os::Ref<KYDiscuzPostsCell> cell = os::cast<KYDiscuzPostsCell>(table ? table->dequeueReusableCell(identifier) : nullptr);
  if (!cell) {
    cell = os::make<KYDiscuzPostsCell>(os::ui::TableViewCellStyle::Default, identifier);
    cell->setSelectionStyle(2);
    cell->setBackgroundView(os::ui::View::make());
    // The width is applied at creation only; a reused cell keeps the one it was made with.
    if (pointX) cell->setXPoint(*pointX);
  }
  // A reused cell may come from a row of the other parity, so the background is set anew on every
  // call: row 3 gets the grey, row 4 the clear one.
  os::Ref<os::ui::View> background = os::ui::View::make();
  if (row % 2 == 1) {
    background->setBackgroundColor(os::ui::Color::white(0.5));
    background->setAlpha(oddAlpha);
  } else {
    background->setBackgroundColor(os::ui::Color::clear());
  }
  cell->setBackgroundView(background);
  return cell;
}

// Moves the title, count and icon; the author line keeps the width it got at creation.
void KYDiscuzPostsCell::setXPoint(double x) {
  a_ = x;
  labelReplyNumber_->setFrame(Rect(x - 40, 62, 30, 13));
  imageViewReply_->setFrame(Rect(x - 58, 63, 13, 13));
  labelTitle_->setFrame(Rect(10, 10, x - 20, 42));
}

void KYDiscuzPostsCell::updateWithDictionary(const os::Dictionary* entry) {
  labelTitle_->setText(discuzEntryText(entry, "subject"));
  const std::int64_t when = entry ? os::integerValue(entry->object("dbdateline")) : 0;
  labelPostName_->setText(discuzEntryText(entry, "author") + "  " + KYUtil::getDateFromtimes(when));
  labelReplyNumber_->setText(discuzEntryText(entry, "replies"));
  // Measured in the label's own font size, 12, so the icon can sit against the right-aligned
  // number. With a_ 320 and a text 14 wide, the number spans 296 to 310 and the icon 281 to 294, a
  // gap of 2.
  const double w = os::ui::measureText(labelReplyNumber_->text(), os::ui::Font::system(12)).width;
  imageViewReply_->setFrame(Rect(a_ - 25 - w, 63, 13, 13));
}

void KYDiscuzPostsCell::updateWithCollect(const os::Dictionary* entry) {
  // updateWithDictionary() does not show the icon again, so a cell used here must not be reused
  // for a thread.
  imageViewReply_->setHidden(true);
  labelTitle_->setText(discuzEntryText(entry, "title"));
  labelPostName_->setText("收藏于 " + discuzEntryText(entry, "dateline"));
}

#pragma once
// A row of the older forum's lists, 85 points tall: the subject on two lines, the author and
// the post time under it, the reply count at the right with its icon just left of it; or a
// favourite's title with the date it was kept.
#include <optional>
#include <string>

#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/TableView.h"

class KYDiscuzPostsCell : public os::ui::TableViewCell {
 public:
  static constexpr double kRowHeight = 85;

  KYDiscuzPostsCell(os::ui::TableViewCellStyle style, std::string reuseIdentifier);

  // The table's reused cell of `identifier`, or a new one (grey selection, an empty background
  // view; laid out for `pointX` when given); then the row's background: grey at `oddAlpha` on odd
  // rows, clear on even ones.
  static os::Ref<KYDiscuzPostsCell> listCell(os::ui::TableView* table, const std::string& identifier, int row,
                                             std::optional<double> pointX, double oddAlpha);

  // Lays the cell out again for a page `x` wide.
  void setXPoint(double x);
  // A thread entry: "subject", "author", "dbdateline" (Unix seconds), "replies".
  void updateWithDictionary(const os::Dictionary* entry);
  // A favourite entry: "title" and "dateline" (a text); no reply icon.
  void updateWithCollect(const os::Dictionary* entry);

  os::ui::Label* labelTitle() const { return labelTitle_.get(); }
  os::ui::Label* labelPostName() const { return labelPostName_.get(); }
  os::ui::Label* labelReplyNumber() const { return labelReplyNumber_.get(); }
  os::ui::ImageView* imageViewReply() const { return imageViewReply_.get(); }
  double a() const { return a_; }

 private:
  os::Ref<os::ui::Label> labelTitle_, labelPostName_, labelReplyNumber_;
  os::Ref<os::ui::ImageView> imageViewReply_;
  double a_ = 0;
};

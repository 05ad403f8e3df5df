#pragma once
// A thread of the forum's post list: the icon and the subject, the reply count under it, then
// the author and the post time on the right. The phone form lays out on every pass (and reloads
// its images); the tablet form is placed once for a 575 x 78 row and refits only its selected
// background.
#include <string>

#include "REZuzIravurev/Forum/KYForumCellParts.h"

class KYBBSTableViewCell : public KYForumListCellBase {
 public:
  // The device's form.
  static os::Ref<KYBBSTableViewCell> kyBBSTableViewCellWithStyle(os::ui::TableViewCellStyle style,
                                                                 const std::string& reuseIdentifier);
  KYBBSTableViewCell(os::ui::TableViewCellStyle style, std::string reuseIdentifier);

  KYBBSGeneralLabel* replyLabel() const { return replyLabel_.get(); }
  KYBBSGeneralLabel* postUserLabel() const { return postUserLabel_.get(); }
  KYBBSGeneralLabel* postTimeLabel() const { return postTimeLabel_.get(); }

 protected:
  // Places the row's parts for a row `width` wide: the title `titleWidth`, the reply count
  // `replyWidth`, the time `timeWidth` ending `inset` from the right edge, the rule and the
  // selection `inset` in from the sides.
  void place(double width, double iconX, double titleWidth, double replyWidth, double timeWidth, double inset,
             bool authorFillsGap);

  os::Ref<KYBBSGeneralLabel> replyLabel_, postUserLabel_, postTimeLabel_;
};

class KYBBSTableViewCellIPhone : public KYBBSTableViewCell {
 public:
  using KYBBSTableViewCell::KYBBSTableViewCell;
  void layoutSubviews() override;
};

class KYBBSTableViewCellIPad : public KYBBSTableViewCell {
 public:
  KYBBSTableViewCellIPad(os::ui::TableViewCellStyle style, std::string reuseIdentifier);
  void layoutSubviews() override;
};

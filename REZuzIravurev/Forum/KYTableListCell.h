#pragma once
// A row of the forum's favourites, own threads, sticky threads and search results: the icon and
// the title, and three small labels under it (left, and two on the right). The phone form lays
// out on every pass for the list's width (a two-line title only in a 300-point list, the phone's
// portrait); the tablet form for a 650 x 78 row, again on every pass.
#include <string>

#include "REZuzIravurev/Forum/KYForumCellParts.h"

class KYTableListCell : public KYForumListCellBase {
 public:
  // The device's form.
  static os::Ref<KYTableListCell> KYTableListCellWithStyle(os::ui::TableViewCellStyle style,
                                                           const std::string& reuseIdentifier);
  KYTableListCell(os::ui::TableViewCellStyle style, std::string reuseIdentifier);

  KYBBSGeneralLabel* leftBottomLabelA() const { return leftBottomLabelA_.get(); }
  KYBBSGeneralLabel* rightBottomLabelA() const { return rightBottomLabelA_.get(); }
  KYBBSGeneralLabel* rightBottomLabelB() const { return rightBottomLabelB_.get(); }

 protected:
  // The width of the view that holds the cell (the row's own without one).
  double listWidth() const;
  // The labels under the title: A from the title's left edge, `gap` below it, `leftWidth` wide;
  // B 150 wide ending `inset` from the list's right edge; the middle one between them; then the
  // rule and the selection `inset` in from the sides.
  void placeBottomLabels(const os::ui::Rect& title, double gap, double leftWidth, double width, double inset);

  os::Ref<KYBBSGeneralLabel> leftBottomLabelA_, rightBottomLabelA_, rightBottomLabelB_;
};

class KYTableListCellIPhone : public KYTableListCell {
 public:
  using KYTableListCell::KYTableListCell;
  void layoutSubviews() override;
};

class KYTableListCellIPad : public KYTableListCell {
 public:
  KYTableListCellIPad(os::ui::TableViewCellStyle style, std::string reuseIdentifier);
  void layoutSubviews() override;

 private:
  void place(double listWidth);
};

#pragma once
// A row of the older forum profile: a caption at the left and its value right-aligned at the
// right; the six profile facts (section 1) or one credit balance (section 2).
#include <string>

#include "REZuzIravurev/Forum/Models/KYDiscuzPersonalStore.h"
#include "os/ui/Label.h"
#include "os/ui/TableView.h"

class KYDiscuzPersonalCell : public os::ui::TableViewCell {
 public:
  KYDiscuzPersonalCell(os::ui::TableViewCellStyle style, std::string reuseIdentifier);

  // The value ends 20 points in from a page `x` wide.
  void setXPoint(double x);
  // Section 1: fact `row` (rows 5 and above the last post); any other section: credit `row`.
  void updateWithRow(os::ui::IndexPath path, const KYDiscuzPersonalStore& store);

  os::ui::Label* labelMain() const { return labelMain_.get(); }
  os::ui::Label* labelUserInfo() const { return labelUserInfo_.get(); }

 private:
  os::Ref<os::ui::Label> labelMain_, labelUserInfo_;
};

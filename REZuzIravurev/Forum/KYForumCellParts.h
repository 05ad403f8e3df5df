#pragma once
// What the forum's two list cells share: the row icon, the 1-point rule, the title label's style,
// the small grey labels and the grey selected background inset like the rule.
#include <string>

#include "REZuzIravurev/UI/KYBBSControls.h"
#include "REZuzIravurev/UI/KYLabel.h"
#include "os/ui/ImageView.h"
#include "os/ui/TableView.h"

class KYForumListCellBase : public os::ui::TableViewCell {
 public:
  KYForumListCellBase(os::ui::TableViewCellStyle style, std::string reuseIdentifier);

  os::ui::ImageView* titleIcon() const { return titleIcon_.get(); }
  os::ui::ImageView* separator() const { return separator_.get(); }
  KYLabel* titleLabel() const { return titleLabel_.get(); }

 protected:
  // A small forum label in the content view: left aligned in the default grey, or right aligned
  // in the light grey.
  os::Ref<KYBBSGeneralLabel> addGeneralLabel(bool rightAligned);
  // The rule under the row and the selected background, `inset` in from both sides.
  void placeRuleAndSelection(double rowWidth, double inset);
  void reloadImages();

  os::Ref<os::ui::ImageView> titleIcon_;
  os::Ref<os::ui::ImageView> separator_;
  os::Ref<KYLabel> titleLabel_;
  os::Ref<os::ui::View> selectedBackground_;
};

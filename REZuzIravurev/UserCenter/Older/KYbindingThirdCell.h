#pragma once
// A row of the older account screens for one outside platform (0 QQ, any other value Sina Weibo):
// its logo, its state and a bind or unbind button whose tap goes to the delegate with the type.
// Main thread only.
#include <optional>
#include <string>

#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/TableView.h"
#include "os/ui/WeakPointer.h"

class KYbindingThirdCellDelegate {
 public:
  virtual ~KYbindingThirdCellDelegate() = default;
  // Whether the delegate answers didSelectButtonWithtype; the button tap reaches only one that does.
  virtual bool answersDidSelectButtonWithtype() const { return false; }
  virtual void didSelectButtonWithtype(int) {}
};

class KYbindingThirdCell : public os::ui::TableViewCell {
 public:
  KYbindingThirdCell(os::ui::TableViewCellStyle style, std::string reuseIdentifier);

  // Logo, label and button for the platform: bound under `name`, or not bound without one.
  void resetwithType(int type, const std::optional<std::string>& name);
  // The button at the right end of a row `width` wide; the label up to it.
  void resetWidth(double width);
  // The button's touch-up-inside.
  void buttonTouchDown();

  KYbindingThirdCellDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYbindingThirdCellDelegate* delegate) { delegate_ = delegate; }
  int typeMain() const { return typeMain_; }
  os::ui::Button* buttonMain() const { return buttonMain_.get(); }
  os::ui::ImageView* imageViewMain() const { return imageViewMain_.get(); }
  os::ui::Label* labelMain() const { return labelMain_.get(); }

 private:
  void setBackgrounds(const os::Ref<os::ui::Image>& up, const os::Ref<os::ui::Image>& down);

  os::Ref<os::ui::Button> buttonMain_;
  os::Ref<os::ui::ImageView> imageViewMain_;
  os::Ref<os::ui::Label> labelMain_;
  int typeMain_ = 0;
  os::ui::WeakPointer<KYbindingThirdCellDelegate> delegate_;
  os::Ref<os::ui::Image> image_blueU_, image_blueD_, image_blackU_, image_blackD_;
};

#pragma once
// The three forum controls the UI factory makes: the side-bar title label with its red dot, the
// grey forum label and the tablet side-bar button (icon above a small title).
#include <optional>
#include <string>

#include "REZuzIravurev/UI/KYButton.h"
#include "REZuzIravurev/UI/KYLabel.h"
#include "os/ui/ImageView.h"

class KYBBSTitleLabel : public KYLabel {
 public:
  explicit KYBBSTitleLabel(const os::ui::Rect& frame) : KYBBSTitleLabel(frame, "sdkmain_reddot.png") {}
  KYBBSTitleLabel(const os::ui::Rect& frame, const std::string& dotImageName);

  const std::string& dotImageName() const { return dotImageName_; }
  void setDotImageName(const std::string& name);
  os::ui::ImageView* dotView() const { return dotView_.get(); }

  void setFrame(const os::ui::Rect& frame) override;
  // The text 20 points in from the left.
  void drawTextInRect(os::ui::Canvas& canvas, const os::ui::Rect& rect) override;

 private:
  void centreDot();
  os::Ref<os::ui::ImageView> dotView_;
  std::string dotImageName_;
};

class KYBBSGeneralLabel : public KYLabel {
 public:
  explicit KYBBSGeneralLabel(const os::ui::Rect& frame);
};

class KYBBSSideBarButtonIPad : public KYButton {
 public:
  KYBBSSideBarButtonIPad(const os::ui::Rect& frame, const std::optional<std::string>& title,
                         const os::Ref<os::ui::Image>& normal, const os::Ref<os::ui::Image>& highlighted);

  os::ui::Size imageSize() const { return imageSize_; }
  // The background at the normal image's size, centred across and 8 points above the middle.
  os::ui::Rect backgroundRectForBounds(const os::ui::Rect& bounds) const override;

 private:
  os::ui::Size imageSize_;
};

#pragma once
// The box of the older settings window: a navigation controller without a bar, sized for the
// device and the status bar's orientation, framed by a title strip, side and bottom borders and a
// patterned background, with the logo strip above it. With the forum added, a switch bar along its
// bottom swaps the personal page (tab 0) and the older forum's post list (tab 1). Main thread only.
#include <functional>
#include <vector>

#include "REZuzIravurev/Forum/Older/Frame/KYDiscuzBasicViewController.h"
#include "REZuzIravurev/Screens/KYOlderScreenFrame.h"
#include "os/ui/ImageView.h"
#include "os/ui/NavigationController.h"

class KYSettingMainViewController : public os::ui::NavigationController,
                                    public KYSwitchBarViewDelegate,
                                    public KYOlderBoxController {
 public:
  // The pages of the box that other parts of the kit make; each is empty until installed, and
  // then makes a new page on every call.
  struct Pages {
    // The forum tab: the older forum's post list (without it the tab opens nothing).
    std::function<os::Ref<os::ui::ViewController>()> forum;
  };
  static Pages& pages();

  // The box on `root` (shown once the box's view has its size).
  explicit KYSettingMainViewController(const os::Ref<os::ui::ViewController>& root);
  static os::Ref<KYSettingMainViewController> initWithRootViewController(const os::Ref<os::ui::ViewController>& root) {
    return os::make<KYSettingMainViewController>(root);
  }

  // The box's size for the device and the status bar's orientation, and whether it is the
  // landscape box.
  static os::ui::Size boxSize(bool* horizontal = nullptr);

  void viewDidLoad() override;
  void addBox();
  void addBGView();
  void addLogoImageView();
  // The switch bar on tab 0 and the forum tab's page.
  void addDiscuzViews();
  void SwitchBarDidSelectedChange(KYSwitchBarView* bar) override;
  // A shown personal page becomes the only page and brings the switch bar back.
  void didShow(os::ui::ViewController& shown);
  // Pushes a new personal page, animated.
  void cleanViews();
  // The box by itself over the key window (the first window without one), dimmed behind, grown
  // from nothing in 0.2 s.
  void show();
  static os::ui::Transform transformForOrientation();
  bool shouldAutorotate() override { return false; }
  bool shouldAutorotateToInterfaceOrientation(int) override { return false; }

  const std::vector<os::Ref<os::ui::ViewController>>& arrayViewControllers() const { return arrayViewControllers_; }
  void setArrayViewControllers(std::vector<os::Ref<os::ui::ViewController>> pages) {
    arrayViewControllers_ = std::move(pages);
  }
  int selectIndex() const { return selectIndex_; }
  KYSwitchBarView* swithchBarMain() const { return swithchBarMain_; }
  bool isHorizontal() const override { return isHorizontal_; }
  void setIsHorizontal(bool horizontal) { isHorizontal_ = horizontal; }
  os::ui::View* viewBackground() const { return viewBackground_.get(); }
  os::ui::ImageView* imageViewLogo() const { return imageViewLogo_.get(); }
  // The box's frame pieces, back to front: background, title strip, left, right and bottom border.
  const std::vector<os::Ref<os::ui::View>>& boxFrameViews() const { return frameViews_; }

 protected:
  ~KYSettingMainViewController() override;

 private:
  // Keeps the frame behind the pages and the switch bar in front of them.
  void orderBoxViews();

  os::Ref<os::ui::ViewController> root_;  // until the box has its size
  std::vector<os::Ref<os::ui::ViewController>> arrayViewControllers_;
  int selectIndex_ = 0;
  KYSwitchBarView* swithchBarMain_ = nullptr;  // the view tree owns it
  bool isHorizontal_ = false;
  os::Ref<os::ui::View> viewBackground_;
  os::Ref<os::ui::ImageView> imageViewLogo_;
  os::Ref<os::ui::View> bgView_;
  std::vector<os::Ref<os::ui::View>> frameViews_;
};

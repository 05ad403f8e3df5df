/*
 * Leads the user from the add button to a picture in the strip. offer() shows the source sheet,
 * the tapped row chooses camera or album, and jumpPicker() opens the picker, whose finish and
 * cancel calls both close it through kyImagePickerEnd(). The chosen source and the popover are
 * kept between these steps, because closing has to undo the way the picker was opened.
 */
#include "REZuzIravurev/Forum/Pages/KYBBSImagePicking.h"

#include <utility>

#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "REZuzIravurev/Screens/KYSDKRootViewController.h"
#include "REZuzIravurev/UI/KYMessageTipView.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/AlertView.h"
#include "os/ui/Application.h"

namespace {

void hideStatusBar() { os::ui::Application::shared().setStatusBarHidden(true); }

}  // namespace

KYBBSImagePicking::KYBBSImagePicking(os::ui::View* page, KYBBSNewPostImage* strip, std::function<void()> picked)
    : page_(page), strip_(strip), picked_(std::move(picked)) {}

void KYBBSImagePicking::offer(int uploadImageCount) {
  // With kMaxImages at 7, a count of 6 still gets the sheet and 7 gets the alert.
  if (uploadImageCount < kMaxImages) {
    os::Ref<os::ui::ActionSheet> sheet = os::ui::ActionSheet::make("", this, std::string("关闭"), std::nullopt,
                                                                   {"照相机", "相册"});
    KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController();
    sheet->showInView(container ? container->view() : page_.get());
    return;
  }
  os::ui::AlertView::make("提示", "您最多只能上传" + std::to_string(kMaxImages) + "张图片", nullptr, std::string("知道了"), {})
      ->show();
}

void KYBBSImagePicking::actionSheetClickedButtonAtIndex(os::ui::ActionSheet*, int index) {
  // Row 0 is the camera and row 1 the album; another index, such as the close button's, does
  // nothing.
  if (index != 0 && index != 1) return;
  const auto source = index == 0 ? os::ui::ImagePickerSourceType::Camera : os::ui::ImagePickerSourceType::PhotoLibrary;
  // jumpPicker() makes the same check but returns silently, so the toast has to come from here.
  if (namesMissingSources_ && !os::ui::ImagePickerController::isSourceTypeAvailable(source)) {
    KYMessageTipView::showInTopWindowWithMessage(std::string(index == 0 ? "您的设备没有照相机功能，请使用其它方式"
                                                                        : "您的设备没有相册功能，请使用其它方式"));
    return;
  }
  jumpPicker(source);
}

void KYBBSImagePicking::jumpPicker(os::ui::ImagePickerSourceType source) {
  if (!KYUtil::checkDeviceValid(static_cast<int>(source))) return;
  if (!os::ui::ImagePickerController::isSourceTypeAvailable(source)) return;
  // Remembered for kyImagePickerEnd(), which uses it to tell a popover from a full-screen picker.
  source_ = source;
  os::Ref<os::ui::ImagePickerController> picker = os::ui::ImagePickerController::make();
  picker->setDelegate(this);
  picker->setAllowsEditing(true);
  picker->setSourceType(source);
  const bool pad = KYUIKitHelper::deviceIsIPad();
  if (source == os::ui::ImagePickerSourceType::Camera && !pad) picker->setCameraDevice(os::ui::ImagePickerCameraDevice::Rear);
  // The popover needs the strip as its anchor; once the strip is gone, the tablet's album opens
  // full screen too.
  if (pad && source == os::ui::ImagePickerSourceType::PhotoLibrary && strip_) {
    kyPopoverController_ = os::ui::PopoverController::make(picker);
    kyPopoverController_->setDelegate(this);
    kyPopoverController_->presentFromRect(os::ui::Rect(-120, 0, 300, 300), strip_.get(), os::ui::kPopoverArrowDown, true);
    return;
  }
  if (os::ui::ViewController* presenter = KYBaseViewController::gameViewController())
    presenter->presentViewController(picker, true);
}

void KYBBSImagePicking::imagePickerControllerDidFinishPickingMedia(os::ui::ImagePickerController* picker,
                                                                   const os::ui::ImagePickerInfo& info) {
  // Holds this object until the method returns, in case closing the picker or running `picked_`
  // releases it.
  os::Ref<KYBBSImagePicking> keep(this);
  if (KYUtil::netWorkCheck() == os::net::Reachability::Status::NotReachable) {
    KYMessageTipView::showHUDAddedTo(page_.get(), std::string("网络连接错误"));
    kyImagePickerEnd(picker, false);
    return;
  }
  os::Ref<os::ui::Image> image = info.editedImage ? info.editedImage : info.originalImage;
  // Both sides are halved until the size check passes: 4000 by 3000 becomes 2000 by 1500, then
  // 1000 by 750. The width test ends the loop for an image that never passes, since a width below
  // 2 is not halved again.
  while (image && image->size().width >= 2 && !KYUtil::checkUploadImageIsValidSize(*image))
    image = KYUIKitHelper::imageWithImageSimple(*image, os::ui::Size{image->size().width / 2, image->size().height / 2});
  if (image && strip_) strip_->addImage(image, KYUtil::timeText());
  kyImagePickerEnd(picker, false);
  if (image && picked_) picked_();
  hideStatusBar();
}

void KYBBSImagePicking::imagePickerControllerDidCancel(os::ui::ImagePickerController* picker) {
  os::Ref<KYBBSImagePicking> keep(this);
  kyImagePickerEnd(picker, true);
}

void KYBBSImagePicking::kyImagePickerEnd(os::ui::ImagePickerController* picker, bool cancelled) {
  if (kyPopoverController_ && source_ == os::ui::ImagePickerSourceType::PhotoLibrary) {
    kyPopoverController_->dismissPopoverAnimated(true);
    // Cleared before the popover is released, so its dismissal cannot report back to this object.
    kyPopoverController_->setDelegate(nullptr);
    kyPopoverController_ = nullptr;
  } else if (picker) {
    picker->dismissViewController(true);
  }
  if (cancelled) {
    hideStatusBar();
  } else {
    // After a pick the bar is hidden one second later, once the picker has had time to slide away;
    // a cancel hides it at once.
    os::RunLoop::main().after(1.0, hideStatusBar);
  }
}

void KYBBSImagePicking::popoverControllerDidDismissPopover(os::ui::PopoverController*) {
  // The user closed the popover without a pick or a cancel, so it is dropped here; otherwise the
  // next kyImagePickerEnd() for the album would try to dismiss it again.
  kyPopoverController_ = nullptr;
  hideStatusBar();
}

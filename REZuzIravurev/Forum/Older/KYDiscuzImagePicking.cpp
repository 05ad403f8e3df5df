/*
 * Takes one picture from the choice of source to the image strip. addNewImage shows the sheet, the
 * chosen button picks the source, and the kind of device decides between a full-screen picker and
 * a popover. Both ways get their picker from makePicker, which makes this object its delegate, and
 * both finishing and cancelling close it through KyImagePickerEnd. The page and the strip are held
 * weakly, so either may be gone by the time the user has chosen.
 */
#include "REZuzIravurev/Forum/Older/KYDiscuzImagePicking.h"

#include <utility>

#include "REZuzIravurev/Forum/Older/Frame/KYDiscuzBasicViewController.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/device/Profile.h"
#include "os/ui/Application.h"
#include "os/ui/Window.h"

KYDiscuzImagePicking::KYDiscuzImagePicking(os::ui::View* page, KYDiscuzNewPostImageShow* strip,
                                           std::function<void()> closed, std::function<void()> ended)
    : page_(page), strip_(strip), closed_(std::move(closed)), ended_(std::move(ended)) {}

void KYDiscuzImagePicking::addNewImage() {
  if (KYUtil::currentNetworkStatus() == os::net::Reachability::Status::NotReachable) return;
  os::Ref<os::ui::ActionSheet> sheet =
      os::ui::ActionSheet::make("", this, std::string("关闭"), std::nullopt, {"照相机", "相册"});
  os::ui::View* main = KYDiscuzBasicViewController::settingMainView();
  sheet->showInView(main ? main : page_.get());
}

void KYDiscuzImagePicking::actionSheetClickedButtonAtIndex(os::ui::ActionSheet*, int index) {
  // Index 0 is the camera and 1 the album; from 2 up the choice counts as closing and no picker is
  // made.
  if (index >= 2) {
    if (closed_) closed_();
    return;
  }
  const auto source = index == 0 ? os::ui::ImagePickerSourceType::Camera : os::ui::ImagePickerSourceType::PhotoLibrary;
  if (KYUIKitHelper::deviceIsIPad())
    ipadImgpicker(source);
  else
    jumppicker(source);
}

os::Ref<os::ui::ImagePickerController> KYDiscuzImagePicking::makePicker(os::ui::ImagePickerSourceType source) {
  os::Ref<os::ui::ImagePickerController> picker = os::ui::ImagePickerController::make();
  picker->setDelegate(this);
  picker->setAllowsEditing(true);
  // A source the device lacks is refused and the picker keeps its own.
  picker->setSourceType(source);
  if (source == os::ui::ImagePickerSourceType::Camera) picker->setCameraDevice(os::ui::ImagePickerCameraDevice::Front);
  return picker;
}

void KYDiscuzImagePicking::jumppicker(os::ui::ImagePickerSourceType source) {
  os::Ref<os::ui::ImagePickerController> picker = makePicker(source);
  os::ui::Application& application = os::ui::Application::shared();
  // A system above 6.1 takes the application's first window, while 6.1 itself still takes the key
  // window. This window supplies the root controller when the key window's first subview doesn't
  // lead to a controller.
  os::ui::Window* window = os::device::current().systemVersionNumber() > 6.1 && !application.windows().empty()
                               ? application.windows().front()
                               : application.keyWindow();
  if (!window) return;
  os::ui::ViewController* presenter = nullptr;
  if (os::ui::Window* key = application.keyWindow(); key && !key->subviews().empty())
    presenter = dynamic_cast<os::ui::ViewController*>(key->subviews().front()->nextResponder());
  if (!presenter) presenter = window->rootViewController();
  if (!presenter) return;
  // Done only once a presenter is found, so the early returns leave the view order untouched.
  // KyImagePickerEnd brings the main view to the front again.
  if (os::ui::View* main = KYDiscuzBasicViewController::settingMainView(); main && main->superview())
    main->superview()->sendSubviewToBack(main);
  presenter->presentViewController(picker, true);
}

void KYDiscuzImagePicking::ipadImgpicker(os::ui::ImagePickerSourceType source) {
  if (!page_) return;
  // The member keeps the popover alive while it is on screen, until KyImagePickerEnd drops it.
  popoverController_ = os::ui::PopoverController::make(makePicker(source));
  popoverController_->presentFromRect(os::ui::Rect(0, 0, 300, 300), page_.get(), os::ui::kPopoverArrowAny, true);
}

void KYDiscuzImagePicking::imagePickerControllerDidFinishPickingMedia(os::ui::ImagePickerController* picker,
                                                                      const os::ui::ImagePickerInfo& info) {
  // Closing the picker or running ended_ could release the last outside reference, so one is held
  // here until the method is done.
  os::Ref<KYDiscuzImagePicking> keep(this);
  // The original stands in when there is no edited picture. With no picture or no strip nothing is
  // added, but the picker still closes.
  os::Ref<os::ui::Image> image = info.editedImage ? info.editedImage : info.originalImage;
  if (image && strip_) strip_->addImage(image, KYUtil::timeText());
  KyImagePickerEnd(picker);
  os::ui::Application::shared().setStatusBarHidden(true);
}

void KYDiscuzImagePicking::imagePickerControllerDidCancel(os::ui::ImagePickerController* picker) {
  os::Ref<KYDiscuzImagePicking> keep(this);
  KyImagePickerEnd(picker);
  os::ui::Application::shared().setStatusBarHidden(true);
}

void KYDiscuzImagePicking::KyImagePickerEnd(os::ui::ImagePickerController* picker) {
  // The tablet leaves here without ended_ and without reordering views, as ipadImgpicker never
  // sent the main view back.
  if (KYUIKitHelper::deviceIsIPad()) {
    if (popoverController_) popoverController_->dismissPopoverAnimated(true);
    popoverController_ = nullptr;
    return;
  }
  if (picker) picker->dismissViewController(true);
  if (os::ui::View* main = KYDiscuzBasicViewController::settingMainView(); main && main->superview())
    main->superview()->bringSubviewToFront(main);
  if (ended_) ended_();
}

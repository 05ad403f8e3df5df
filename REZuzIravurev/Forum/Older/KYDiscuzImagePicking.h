#pragma once
// How the older pages attach a picture to their image strip: with a network, the sheet
// "照相机" / "相册" / "关闭" in the settings window's main view; then the image picker (allowing
// editing; the camera's front side), full screen behind which the window's main view steps back
// on the phone, in a popover from the page on the tablet. The edited picture goes to the strip,
// named with the Unix seconds; the status bar is hidden after the picker. The pages differ in
// what "关闭" and the picker's end do next (the thread page gives its reply field the keyboard
// back). Main thread only.
#include <functional>

#include "REZuzIravurev/Forum/Older/KYDiscuzNewPostImageShow.h"
#include "os/ui/ActionSheet.h"
#include "os/ui/ImagePickerController.h"
#include "os/ui/PopoverController.h"

class KYDiscuzImagePicking : public os::Object,
                             public os::ui::ActionSheetDelegate,
                             public os::ui::ImagePickerControllerDelegate {
 public:
  // `page` is the page's view (the tablet's popover points at it); `strip` takes the pictures.
  // `closed` runs when the sheet's "关闭" is chosen, `ended` when the phone's picker has gone.
  KYDiscuzImagePicking(os::ui::View* page, KYDiscuzNewPostImageShow* strip, std::function<void()> closed,
                       std::function<void()> ended);

  // The camera or add button: the sheet, when there is a network.
  void addNewImage();
  void actionSheetClickedButtonAtIndex(os::ui::ActionSheet*, int index) override;
  void imagePickerControllerDidFinishPickingMedia(os::ui::ImagePickerController* picker,
                                                  const os::ui::ImagePickerInfo& info) override;
  void imagePickerControllerDidCancel(os::ui::ImagePickerController* picker) override;

  os::ui::PopoverController* popoverController() const { return popoverController_.get(); }

 private:
  os::Ref<os::ui::ImagePickerController> makePicker(os::ui::ImagePickerSourceType source);
  void jumppicker(os::ui::ImagePickerSourceType source);
  void ipadImgpicker(os::ui::ImagePickerSourceType source);
  void KyImagePickerEnd(os::ui::ImagePickerController* picker);

  os::ui::WeakPointer<os::ui::View> page_;
  os::ui::WeakPointer<KYDiscuzNewPostImageShow> strip_;
  std::function<void()> closed_, ended_;
  os::Ref<os::ui::PopoverController> popoverController_;
};

#pragma once
// How the forum's post pages take a picture for their image strip: the sheet "照相机" / "相册"
// (or the alert at seven images), the image picker full screen (the tablet's album in a popover
// from the strip), and the picked image made ready for the upload: halved until its PNG is under
// 2,000,000 bytes, named with the Unix seconds, handed to the strip. The status bar is hidden
// after the picker closes. Main thread only.
#include <functional>

#include "REZuzIravurev/Forum/KYBBSNewPostImage.h"
#include "os/ui/ActionSheet.h"
#include "os/ui/ImagePickerController.h"
#include "os/ui/PopoverController.h"

class KYBBSImagePicking : public os::Object,
                          public os::ui::ActionSheetDelegate,
                          public os::ui::ImagePickerControllerDelegate,
                          public os::ui::PopoverControllerDelegate {
 public:
  static constexpr int kMaxImages = 7;

  // `page` gets the network toast; `strip` the picked images; `picked` runs after each one.
  KYBBSImagePicking(os::ui::View* page, KYBBSNewPostImage* strip, std::function<void()> picked);

  // The strip's add button: the sheet below seven images, else the alert.
  void offer(int uploadImageCount);
  // The new-thread page names a missing camera or album itself.
  void setNamesMissingSources(bool on) { namesMissingSources_ = on; }

  void actionSheetClickedButtonAtIndex(os::ui::ActionSheet*, int index) override;
  void imagePickerControllerDidFinishPickingMedia(os::ui::ImagePickerController* picker,
                                                  const os::ui::ImagePickerInfo& info) override;
  void imagePickerControllerDidCancel(os::ui::ImagePickerController* picker) override;
  void popoverControllerDidDismissPopover(os::ui::PopoverController*) override;

  os::ui::PopoverController* kyPopoverController() const { return kyPopoverController_.get(); }

 private:
  void jumpPicker(os::ui::ImagePickerSourceType source);
  void kyImagePickerEnd(os::ui::ImagePickerController* picker, bool cancelled);

  os::ui::WeakPointer<os::ui::View> page_;
  os::ui::WeakPointer<KYBBSNewPostImage> strip_;
  std::function<void()> picked_;
  os::Ref<os::ui::PopoverController> kyPopoverController_;
  os::ui::ImagePickerSourceType source_ = os::ui::ImagePickerSourceType::PhotoLibrary;
  bool namesMissingSources_ = false;
};

#pragma once
// The system's image picker: a controller presented modally (or in a popover on a tablet) that
// lets the user take a picture with the camera (front or rear) or choose one from the photo
// library, optionally cut to a square by the user, and hands the result to its delegate with the
// original image, the edited one and the crop rectangle; or tells it the user cancelled. Which
// sources exist comes from the device profile. A delegate that does not handle a result leaves
// the picker to dismiss itself, as the phone does. Subclasses may be their own delegate. The test
// driver plays the user (Driver::pickImage, Driver::cancelImagePicker). Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "os/ui/Image.h"
#include "os/ui/ViewController.h"
#include "os/ui/WeakPointer.h"

namespace os::ui {

class Button;
class ImagePickerController;

// The phone's numbers.
enum class ImagePickerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };
enum class ImagePickerCameraDevice { Rear = 0, Front = 1 };

// The keys of the phone's result dictionary; the result below holds them as members.
inline constexpr const char* kImagePickerMediaType = "UIImagePickerControllerMediaType";
inline constexpr const char* kImagePickerOriginalImage = "UIImagePickerControllerOriginalImage";
inline constexpr const char* kImagePickerEditedImage = "UIImagePickerControllerEditedImage";
inline constexpr const char* kImagePickerCropRect = "UIImagePickerControllerCropRect";
inline constexpr const char* kImagePickerMediaTypeImage = "public.image";

struct ImagePickerInfo {
  std::string mediaType = kImagePickerMediaTypeImage;
  Ref<Image> originalImage;
  // Only when editing is allowed: the user's crop of the original, in its pixels.
  Ref<Image> editedImage;
  std::optional<Rect> cropRect;
  // The image under one of the image keys above (null for another key or none).
  Ref<Image> image(const std::string& key) const;
};

class ImagePickerControllerDelegate {
 public:
  virtual ~ImagePickerControllerDelegate() = default;
  // By default the picker is dismissed (animated), as when a delegate does not answer.
  virtual void imagePickerControllerDidFinishPickingMedia(ImagePickerController* picker, const ImagePickerInfo& info);
  virtual void imagePickerControllerDidCancel(ImagePickerController* picker);
};

class ImagePickerController : public ViewController {
 public:
  static Ref<ImagePickerController> make() { return os::make<ImagePickerController>(); }
  ImagePickerController();

  // From the device profile: the camera for the camera source and both camera devices, the
  // photo library for the library and the saved photos album.
  static bool isSourceTypeAvailable(ImagePickerSourceType type);
  static bool isCameraDeviceAvailable(ImagePickerCameraDevice device);

  ImagePickerSourceType sourceType() const { return source_; }
  // A source the device lacks is refused (false; the source stays as it was), where the phone
  // would throw.
  bool setSourceType(ImagePickerSourceType type);
  ImagePickerCameraDevice cameraDevice() const { return camera_; }
  // Refused (false) unless the source is the camera and the device has that camera.
  bool setCameraDevice(ImagePickerCameraDevice device);
  bool allowsEditing() const { return allowsEditing_; }
  void setAllowsEditing(bool on) { allowsEditing_ = on; }
  ImagePickerControllerDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(ImagePickerControllerDelegate* delegate) { delegate_ = delegate; }

  // The user chose `image`: with editing allowed it is cut to `crop` (pixels of the image; by
  // default the centred square), then the delegate is told. False (nothing told) when the crop
  // leaves nothing of the image.
  bool finishPicking(const Ref<Image>& image, std::optional<Rect> crop = std::nullopt);
  // The user cancelled: the delegate is told.
  void cancel();

  // The cancel button of the picker's bar (null before the view is loaded or when a subclass
  // made a view of its own).
  Button* cancelButton() const;

  // The pickers whose view is in a visible window, oldest first (the driver uses the newest).
  static std::vector<ImagePickerController*> shownPickers();

  void loadView() override;

 protected:
  ~ImagePickerController() override;

 private:
  void updateTitle();
  ImagePickerSourceType source_ = ImagePickerSourceType::PhotoLibrary;
  ImagePickerCameraDevice camera_ = ImagePickerCameraDevice::Rear;
  bool allowsEditing_ = false;
  WeakPointer<ImagePickerControllerDelegate> delegate_;
};

}  // namespace os::ui

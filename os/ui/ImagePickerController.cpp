/*
 * Shows a picker screen with a title and a cancel button, and reports a chosen image or a
 * cancellation to the delegate. No photo is chosen here: the caller hands one to finishPicking,
 * which adds a cropped copy when editing is allowed. Without a delegate both outcomes dismiss the
 * picker. Live pickers are kept in a shared list, from which shownPickers selects those visible in
 * a window.
 */
#include "os/ui/ImagePickerController.h"

#include <algorithm>
#include <cmath>

#include "os/device/Profile.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/Screen.h"
#include "os/ui/Window.h"

namespace os::ui {

namespace {

constexpr double kImagePickerBarHeight = 44;

std::vector<ImagePickerController*>& imagePickers() {
  // Plain pointers that own nothing: the constructor adds each picker and the destructor removes
  // it, so no entry outlives its object.
  static std::vector<ImagePickerController*> all;
  return all;
}

// The picker's screen: a bar with the source's title and a cancel button over the source's
// backdrop (black for the camera, white for the library).
class ImagePickerView final : public View {
 public:
  explicit ImagePickerView(const Rect& frame) : View(frame) {
    setAutoresizingMask(kFlexibleWidth | kFlexibleHeight);
    bar = View::make();
    bar->setBackgroundColor(Color::white(0.97));
    title = Label::make();
    title->setFont(Font::boldSystem(17));
    title->setTextAlignment(TextAlignment::Center);
    cancel = Button::make(ButtonType::Custom);
    cancel->setTitle("取消", kControlStateNormal);
    cancel->setTitleColor(Color::rgba(0, 0.48, 1), kControlStateNormal);
    bar->addSubview(title);
    bar->addSubview(cancel);
    addSubview(bar);
    // Places the bar's parts at once, before any layout pass. The class is final, so this call
    // from the constructor reaches the override below.
    layoutSubviews();
  }
  ViewKind kind() const override { return ViewKind::ImagePicker; }
  // The controller checks this kind before casting its root view to ImagePickerView, so the answer
  // must stay true for this class alone.
  bool isKind(ViewKind k) const override { return k == ViewKind::ImagePicker || View::isKind(k); }
  void layoutSubviews() override {
    double width = bounds().size.width;
    bar->setFrame(Rect(0, 0, width, kImagePickerBarHeight));
    // Equal margins of 60 keep the title centred and clear of the cancel button: a width of 320
    // leaves 200. Below 120 the title's width stops at zero.
    title->setFrame(Rect(60, 0, std::max(0.0, width - 120), kImagePickerBarHeight));
    cancel->setFrame(Rect(0, 0, 60, kImagePickerBarHeight));
  }
  Ref<View> bar;
  Ref<Label> title;
  Ref<Button> cancel;
};

bool imagePickerShown(const View* v) {
  Window* w = v->window();
  if (!w || w->isHidden()) return false;
  // A hidden ancestor hides the picker too, so the walk starts at the view itself and goes up
  // through its superviews.
  for (; v; v = v->superview())
    if (v->isHidden()) return false;
  return true;
}

const char* imagePickerTitle(ImagePickerSourceType type) {
  switch (type) {
    case ImagePickerSourceType::Camera: return "相机";
    case ImagePickerSourceType::SavedPhotosAlbum: return "相机胶卷";
    case ImagePickerSourceType::PhotoLibrary: break;
  }
  return "照片";
}

// The pixels of `r` (whole pixels within the image) as an image of the same scale.
Ref<Image> imagePickerCrop(const Image& image, const Rect& r) {
  // Nothing is checked against the image here: the caller must pass a rectangle that is already
  // whole and inside, or the copy reads past the pixels.
  int x0 = static_cast<int>(r.origin.x), y0 = static_cast<int>(r.origin.y);
  int w = static_cast<int>(r.size.width), h = static_cast<int>(r.size.height);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
  const std::vector<std::uint8_t>& in = image.pixels();
  for (int y = 0; y < h; ++y) {
    // Byte offset of the row's first pixel: with an image 100 pixels wide and a crop at (10, 5),
    // row 0 starts at (5 * 100 + 10) * 4 = 2040.
    auto from = in.begin() + ((static_cast<std::ptrdiff_t>(y0 + y) * image.pixelWidth() + x0) * 4);
    std::copy(from, from + static_cast<std::ptrdiff_t>(w) * 4, out.begin() + static_cast<std::ptrdiff_t>(y) * w * 4);
  }
  return Image::fromPixels(w, h, std::move(out), image.scale());
}

}  // namespace

Ref<Image> ImagePickerInfo::image(const std::string& key) const {
  if (key == kImagePickerOriginalImage) return originalImage;
  if (key == kImagePickerEditedImage) return editedImage;
  // Unknown keys give null, as does the edited image when editing was off.
  return nullptr;
}

void ImagePickerControllerDelegate::imagePickerControllerDidFinishPickingMedia(ImagePickerController* picker,
                                                                             const ImagePickerInfo&) {
  // Dismissal is only the default: a delegate that overrides this, or the cancel method below, has
  // to dismiss the picker itself.
  picker->dismissViewController(true);
}

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController* picker) {
  picker->dismissViewController(true);
}

ImagePickerController::ImagePickerController() { imagePickers().push_back(this); }

ImagePickerController::~ImagePickerController() { std::erase(imagePickers(), this); }

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type) {
  device::Profile profile = device::current();
  switch (type) {
    case ImagePickerSourceType::Camera: return profile.camera;
    case ImagePickerSourceType::PhotoLibrary:
    // Both library sources hang on the same profile flag, so they are available together or not at
    // all.
    case ImagePickerSourceType::SavedPhotosAlbum: return profile.photoLibrary;
  }
  return false;
}

bool ImagePickerController::isCameraDeviceAvailable(ImagePickerCameraDevice) { return device::current().camera; }

bool ImagePickerController::setSourceType(ImagePickerSourceType type) {
  // A refused source leaves the current one and its title as they were.
  if (!isSourceTypeAvailable(type)) return false;
  source_ = type;
  updateTitle();
  return true;
}

bool ImagePickerController::setCameraDevice(ImagePickerCameraDevice device) {
  // The camera can be chosen only while the camera is the source, so setSourceType has to come
  // first.
  if (source_ != ImagePickerSourceType::Camera || !isCameraDeviceAvailable(device)) return false;
  camera_ = device;
  return true;
}

void ImagePickerController::loadView() {
  Ref<ImagePickerView> root = os::make<ImagePickerView>(Screen::main().bounds);
  root->cancel->addTarget(this, [this](Control*, unsigned) { cancel(); }, kControlEventTouchUpInside);
  setView(root);
  // Has to follow setView, since updateTitle finds the view through the controller. It also
  // applies a source chosen before the view was loaded.
  updateTitle();
}

Button* ImagePickerController::cancelButton() const {
  View* root = viewIfLoaded();
  // Null before the view is loaded, or when the root is of another kind; asking does not load it.
  return root && root->isKind(ViewKind::ImagePicker) ? static_cast<ImagePickerView*>(root)->cancel.get() : nullptr;
}

void ImagePickerController::updateTitle() {
  View* root = viewIfLoaded();
  // Before loading there is nothing to update, and loadView calls this again.
  if (!root || !root->isKind(ViewKind::ImagePicker)) return;
  root->setBackgroundColor(source_ == ImagePickerSourceType::Camera ? Color::white(0) : Color::white(1));
  static_cast<ImagePickerView*>(root)->title->setText(imagePickerTitle(source_));
}

bool ImagePickerController::finishPicking(const Ref<Image>& image, std::optional<Rect> crop) {
  if (!image) return false;
  ImagePickerInfo info;
  info.originalImage = image;
  if (allowsEditing_) {
    double w = image->pixelWidth(), h = image->pixelHeight();
    Rect r;
    if (crop) {
      // Whole pixels inside the image.
      double x0 = std::max(0.0, std::floor(crop->origin.x)), y0 = std::max(0.0, std::floor(crop->origin.y));
      double x1 = std::min(w, std::ceil(crop->maxX())), y1 = std::min(h, std::ceil(crop->maxY()));
      // A crop that misses the image is refused before the delegate hears of it, so the picker
      // stays up.
      if (x1 <= x0 || y1 <= y0) return false;
      // Edges round outwards before this: x from 10.4 to 50.2 becomes 10 to 51, a width of 41.
      r = Rect(x0, y0, x1 - x0, y1 - y0);
    } else {
      // Without a crop the largest centred square is taken: 640 by 480 gives a side of 480
      // starting at x = 80.
      double side = std::min(w, h);
      r = Rect(std::floor((w - side) / 2), std::floor((h - side) / 2), side, side);
    }
    info.cropRect = r;
    info.editedImage = imagePickerCrop(*image, r);
  }
  // The delegate or the dismissal may release the last outside reference to this picker, so one is
  // held until the method returns.
  Ref<ViewController> keep(this);
  if (ImagePickerControllerDelegate* d = delegate())
    d->imagePickerControllerDidFinishPickingMedia(this, info);
  else
    dismissViewController(true);
  return true;
}

void ImagePickerController::cancel() {
  // Held for the same reason as in finishPicking; the cancel button's action also ends up here.
  Ref<ViewController> keep(this);
  if (ImagePickerControllerDelegate* d = delegate())
    d->imagePickerControllerDidCancel(this);
  else
    dismissViewController(true);
}

std::vector<ImagePickerController*> ImagePickerController::shownPickers() {
  std::vector<ImagePickerController*> out;
  for (ImagePickerController* p : imagePickers())
    if (View* v = p->viewIfLoaded(); v && imagePickerShown(v)) out.push_back(p);
  return out;
}

}  // namespace os::ui

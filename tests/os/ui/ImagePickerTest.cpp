// The image picker: sources as the device profile has them, presented over a controller, the
// user's choice of an image file cut to a square (the centred one or the user's own) with the
// pixels checked, and cancelling.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "os/gfx/ImageCodec.h"
#include "os/ui/Driver.h"
#include "os/ui/ImagePickerController.h"
#include "os/ui/PopoverController.h"
#include "tests/os/ui/UiTestSupport.h"

namespace {

using os::Ref;
using os::ui::Driver;
using os::ui::Image;
using os::ui::ImagePickerCameraDevice;
using os::ui::ImagePickerController;
using os::ui::ImagePickerInfo;
using os::ui::ImagePickerSourceType;
using os::ui::Rect;
using os::ui::ViewController;

// A 60 x 40 picture whose every pixel tells where it is: red 4 x column, green 4 x row.
std::vector<std::uint8_t> positionPixels(int w, int h) {
  std::vector<std::uint8_t> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.insert(px.end(), {std::uint8_t(4 * x), std::uint8_t(4 * y), 128, 255});
  return px;
}

// The picker as the kit's avatar page makes it: a subclass that is its own delegate and writes
// down what it was given; it closes itself after a result.
class AvatarPicker final : public ImagePickerController, public os::ui::ImagePickerControllerDelegate {
 public:
  void viewDidLoad() override { setDelegate(this); }
  void imagePickerControllerDidFinishPickingMedia(ImagePickerController*, const ImagePickerInfo& info) override {
    picked.push_back(info);
    dismissViewController(true);
  }
  void imagePickerControllerDidCancel(ImagePickerController*) override {
    ++cancels;
    dismissViewController(true);
  }
  std::vector<ImagePickerInfo> picked;
  int cancels = 0;
};

class ImagePicker : public uitest::UiTest {
 protected:
  void SetUp() override {
    uitest::UiTest::SetUp();
    window = os::ui::Window::make();
    page = ViewController::make();
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    std::string png = Image::fromPixels(60, 40, positionPixels(60, 40))->pngData();
    pngPath = dir.write("wide.png", png);
  }
  Ref<AvatarPicker> present(bool editing) {
    Ref<AvatarPicker> picker = os::make<AvatarPicker>();
    EXPECT_TRUE(picker->setSourceType(ImagePickerSourceType::PhotoLibrary));
    picker->setAllowsEditing(editing);
    page->presentViewController(picker, true);
    return picker;
  }
  // The pixel of `image` at (x, y): red, green, blue.
  static std::array<int, 3> at(const Image& image, int x, int y) {
    const std::uint8_t* p = &image.pixels()[(static_cast<std::size_t>(y) * image.pixelWidth() + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Every pixel of `edited` is the original's at `origin` + its place.
  static void expectCutFrom(const Image& edited, int x0, int y0) {
    int wrong = 0;
    for (int y = 0; y < edited.pixelHeight(); ++y)
      for (int x = 0; x < edited.pixelWidth(); ++x)
        wrong += at(edited, x, y) != (std::array<int, 3>{4 * (x0 + x), 4 * (y0 + y), 128});
    EXPECT_EQ(wrong, 0);
  }
  vorta::test::TempDir dir;
  std::string pngPath;
  Ref<os::ui::Window> window;
  Ref<ViewController> page;
};

TEST_F(ImagePicker, APickedWideImageIsCutToTheCentredSquareAndThePickerCloses) {
  Ref<AvatarPicker> picker = present(true);
  EXPECT_EQ(page->presentedViewController(), picker.get());
  ASSERT_EQ(ImagePickerController::shownPickers().size(), 1u);
  EXPECT_NE(Driver::findByKind(os::ui::ViewKind::ImagePicker), nullptr);
  EXPECT_NE(Driver::findByText("照片"), nullptr);

  ASSERT_TRUE(Driver::pickImage(pngPath));
  ASSERT_EQ(picker->picked.size(), 1u);
  const ImagePickerInfo& info = picker->picked[0];
  EXPECT_EQ(info.mediaType, "public.image");
  ASSERT_TRUE(info.originalImage && info.editedImage);
  EXPECT_EQ(info.originalImage->pixelWidth(), 60);
  EXPECT_EQ(info.originalImage->pixelHeight(), 40);
  // The centred square of 60 x 40: columns 10 to 49, every row.
  EXPECT_EQ(info.cropRect, Rect(10, 0, 40, 40));
  EXPECT_EQ(info.editedImage->pixelWidth(), 40);
  EXPECT_EQ(info.editedImage->pixelHeight(), 40);
  expectCutFrom(*info.editedImage, 10, 0);
  EXPECT_EQ(info.image(os::ui::kImagePickerEditedImage), info.editedImage);
  EXPECT_EQ(info.image(os::ui::kImagePickerOriginalImage), info.originalImage);
  // The delegate closed it: nothing is shown to pick from any more.
  EXPECT_EQ(page->presentedViewController(), nullptr);
  EXPECT_TRUE(ImagePickerController::shownPickers().empty());
  EXPECT_FALSE(Driver::pickImage(pngPath));
}

TEST_F(ImagePicker, TheUsersCropIsKeptWithinTheImageAndOneOutsideItPicksNothing) {
  struct Case {
    Rect crop;
    std::optional<Rect> cut;  // none: refused
  };
  const Case cases[] = {
      {Rect(20, 5, 15, 25), Rect(20, 5, 15, 25)},
      {Rect(50, 30, 30, 30), Rect(50, 30, 10, 10)},   // past the bottom right corner
      {Rect(-5, -5, 10, 10), Rect(0, 0, 5, 5)},       // before the top left
      {Rect(70, 0, 10, 10), std::nullopt},            // wholly outside
      {Rect(10, 10, 0, 10), std::nullopt},            // empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "crop " << c.crop.origin.x << "," << c.crop.origin.y);
    Ref<AvatarPicker> picker = present(true);
    EXPECT_EQ(Driver::pickImage(pngPath, c.crop), c.cut.has_value());
    if (!c.cut) {
      EXPECT_TRUE(picker->picked.empty());
      EXPECT_TRUE(Driver::cancelImagePicker());
      continue;
    }
    ASSERT_EQ(picker->picked.size(), 1u);
    const ImagePickerInfo& info = picker->picked[0];
    EXPECT_EQ(info.cropRect, c.cut);
    ASSERT_TRUE(info.editedImage);
    EXPECT_EQ(info.editedImage->pixelWidth(), static_cast<int>(c.cut->size.width));
    EXPECT_EQ(info.editedImage->pixelHeight(), static_cast<int>(c.cut->size.height));
    expectCutFrom(*info.editedImage, static_cast<int>(c.cut->origin.x), static_cast<int>(c.cut->origin.y));
  }

  // Without editing only the original comes, whatever crop is given; a JPEG file reads too.
  std::vector<std::uint8_t> rgb(30 * 20 * 3, 200);
  std::vector<std::uint8_t> jpeg = os::gfx::encodeJpegPixels(30, 20, rgb.data(), 0.9);
  std::string jpegPath = dir.write("photo.jpg", std::string(jpeg.begin(), jpeg.end()));
  Ref<AvatarPicker> plain = present(false);
  ASSERT_TRUE(Driver::pickImage(jpegPath, Rect(0, 0, 5, 5)));
  ASSERT_EQ(plain->picked.size(), 1u);
  EXPECT_EQ(plain->picked[0].originalImage->pixelWidth(), 30);
  EXPECT_EQ(plain->picked[0].editedImage, nullptr);
  EXPECT_FALSE(plain->picked[0].cropRect);
  // A file that is no image picks nothing and leaves the picker open.
  Ref<AvatarPicker> again = present(true);
  EXPECT_FALSE(Driver::pickImage(dir.write("notes.txt", "not an image")));
  EXPECT_FALSE(Driver::pickImage(dir.file("missing.png")));
  EXPECT_TRUE(again->picked.empty());
  EXPECT_EQ(ImagePickerController::shownPickers().size(), 1u);
}

TEST_F(ImagePicker, CancellingTellsTheDelegateAndAPickerWithoutOneClosesItself) {
  Ref<AvatarPicker> picker = present(true);
  ASSERT_TRUE(Driver::cancelImagePicker());
  EXPECT_EQ(picker->cancels, 1);
  EXPECT_TRUE(picker->picked.empty());
  EXPECT_EQ(page->presentedViewController(), nullptr);
  EXPECT_FALSE(Driver::cancelImagePicker());

  // A plain picker with no delegate closes when the user cancels or picks.
  for (bool pick : {false, true}) {
    Ref<ImagePickerController> bare = ImagePickerController::make();
    page->presentViewController(bare, true);
    ASSERT_EQ(page->presentedViewController(), bare.get());
    EXPECT_TRUE(pick ? Driver::pickImage(pngPath) : Driver::cancelImagePicker());
    EXPECT_EQ(page->presentedViewController(), nullptr);
  }
}

TEST_F(ImagePicker, SourcesAreThoseTheDeviceHas) {
  // The default phone: a photo library and no camera.
  EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::PhotoLibrary));
  EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::SavedPhotosAlbum));
  EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));
  EXPECT_FALSE(ImagePickerController::isCameraDeviceAvailable(ImagePickerCameraDevice::Front));
  Ref<ImagePickerController> picker = ImagePickerController::make();
  EXPECT_FALSE(picker->setSourceType(ImagePickerSourceType::Camera));
  EXPECT_EQ(picker->sourceType(), ImagePickerSourceType::PhotoLibrary);
  EXPECT_FALSE(picker->setCameraDevice(ImagePickerCameraDevice::Front));
  {
    // A phone with cameras and no library.
    vorta::test::ScopedSetting camera{"device.camera", true};
    vorta::test::ScopedSetting library{"device.photoLibrary", false};
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));
    EXPECT_TRUE(ImagePickerController::isCameraDeviceAvailable(ImagePickerCameraDevice::Rear));
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::PhotoLibrary));
    EXPECT_TRUE(picker->setSourceType(ImagePickerSourceType::Camera));
    EXPECT_TRUE(picker->setCameraDevice(ImagePickerCameraDevice::Front));
    EXPECT_EQ(picker->cameraDevice(), ImagePickerCameraDevice::Front);
    EXPECT_FALSE(picker->setSourceType(ImagePickerSourceType::PhotoLibrary));
    // The camera's screen, and a photo taken is handed over as a chosen one is.
    picker->setAllowsEditing(true);
    page->presentViewController(picker, true);
    EXPECT_NE(Driver::findByText("相机"), nullptr);
    ASSERT_TRUE(Driver::pickImage(pngPath));
    EXPECT_EQ(page->presentedViewController(), nullptr);
  }
}

// The tablet shows the photo library in a popover rather than full screen.
class PadImagePicker : public ImagePicker {
 protected:
  uitest::PadScreen pad;
};

TEST_F(PadImagePicker, TheLibraryInAPopoverCancelsAndPicksAsOnTheFullScreen) {
  // The kit's page: it closes the popover itself after either answer.
  struct Page final : os::Object, os::ui::ImagePickerControllerDelegate {
    void imagePickerControllerDidFinishPickingMedia(ImagePickerController*, const ImagePickerInfo& info) override {
      picked.push_back(info);
      popover->dismissPopoverAnimated(true);
    }
    void imagePickerControllerDidCancel(ImagePickerController*) override {
      ++cancels;
      popover->dismissPopoverAnimated(true);
    }
    os::ui::PopoverController* popover = nullptr;
    std::vector<ImagePickerInfo> picked;
    int cancels = 0;
  };
  auto delegate = os::make<Page>();
  Ref<ImagePickerController> picker = ImagePickerController::make();
  picker->setAllowsEditing(true);
  picker->setDelegate(delegate.get());
  Ref<os::ui::PopoverController> popover = os::ui::PopoverController::make(picker);
  delegate->popover = popover.get();
  for (bool pick : {false, true}) {
    ASSERT_TRUE(popover->presentFromRect(Rect(0, 0, 300, 300), page->view(), os::ui::kPopoverArrowAny, true));
    ASSERT_EQ(ImagePickerController::shownPickers().size(), 1u);
    ASSERT_TRUE(pick ? Driver::pickImage(pngPath) : Driver::cancelImagePicker());
    Driver::advance(0.3);
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_TRUE(ImagePickerController::shownPickers().empty());
  }
  EXPECT_EQ(delegate->cancels, 1);
  ASSERT_EQ(delegate->picked.size(), 1u);
  ASSERT_TRUE(delegate->picked[0].editedImage);
  EXPECT_EQ(delegate->picked[0].cropRect, Rect(10, 0, 40, 40));
  expectCutFrom(*delegate->picked[0].editedImage, 10, 0);
}

}  // namespace

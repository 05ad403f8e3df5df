/*
 * Answers questions about the device and its screen, and makes, scales and stretches images to fit
 * them. The fixed facts come from one cached record, which is rebuilt when the device profile's
 * revision changes. Orientation sizes and the action sheet's colour are read afresh on each call.
 * Resizing picks its method by the cached system version.
 */
#include "REZuzIravurev/Utility/KYUIKitHelper.h"

#include <cstdint>
#include <mutex>
#include <optional>

#include "os/device/Profile.h"
#include "os/ui/ImageContext.h"
#include "os/ui/Screen.h"

namespace {

struct DeviceFacts {
  std::uint64_t revision = 0;  // of the device profile they were read from
  bool pad = false;
  bool system5OrLater = false;
  bool retina = false;
  double height = 0;
};

// Read once per device: the phone's device never changes while the process runs, but a test (or
// a replaced profile) sets another one, and the next read must see that device.
DeviceFacts deviceFacts() {
  static std::mutex mutex;
  static std::optional<DeviceFacts> facts;
  // Read before the profile: if the device changes in between, newer facts are kept under the
  // older revision, and the next call sees the mismatch and reads again.
  const std::uint64_t revision = os::device::revision();
  std::lock_guard<std::mutex> lock(mutex);
  if (!facts || facts->revision != revision) {
    const os::device::Profile profile = os::device::current();
    // Reached with the lock held, so threads that arrive together do not fill the record at the
    // same time.
    const os::ui::Screen screen = os::ui::Screen::main();
    facts = DeviceFacts{revision, profile.isPad(), profile.systemVersionNumber() >= 5, screen.scale == 2,
                        screen.bounds.size.height};
  }
  return *facts;
}

// Any other number counts as portrait.
bool isLandscape(int orientation) { return orientation == 3 || orientation == 4; }

}  // namespace

bool KYUIKitHelper::deviceIsIPad() { return deviceFacts().pad; }
bool KYUIKitHelper::isIOS5Later() { return deviceFacts().system5OrLater; }
bool KYUIKitHelper::isRetina() { return deviceFacts().retina; }
double KYUIKitHelper::deviceHeight() { return deviceFacts().height; }

os::Ref<os::ui::Image> KYUIKitHelper::kyImageWithSize(os::ui::Size size, const os::ui::Color& color) {
  // Using the screen's scale gives one image pixel per screen pixel; at scale 2 a 10 by 10 size
  // makes a 20 by 20 pixel image.
  os::ui::ImageContext context(size, os::ui::Screen::main().scale, false);
  context.canvas().fillRect(os::ui::Rect(0, 0, size.width, size.height), color);
  return context.image();
}

os::Ref<os::ui::Image> KYUIKitHelper::imageWithImageSimple(const os::ui::Image& image, os::ui::Size size) {
  // At scale 1 `size` is also the pixel size, whatever the screen. The image is stretched to fill
  // it, so its proportions change when those of `size` differ.
  os::ui::ImageContext context(size, 1, false);
  context.canvas().drawImage(image, os::ui::Rect(0, 0, size.width, size.height));
  return context.image();
}

os::Ref<os::ui::Image> KYUIKitHelper::kyResizeImage(const os::ui::Image& image, const os::ui::EdgeInsets& insets) {
  if (isIOS5Later()) return image.resizable(insets);
  // This older form takes no right or bottom inset, and the casts drop fractions: a left inset of
  // 7.5 becomes a cap of 7.
  return image.stretchable(static_cast<int>(insets.left), static_cast<int>(insets.top));
}

double KYUIKitHelper::kySDKScreenWidthWithOrientation(int orientation) {
  const os::ui::Rect bounds = os::ui::Screen::main().bounds;
  // With bounds of 320 by 480, orientation 3 gives a width of 480 and orientation 1 gives 320.
  return isLandscape(orientation) ? bounds.size.height : bounds.size.width;
}

double KYUIKitHelper::kySDKScreenHeightWithOrientation(int orientation) {
  const os::ui::Rect bounds = os::ui::Screen::main().bounds;
  return isLandscape(orientation) ? bounds.size.width : bounds.size.height;
}

os::ui::Color KYUIKitHelper::kyUIActionSheetTextColor() {
  if (os::device::current().systemVersionNumber() >= 7) return os::ui::Color::rgba(0, 0, 0);
  return os::ui::Color::white(1);
}

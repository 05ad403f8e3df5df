#pragma once
// What every SDK screen asks about the device: tablet or phone, system version, screen size by
// interface orientation, and a few image helpers. Whether the device is a tablet, whether the
// system is 5 or later, whether the screen is double-density and its height are read from the
// device profile once per device, on first use: when the profile becomes another device, the next
// call reads them again. Main thread for the image helpers; the rest any thread.
#include "os/ui/Color.h"
#include "os/ui/Geometry.h"
#include "os/ui/Image.h"

class KYUIKitHelper {
 public:
  static bool deviceIsIPad();
  static bool isIOS5Later();
  static bool isRetina();
  // The main screen's height in points.
  static double deviceHeight();

  // A new image of `size` at the screen's scale, transparent where not filled, filled with `color`.
  static os::Ref<os::ui::Image> kyImageWithSize(os::ui::Size size, const os::ui::Color& color);
  // `image` drawn into `size` at scale 1.
  static os::Ref<os::ui::Image> imageWithImageSimple(const os::ui::Image& image, os::ui::Size size);
  // From system 5 on the image with these cap insets; before, stretchable with the left inset as
  // left cap and the top inset as top cap (whole points).
  static os::Ref<os::ui::Image> kyResizeImage(const os::ui::Image& image, const os::ui::EdgeInsets& insets);

  // The screen's width and height as seen in an interface orientation: the landscape ones (3 and
  // 4) swap the portrait bounds.
  static double kySDKScreenWidthWithOrientation(int orientation);
  static double kySDKScreenHeightWithOrientation(int orientation);

  // Dark text from system 7 on, white before.
  static os::ui::Color kyUIActionSheetTextColor();
};

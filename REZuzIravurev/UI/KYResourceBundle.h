#pragma once
// The kit's images: files of the bundle "ReZuzIravurev_Resources_3.bundle" in the application's
// bundle, read by file name on every call (no cache). A name that is not there gives no image and
// is logged once.
#include <string>

#include "os/ui/Image.h"

class KYResourceBundle {
 public:
  static constexpr const char* kName = "ReZuzIravurev_Resources_3.bundle";
  // The image of that file name ("common_back.png"), or null.
  static os::Ref<os::ui::Image> image(const std::string& fileName);
  // The image of that file name with those cap insets by system version
  // (`KYUIKitHelper::kyResizeImage`), or null.
  static os::Ref<os::ui::Image> resizableImage(const std::string& fileName, const os::ui::EdgeInsets& insets);
  // The image of that file name stretchable with those caps, or null.
  static os::Ref<os::ui::Image> stretchableImage(const std::string& fileName, int leftCap, int topCap = 0);
  // The names asked for that were not found, in the order they were first asked for.
  static std::vector<std::string> missingNames();
};

#pragma once
// The photo album: a private folder of the device, <device root>/PhotoAlbum/, holding the images
// saved to it under generated names.
#include <functional>
#include <string>
#include <vector>

#include "os/values/Value.h"

namespace os::gfx {
struct Bitmap;
}

namespace os::device {

class PhotoAlbum {
 public:
  static std::string folder();

  // Saves a copy of the image file at `sourcePath` (PNG, JPEG, TIFF, WebP, GIF or BMP, recognised
  // by its content) under a new name that keeps its format. The source is only read. Returns the
  // saved file's path; empty when the source is unreadable or no image, or the save failed.
  static std::string saveImageFile(const std::string& sourcePath);

  // Saves the image as a PNG under a new name; `completion` then runs on the main run loop with the
  // saved file's path and no error, or an empty path and the error ("ALAssetsLibraryErrorDomain",
  // -3301) when the image is empty or the save failed. Any thread.
  using Completion = std::function<void(const std::string& path, const Ref<Error>& error)>;
  static void save(const gfx::Bitmap& image, Completion completion);

  // The saved files' paths, oldest first.
  static std::vector<std::string> list();

  // Test control: the next save fails.
  static void failNextSave();
};

}  // namespace os::device

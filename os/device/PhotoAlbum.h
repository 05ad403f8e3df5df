#pragma once
// The photo album: a private folder of the device, <device root>/PhotoAlbum/, holding the images
// saved to it under generated names.
#include <string>
#include <vector>

namespace os::device {

class PhotoAlbum {
 public:
  static std::string folder();

  // Saves a copy of the image file at `sourcePath` (PNG, JPEG, TIFF, WebP, GIF or BMP, recognised
  // by its content) under a new name that keeps its format. The source is only read. Returns the
  // saved file's path; empty when the source is unreadable or no image, or the save failed.
  static std::string saveImageFile(const std::string& sourcePath);

  // The saved files' paths, oldest first.
  static std::vector<std::string> list();

  // Test control: the next save fails.
  static void failNextSave();
};

}  // namespace os::device

#pragma once
// Relative sound-file names resolved against the application bundle.
#include <string>

namespace TesseraAudio {

class CDUtilities {
 public:
  // An absolute path as it is; otherwise the bundle's file of that relative name when there is
  // one, else the given path.
  static std::string fullPathFromRelativePath(const std::string& path);
};

}  // namespace TesseraAudio

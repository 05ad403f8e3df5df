/*
 * Splits a relative name into folder and file, rebuilds it under the bundle root, and keeps the
 * result only if it names an existing file that is not a directory.
 */
#include "TesseraAudio/linux/CDUtilities.h"

#include "os/foundation/Paths.h"

namespace TesseraAudio {

std::string CDUtilities::fullPathFromRelativePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  // The last component is the resource, the rest its folder in the bundle.
  size_t slash = path.find_last_of('/');
  std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // A path such as "sfx/" has no file name after its last slash and goes back as given.
  if (name.empty()) return path;
  std::string candidate = os::Paths::instance().bundleRoot();
  if (!candidate.empty() && candidate.back() != '/') candidate += '/';
  if (!directory.empty()) candidate += directory + "/";
  candidate += name;
  return os::fileExists(candidate) && !os::isDirectory(candidate) ? candidate : path;
}

}  // namespace TesseraAudio

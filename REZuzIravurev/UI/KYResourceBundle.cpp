/*
 * Looks images up by file name and keeps a record of the names that failed. The resizable and
 * stretchable lookups go through the plain one, so their misses land in the same record. That
 * record and its mutex are shared by the whole process.
 */
#include "REZuzIravurev/UI/KYResourceBundle.h"

#include <algorithm>
#include <mutex>

#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "os/foundation/Log.h"

namespace {

// Built on the first call, so a lookup made during static initialisation elsewhere still finds it
// ready.
std::mutex& missingMutex() {
  static std::mutex m;
  return m;
}

std::vector<std::string>& missingList() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

os::Ref<os::ui::Image> KYResourceBundle::image(const std::string& fileName) {
  if (fileName.empty()) return nullptr;
  // Only plain file names: a name never climbs out of the bundle.
  bool plain = fileName.find('/') == std::string::npos && fileName.find("..") == std::string::npos;
  // A refused name takes the same path as an absent file: "a/b.png" is never looked up, yet is
  // recorded as missing.
  os::Ref<os::ui::Image> image = plain ? os::ui::Image::named(std::string(kName) + "/" + fileName) : nullptr;
  if (!image) {
    std::lock_guard<std::mutex> lock(missingMutex());
    auto& names = missingList();
    // This search keeps the list free of duplicates and thereby limits the log to one line per
    // name.
    if (std::find(names.begin(), names.end(), fileName) == names.end()) {
      names.push_back(fileName);
      os::log("ReZuzIravurev: missing bundle image %s", fileName.c_str());
    }
  }
  return image;
}

os::Ref<os::ui::Image> KYResourceBundle::resizableImage(const std::string& fileName, const os::ui::EdgeInsets& insets) {
  os::Ref<os::ui::Image> plain = image(fileName);
  return plain ? KYUIKitHelper::kyResizeImage(*plain, insets) : nullptr;
}

os::Ref<os::ui::Image> KYResourceBundle::stretchableImage(const std::string& fileName, int leftCap, int topCap) {
  os::Ref<os::ui::Image> plain = image(fileName);
  return plain ? plain->stretchable(leftCap, topCap) : nullptr;
}

std::vector<std::string> KYResourceBundle::missingNames() {
  std::lock_guard<std::mutex> lock(missingMutex());
  // The copy is made while the lock is held, so the caller can walk it freely.
  return missingList();
}

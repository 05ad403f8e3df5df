/*
 * Stores images as files named by a hash of their URL and gives them back while they are young
 * enough. A fetch turns the URL into a file name, makes the folder when needed, judges the file's
 * age by its modification time and then decodes it. A save picks the encoding from the URL's
 * extension and writes into the folder that an earlier fetch has made. The folder path is the
 * shared state; methods take a copy of it under the lock and do their file work outside.
 */
#include "REZuzIravurev/Utility/KYTarVoImageCache.h"

#include <sys/stat.h>

#include <cmath>

#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/Clock.h"
#include "os/foundation/Paths.h"
#include "os/ui/Image.h"

namespace {

constexpr long long kIconLifetimeSeconds = 28800;  // eight hours

// Changes ASCII letters alone, whatever the locale, so the same URL yields the same file name on
// each device.
std::string lowerCasedUrl(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// What follows the last "." of the last path component ("" without one); a query is not split
// off, so "b.png?size=2" gives "png?size=2".
std::string urlPathExtension(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::string last = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  std::size_t dot = last.find_last_of('.');
  return dot == std::string::npos ? std::string() : last.substr(dot + 1);
}

}  // namespace

KYTarVoImageCache& KYTarVoImageCache::sharedInstance() {
  static KYTarVoImageCache instance;  // made once, thread-safe
  return instance;
}

std::string KYTarVoImageCache::imageCachePath() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!path_) path_ = os::Paths::instance().caches() + "/TarVoSDK/" + "image/";
  return *path_;
}

void KYTarVoImageCache::setImageCachePath(std::string path) {
  // File names are appended directly to this text, so it must end with "/".
  std::lock_guard<std::mutex> lock(mutex_);
  path_ = std::move(path);
}

std::string KYTarVoImageCache::fileNameForUrl(const std::string& url) { return KYUtil::UtilMD5(lowerCasedUrl(url)); }

void KYTarVoImageCache::smartMakeCacheDirectory() {
  KYUtil::makePrivateFolder(imageCachePath());
}

bool KYTarVoImageCache::checkImageCacheWithFileName(const std::string& fileName) {
  smartMakeCacheDirectory();
  struct stat attributes {};
  if (::stat((imageCachePath() + fileName).c_str(), &attributes) != 0 || !S_ISREG(attributes.st_mode)) return false;
  auto now = static_cast<long long>(std::floor(os::clock().unixTime()));
  // A file stored at second 1000 is fresh at 29799 (age 28799) and stale at 29800. A modification
  // time ahead of the clock gives a negative age and counts as fresh.
  return now - static_cast<long long>(attributes.st_mtime) < kIconLifetimeSeconds;
}

os::Ref<os::ui::Image> KYTarVoImageCache::fetchImageWithString(const std::string& url) {
  std::string name = fileNameForUrl(url);
  if (!checkImageCacheWithFileName(name)) return nullptr;
  return os::ui::Image::fromFile(imageCachePath() + name);
}

bool KYTarVoImageCache::imageCacheSaveToFile(const std::string& url, const os::ui::Image& image) {
  // Taken from the lower-cased URL, so ".JPG" is stored as a JPEG too.
  std::string extension = urlPathExtension(lowerCasedUrl(url));
  std::string bytes;
  if (extension == "jpg")
    bytes = image.jpegData(0.8);
  else if (extension == "png")
    bytes = image.pngData();
  else
    return false;
  // No bytes means the encoding failed; no file is written and an older one stays.
  if (bytes.empty()) return false;
  return os::writeFileAtomically(imageCachePath() + fileNameForUrl(url), bytes.data(), bytes.size(), 0600);
}

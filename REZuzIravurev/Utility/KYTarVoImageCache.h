#pragma once
// The SDK's file cache of images fetched by URL, with an eight-hour lifetime: the account centre
// keeps its game icons in it. A URL's image is the file named by the upper-case MD5 of the URL in
// lower case (so URLs that differ only in case share it), in Caches/"TarVoSDK/image/"; a file is
// fresh while fewer than 28800 whole seconds have passed since it was stored. Stale files are
// ignored, never deleted. Any thread: the folder path is the only state, under a lock.
#include <mutex>
#include <optional>
#include <string>

#include "os/values/Object.h"

namespace os::ui {
class Image;
}

class KYTarVoImageCache {
 public:
  // The one instance, made on first use.
  static KYTarVoImageCache& sharedInstance();
  KYTarVoImageCache(const KYTarVoImageCache&) = delete;
  KYTarVoImageCache& operator=(const KYTarVoImageCache&) = delete;

  // The fresh cached image of the URL, else none.
  os::Ref<os::ui::Image> fetchImageWithString(const std::string& url);
  // Stores the image under the URL's name: a JPEG of quality 0.8 for a ".jpg" URL, a PNG for a
  // ".png" one, nothing for any other extension (".jpeg" and an extension with a query among
  // them). Whether a file was written; the folder is not made here (the fetch before it makes it).
  bool imageCacheSaveToFile(const std::string& url, const os::ui::Image& image);
  // Whether a fresh file of that name is in the folder (made first when missing).
  bool checkImageCacheWithFileName(const std::string& fileName);
  // Makes the folder, with its parents, when it does not exist.
  void smartMakeCacheDirectory();

  // The folder, ending with "/".
  std::string imageCachePath();
  void setImageCachePath(std::string path);

  // The file name of a URL's image.
  static std::string fileNameForUrl(const std::string& url);

 private:
  KYTarVoImageCache() = default;

  std::mutex mutex_;
  std::optional<std::string> path_;
};

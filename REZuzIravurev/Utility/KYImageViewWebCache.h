#pragma once
// Image views that show a picture from a URL: the account centre's and the forum's avatars. The
// picture is kept in Caches/"ImageCache" under the lower-case MD5 of the URL's path alone (host,
// port and query play no part, so such URLs share one file); these files never expire. A load
// waits its turn for one of a few loader threads shared by every view and hands its bytes to the
// main thread, which stores them and shows the picture; meanwhile the placeholder shows at half
// alpha under a grey spinner (the image view's subview of tag 1001, shared by the loads of one
// view).
#include <cstddef>
#include <optional>
#include <string>

#include "os/values/Value.h"

namespace os::ui {
class Image;
class ImageView;
}  // namespace os::ui

class KYImageViewWebCache {
 public:
  KYImageViewWebCache() = delete;

  static constexpr int kLoadingIndicatorTag = 1001;
  // The most bytes a picture load of the kit takes (avatars, game icons, the forum's attachment
  // viewer): pictures come compressed, a few MB hold any the kit shows; a larger reply fails the
  // load like any other failure.
  static constexpr std::size_t kMaxImageBytes = 8u << 20;
  // The loader threads that may run at once.
  static constexpr int kLoaders = 4;

  // The cache file of `key` (the folder made when missing); none for none or empty text.
  static std::optional<std::string> cachePathForKey(const std::optional<std::string>& key);
  // The path component of a URL ("" without one), as its cache key.
  static std::string pathOfUrl(const std::string& url);

  // Main thread. Shows the URL's picture: the cached one unless `isUpdate`, else the placeholder
  // while it loads; no URL shows the placeholder.
  static void setImageWithURL(os::ui::ImageView& view, const std::optional<std::string>& url);
  static void setImageWithURL(os::ui::ImageView& view, const std::optional<std::string>& url,
                              const os::Ref<os::ui::Image>& placeholder, bool isUpdate);
  // Removes the cached picture of the URL.
  static void clear(const std::optional<std::string>& url);

  // The worker's half of a load: the URL's bytes (default time-out, kMaxImageBytes), handed to end() on the main
  // thread, which the worker waits for; a failed load hands over neither "data" nor "url". The
  // worker's hold on the view ends on the main thread.
  static void start(os::Ref<os::ui::ImageView> view, const std::string& url);
  // The main thread's half: stores and shows the bytes when there are some, then takes the
  // spinner away and the view back to alpha 1.
  static void end(os::ui::ImageView& view, const os::Dictionary& handOver);

  // The loader threads: running now, the most that ever ran at once, and the loads waiting.
  struct LoaderCounts {
    int running = 0;
    int peak = 0;
    std::size_t waiting = 0;
  };
  static LoaderCounts loaderCounts();
};

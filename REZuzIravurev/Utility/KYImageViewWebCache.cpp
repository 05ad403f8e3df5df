#include "REZuzIravurev/Utility/KYImageViewWebCache.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/crypto/Md5.h"
#include "os/dispatch/MainThread.h"
#include "os/foundation/Paths.h"
#include "os/net/UrlLoader.h"
#include "os/text/PercentEncoding.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Image.h"
#include "os/ui/ImageView.h"

namespace {

// The few loader threads every image view's loads share. Loads wait their turn in order, so a
// page of thousands of pictures runs at most KYImageViewWebCache::kLoaders threads; a loader ends
// when nothing is left to load. A thread that cannot start leaves its turn to those running; when none runs and
// none starts, the waiting loads end at once as failed loads (the placeholder stays).
class KYImageLoaderPool {
 public:
  static KYImageLoaderPool& shared() {
    static KYImageLoaderPool* pool = new KYImageLoaderPool();  // loaders may outlive the statics
    return *pool;
  }

  // Main thread.
  void submit(os::Ref<os::ui::ImageView> view, std::string url) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(Load{std::move(view), std::move(url)});
      if (running_ >= KYImageViewWebCache::kLoaders) return;
      peak_ = std::max(peak_, ++running_);
    }
    try {
      std::thread([this] { loaderLoop(); }).detach();
    } catch (const std::system_error&) {
      std::deque<Load> failed;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (--running_ > 0) return;
        failed.swap(queue_);
      }
      for (Load& load : failed) KYImageViewWebCache::end(*load.view, *os::Dictionary::make());
    }
  }

  KYImageViewWebCache::LoaderCounts counts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {running_, peak_, queue_.size()};
  }

 private:
  struct Load {
    os::Ref<os::ui::ImageView> view;
    std::string url;
  };

  void loaderLoop() {
    for (;;) {
      Load load;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) {
          --running_;
          return;
        }
        load = std::move(queue_.front());
        queue_.pop_front();
      }
      KYImageViewWebCache::start(std::move(load.view), load.url);
    }
  }

  mutable std::mutex mutex_;
  std::deque<Load> queue_;
  int running_ = 0;
  int peak_ = 0;
};

}  // namespace

KYImageViewWebCache::LoaderCounts KYImageViewWebCache::loaderCounts() { return KYImageLoaderPool::shared().counts(); }

std::optional<std::string> KYImageViewWebCache::cachePathForKey(const std::optional<std::string>& key) {
  if (!key || key->empty()) return std::nullopt;
  std::string folder = os::Paths::instance().caches() + "/ImageCache";
  KYUtil::makePrivateFolder(folder);
  return folder + "/" + os::crypto::md5Hex(*key, os::crypto::HexCase::Lower);
}

std::string KYImageViewWebCache::pathOfUrl(const std::string& url) {
  std::size_t scheme = url.find("://");
  std::size_t begin = scheme == std::string::npos ? 0 : url.find('/', scheme + 3);
  if (begin == std::string::npos) return {};
  std::size_t end = url.find_first_of("?#", begin);
  std::string path = url.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
  return os::text::percentDecode(path).value_or(path);
}

void KYImageViewWebCache::setImageWithURL(os::ui::ImageView& view, const std::optional<std::string>& url) {
  setImageWithURL(view, url, nullptr, false);
}

void KYImageViewWebCache::setImageWithURL(os::ui::ImageView& view, const std::optional<std::string>& url,
                                          const os::Ref<os::ui::Image>& placeholder, bool isUpdate) {
  if (!url) {
    view.setImage(placeholder);
    return;
  }
  std::optional<std::string> path = cachePathForKey(pathOfUrl(*url));
  os::Ref<os::ui::Image> cached = path ? os::ui::Image::fromFile(*path) : nullptr;
  if (cached && !isUpdate) {
    view.setImage(cached);
    return;
  }
  view.setImage(placeholder);
  view.setAlpha(0.5);
  auto* indicator = dynamic_cast<os::ui::ActivityIndicatorView*>(view.viewWithTag(kLoadingIndicatorTag));
  if (!indicator) {
    os::Ref<os::ui::ActivityIndicatorView> made =
        os::ui::ActivityIndicatorView::make(os::ui::ActivityIndicatorStyle::Gray);
    made->setTag(kLoadingIndicatorTag);
    os::ui::Rect bounds = view.bounds();
    made->setCenter(os::ui::Point{bounds.size.width / 2, bounds.size.height / 2});
    view.addSubview(made);
    indicator = made.get();
  }
  indicator->startAnimating();
  // The loader keeps the view until the hand-over is done.
  KYImageLoaderPool::shared().submit(os::Ref<os::ui::ImageView>(&view), *url);
}

void KYImageViewWebCache::start(os::Ref<os::ui::ImageView> view, const std::string& url) {
  os::Ref<os::Dictionary> handOver = os::Dictionary::make();
  os::net::Request request(url);
  request.maxBodyBytes = kMaxImageBytes;
  if (std::optional<os::net::LoadResult> loaded = os::net::UrlLoader::load(request)) {
    handOver->set("data", os::Data::make(std::move(loaded->body)));
    handOver->setText("url", url);
  }
  // The view is let go of on the main thread: a worker never ends a view.
  os::performOnMain(
      [&view, handOver] {
        os::Ref<os::ui::ImageView> last = std::move(view);
        end(*last, *handOver);
      },
      true);
  // A hand-over the main loop dropped unrun (its queue was cleared) still lets go of the view there.
  if (view) os::performOnMain([last = std::move(view)]() mutable { last = nullptr; }, false);
}

void KYImageViewWebCache::end(os::ui::ImageView& view, const os::Dictionary& handOver) {
  auto* data = os::as<os::Data>(handOver.object("data"));
  auto* url = os::as<os::String>(handOver.object("url"));
  if (data && url) {
    if (std::optional<std::string> path = cachePathForKey(pathOfUrl(url->utf8())))
      os::writeFileAtomically(*path, data->bytes().data(), data->bytes().size(), 0600);
    if (os::Ref<os::ui::Image> image = os::ui::Image::fromData(data->bytes())) view.setImage(image);
  }
  if (os::ui::View* indicator = view.viewWithTag(kLoadingIndicatorTag)) indicator->removeFromSuperview();
  view.setAlpha(1);
}

void KYImageViewWebCache::clear(const std::optional<std::string>& url) {
  if (!url) return;
  std::optional<std::string> path = cachePathForKey(pathOfUrl(*url));
  if (path && os::fileExists(*path)) os::removePath(*path);
}

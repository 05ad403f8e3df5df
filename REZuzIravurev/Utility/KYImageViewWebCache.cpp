#include "REZuzIravurev/Utility/KYImageViewWebCache.h"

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
  // The worker keeps the view until the hand-over is done.
  std::thread([keep = os::Ref<os::ui::ImageView>(&view), address = *url]() mutable {
    start(std::move(keep), address);
  }).detach();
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

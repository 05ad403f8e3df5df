#include "REZuzIravurev/Forum/Pages/KYAttatchImageShowView.h"

#include <algorithm>
#include <utility>

#include "REZuzIravurev/UI/KYMessageTipView.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/Utility/KYImageViewWebCache.h"
#include "os/device/PhotoAlbum.h"
#include "os/dispatch/DetachedThread.h"
#include "os/dispatch/MainThread.h"
#include "os/foundation/Paths.h"
#include "os/foundation/Settings.h"
#include "os/gfx/ImageCodec.h"
#include "os/net/UrlLoader.h"
#include "os/ui/Animation.h"
#include "os/ui/ProgressOverlay.h"
#include "os/ui/Touch.h"

namespace {

// An address with a scheme and a host.
bool isUrl(const std::string& text) {
  std::size_t scheme = text.find("://");
  return scheme != std::string::npos && scheme > 0 && scheme + 3 < text.size() && text[scheme + 3] != '/';
}

bool hasPicture(const os::ui::ImageView* view) {
  return view && view->image() && view->image()->size().width >= 1;
}

}  // namespace

// ---- the photo view ----

KYFGalleryPhotoView::KYFGalleryPhotoView(const os::ui::Rect& frame) : os::ui::ScrollView(frame) {
  setUserInteractionEnabled(true);
  setClipsToBounds(true);
  setDelegate(this);
  setMinimumZoomScale(1.0);
  setMaximumZoomScale(3.0);
  setDecelerationRate(0.85);
  setContentSize(frame.size);
  imageView_ = os::ui::ImageView::make(os::ui::Rect(0, 0, frame.size.width, frame.size.height));
  imageView_->setContentMode(os::ui::ContentMode::ScaleAspectFit);
  addSubview(imageView_);
  activity_ = os::ui::ActivityIndicatorView::make(os::ui::ActivityIndicatorStyle::Gray);
  activity_->setFrame(os::ui::Rect(frame.size.width / 2 - 16, frame.size.height / 4 - 16, 32, 32));
  addSubview(activity_);
}

KYFGalleryPhotoView::~KYFGalleryPhotoView() { stopTapTimer(); }

std::optional<std::string> KYFGalleryPhotoView::cachePathForKey(const std::optional<std::string>& key) {
  return KYImageViewWebCache::cachePathForKey(key);
}

void KYFGalleryPhotoView::startLoadingWithImageUrl(const std::optional<std::string>& url,
                                                   const os::Ref<os::ui::Image>& placeholder) {
  if (lock_ || !url || !isUrl(*url)) return;
  resetZoom();
  std::optional<std::string> path = cachePathForKey(KYImageViewWebCache::pathOfUrl(*url));
  if (path && os::fileExists(*path)) {
    if (os::Ref<os::ui::Image> cached = os::ui::Image::fromFile(*path)) {
      imageView_->setImage(cached);
      if (KYFGalleryPhotoViewDelegate* d = photoDelegate()) d->loadingEnd();
      return;
    }
  }
  lock_ = true;
  imageView_->setImage(placeholder);
  os::detachThread([keep = os::Ref<KYFGalleryPhotoView>(this), address = *url]() mutable {
    start(std::move(keep), std::move(address));
  });
}

void KYFGalleryPhotoView::start(os::Ref<KYFGalleryPhotoView> view, std::string url) {
  os::net::Request request(url);
  // A host that never answers ends the load as a failed one.
  request.timeout = os::Settings::instance().getDouble("forum.imageTimeout", 30);
  request.maxBodyBytes = KYImageViewWebCache::kMaxImageBytes;
  os::Ref<os::Dictionary> handOver = os::Dictionary::make();
  if (std::optional<os::net::LoadResult> loaded = os::net::UrlLoader::load(request)) {
    handOver->set("data", os::Data::make(std::move(loaded->body)));
    handOver->setText("url", url);
  }
  // The view is let go of on the main thread: a worker never ends a view.
  os::performOnMain(
      [&view, handOver] {
        os::Ref<KYFGalleryPhotoView> last = std::move(view);
        last->end(*handOver);
      },
      true);
}

void KYFGalleryPhotoView::end(const os::Dictionary& handOver) {
  lock_ = false;
  auto* data = os::as<os::Data>(handOver.object("data"));
  auto* url = os::as<os::String>(handOver.object("url"));
  os::Ref<os::ui::Image> image = data ? os::ui::Image::fromData(data->bytes()) : nullptr;
  imageView_->setImage(image);
  if (image && image->size().width > 1 && url)
    if (std::optional<std::string> path = cachePathForKey(KYImageViewWebCache::pathOfUrl(url->utf8())))
      os::writeFileAtomically(*path, data->bytes().data(), data->bytes().size(), 0600);
  if (KYFGalleryPhotoViewDelegate* d = photoDelegate()) d->loadingEnd();
}

void KYFGalleryPhotoView::startLocalImageWithImage(const os::Ref<os::ui::Image>& image) {
  lock_ = false;
  imageView_->setImage(image);
}

void KYFGalleryPhotoView::scrollViewDidEndZooming(os::ui::ScrollView*, os::ui::View*, double scale) {
  isZoomed_ = scale != 1.0;
}

void KYFGalleryPhotoView::resetZoom() {
  isZoomed_ = false;
  stopTapTimer();
  setZoomScale(1.0, false);
  os::ui::Size size = bounds().size;
  zoomToRect(os::ui::Rect(0, 0, size.width, size.height), false);
  setContentSize(os::ui::Size{size.width * zoomScale(), size.height * zoomScale()});
}

void KYFGalleryPhotoView::bigFrameBackToSmallFrame() {
  isZoomed_ = false;
  setZoomScale(1.0, true);
}

void KYFGalleryPhotoView::setFrame(const os::ui::Rect& frame) {
  os::ui::ScrollView::setFrame(frame);
  if (!imageView_) return;  // still being made
  os::ui::Size size{frame.size.width * zoomScale(), frame.size.height * zoomScale()};
  setContentSize(size);
  os::ui::Rect image = imageView_->frame();
  imageView_->setFrame(os::ui::Rect(image.origin.x, image.origin.y, size.width, size.height));
  activity_->setCenter(os::ui::Point{frame.size.width / 2, frame.size.height / 4});
}

void KYFGalleryPhotoView::touchesBegan(const os::ui::Touches& touches) {
  os::ui::ScrollView::touchesBegan(touches);
  if (touches.empty() || touches.front()->tapCount() != 2) return;
  stopTapTimer();
  if (lock_) return;
  if (isZoomed_) {
    bigFrameBackToSmallFrame();
    return;
  }
  isZoomed_ = true;
  os::ui::Size size = bounds().size;
  double w = size.width / 3.0, h = size.height / 3.0;
  os::ui::Point at = touches.front()->locationInView(this);
  double x = std::clamp(at.x - w / 2, 0.0, std::max(0.0, size.width - w));
  double y = std::clamp(at.y - h / 2, 0.0, std::max(0.0, size.height - h));
  zoomToRect(os::ui::Rect(x, y, w, h), true);
}

void KYFGalleryPhotoView::touchesEnded(const os::ui::Touches& touches) {
  os::ui::ScrollView::touchesEnded(touches);
  if (touches.size() != 1 || touches.front()->tapCount() != 1) return;
  os::ui::Point at = touches.front()->locationInView(this);
  touchPoint_ = at;
  stopTapTimer();
  startTapTimer();
}

void KYFGalleryPhotoView::startTapTimer() {
  os::Weak<os::Object> self(this);
  tapTimer_ = os::RunLoop::main().after(kTapSeconds, [self] {
    os::Ref<os::Object> alive = self.lock();
    if (auto* view = static_cast<KYFGalleryPhotoView*>(alive.get())) {
      view->tapTimer_ = 0;
      view->handleTap();
    }
  });
}

void KYFGalleryPhotoView::stopTapTimer() {
  if (tapTimer_) os::RunLoop::main().cancel(tapTimer_);
  tapTimer_ = 0;
}

void KYFGalleryPhotoView::handleTap() {
  if (KYFGalleryPhotoViewDelegate* d = photoDelegate()) d->didTapPhotoView(this, touchPoint_);
}

// ---- the viewer ----

KYAttatchImageShowView::KYAttatchImageShowView(const os::ui::Rect& frame) : os::ui::View(frame) {
  setBackgroundColor(os::ui::Color::rgba(0, 0, 0));
  setUserInteractionEnabled(true);
  scrollViewMain_ = KYFGalleryPhotoView::initWithFrame(os::ui::Rect(0, 0, frame.size.width, frame.size.height));
  scrollViewMain_->setPhotoDelegate(this);
  addSubview(scrollViewMain_);
  buttonStore_ = os::ui::Button::make(os::ui::ButtonType::Custom,
                                      os::ui::Rect(frame.size.width - 64, frame.size.height - 61, 24, 21));
  buttonStore_->setImage(KYResourceBundle::image("bbs_attatch_download.png"), os::ui::kControlStateNormal);
  buttonStore_->addTarget(this, [this](os::ui::Control*, unsigned) { storeImage(); }, os::ui::kControlEventTouchUpInside);
  addSubview(buttonStore_);
}

void KYAttatchImageShowView::reSetImageWithStringUrl(const std::string& url) {
  os::ui::ProgressOverlay::showOn(this, true);
  stringImageUrl_ = url;
  scrollViewMain_->startLoadingWithImageUrl(url, nullptr);
}

void KYAttatchImageShowView::resetImageWithImage(const os::Ref<os::ui::Image>& image) {
  os::ui::ProgressOverlay::hideAllOn(this, false);
  scrollViewMain_->startLocalImageWithImage(image);
}

void KYAttatchImageShowView::show() {
  setHidden(false);
  setAlpha(0);
  os::Ref<os::ui::View> keep(this);
  os::ui::animate(kFadeSeconds, [this] { setAlpha(1); }, [keep](bool) { keep->setHidden(false); });
}

void KYAttatchImageShowView::hidden() {
  os::Ref<KYAttatchImageShowView> keep(this);
  os::ui::animate(kFadeSeconds, [this] { setAlpha(0); },
                  [keep](bool) {
                    keep->setHidden(true);
                    keep->scrollViewMain_->imageView()->setImage(nullptr);
                  });
}

void KYAttatchImageShowView::loadingEnd() {
  os::ui::ProgressOverlay::hideAllOn(this, false);
  if (!hasPicture(scrollViewMain_->imageView())) KYMessageTipView::showHUDAddedTo(this, std::string("图片加载失败"));
}

void KYAttatchImageShowView::storeImage() {
  const os::ui::ImageView* view = scrollViewMain_->imageView();
  if (!hasPicture(view) || scrollViewMain_->lock()) {
    KYMessageTipView::showHUDAddedTo(this, std::string("保存失败"));
    return;
  }
  const os::ui::Image& image = *view->image();
  os::gfx::Bitmap bitmap;
  bitmap.width = image.pixelWidth();
  bitmap.height = image.pixelHeight();
  bitmap.hasAlpha = true;
  bitmap.premultiplied = true;
  bitmap.rgba = image.pixels();
  os::Weak<os::Object> self(this);
  // The album's own answer decides the toast: a refused save is a failure.
  os::device::PhotoAlbum::save(bitmap, [self](const std::string&, const os::Ref<os::Error>& error) {
    os::Ref<os::Object> alive = self.lock();
    if (auto* viewer = static_cast<KYAttatchImageShowView*>(alive.get()))
      KYMessageTipView::showHUDAddedTo(viewer, std::string(error ? "保存失败" : "保存成功"));
  });
}

/*
 * Shows one picture full screen and lets the user zoom it, dismiss it or save it. The viewer puts
 * up a progress overlay and passes the address to its photo view, which answers from the disk
 * cache or downloads on a detached thread and comes back to the main thread with the bytes.
 * However a load ends, the image view is set first and loadingEnd() is called after it, so the
 * viewer can judge success by looking at the image view. A lock flag marks a running download and
 * holds back further loads, zooming and saving.
 */
#include "REZuzIravurev/Forum/Pages/KYAttatchImageShowView.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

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
#include "os/ui/Layer.h"
#include "os/ui/ProgressOverlay.h"
#include "os/ui/Touch.h"

namespace {

// An http or https address with a host: the only pictures the viewer fetches.
bool isWebUrl(const std::string& text) {
  std::size_t scheme = text.find("://");
  if (scheme == std::string::npos || scheme + 3 >= text.size() || text[scheme + 3] == '/') return false;
  std::string name = text.substr(0, scheme);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name == "http" || name == "https";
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
  // The centre lands at half the width and a quarter of the height, the point setFrame() uses
  // again: a 320 by 480 frame gives the origin (144, 104) and the centre (160, 120).
  activity_->setFrame(os::ui::Rect(frame.size.width / 2 - 16, frame.size.height / 4 - 16, 32, 32));
  addSubview(activity_);
}

os::Ref<KYFGalleryPhotoView> KYFGalleryPhotoView::initWithFrame(const os::ui::Rect& frame, const os::Object* target,
                                                                 os::ui::Control::Action action) {
  os::Ref<KYFGalleryPhotoView> view = os::make<KYFGalleryPhotoView>(frame);
  view->imageView_->setContentMode(os::ui::ContentMode::ScaleAspectFill);
  // Equal to the minimum the constructor set, which leaves no range to zoom in.
  view->setMaximumZoomScale(1.0);
  view->setScrollEnabled(false);
  view->button_ = os::ui::Button::make(os::ui::ButtonType::Custom);
  view->button_->setBackgroundColor(os::ui::Color::clear());
  view->button_->addTarget(target, std::move(action), os::ui::kControlEventTouchUpInside);
  view->addSubview(view->button_);
  view->layer()->setBorderWidth(1);
  view->layer()->setBorderColor(os::ui::Color::rgba(0, 0, 0, 0.25));
  view->setFrame(frame);  // places the button with its highlight
  return view;
}

KYFGalleryPhotoView::~KYFGalleryPhotoView() { stopTapTimer(); }

os::Ref<os::ui::Image> KYFGalleryPhotoView::createHighlightImageWithFrame(const os::ui::Rect& frame) {
  const int width = static_cast<int>(frame.size.width), height = static_cast<int>(frame.size.height);
  if (width <= 0 || height <= 0) return nullptr;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
  // The buffer starts as zeros, so red, green and blue are black already and just the fourth byte
  // of a pixel needs writing: 0.4 * 255 = 102.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 102;  // black at alpha 0.4
  return os::ui::Image::fromPixels(width, height, std::move(rgba));
}

// Clearing the pointer makes a second call harmless and tells setFrame() that there is no
// indicator left to move.
void KYFGalleryPhotoView::killActivityIndicator() {
  if (!activity_) return;
  activity_->stopAnimating();
  activity_->removeFromSuperview();
  activity_ = nullptr;
}

std::optional<std::string> KYFGalleryPhotoView::cachePathForKey(const std::optional<std::string>& key) {
  return KYImageViewWebCache::cachePathForKey(key);
}

void KYFGalleryPhotoView::startLoadingWithImageUrl(const std::optional<std::string>& url,
                                                   const os::Ref<os::ui::Image>& placeholder) {
  if (lock_) return;  // the running download's end lets the viewer go
  if (!url || !isWebUrl(*url)) {
    // A refused address ends its load at once, without a picture, like a failed one.
    imageView_->setImage(nullptr);
    if (KYFGalleryPhotoViewDelegate* d = photoDelegate()) d->loadingEnd();
    return;
  }
  resetZoom();
  // end() builds its key the same way, which is how a stored picture is found by the next load of
  // its address.
  std::optional<std::string> path = cachePathForKey(KYImageViewWebCache::pathOfUrl(*url));
  if (path && os::fileExists(*path)) {
    // A cached file that does not decode is passed over, and the download below goes ahead as if
    // nothing were stored.
    if (os::Ref<os::ui::Image> cached = os::ui::Image::fromFile(*path)) {
      imageView_->setImage(cached);
      if (KYFGalleryPhotoViewDelegate* d = photoDelegate()) d->loadingEnd();
      return;
    }
  }
  // While this is set, zooming is off too: viewForZooming() gives null and touchesBegan() ignores
  // a double tap.
  lock_ = true;
  imageView_->setImage(placeholder);
  // The strong reference keeps the view alive for the whole download, even if its page drops it.
  // The lambda is mutable so that both captures can be moved on into start().
  os::detachThread([keep = os::Ref<KYFGalleryPhotoView>(this), address = *url]() mutable {
    start(std::move(keep), std::move(address));
  });
}

void KYFGalleryPhotoView::start(os::Ref<KYFGalleryPhotoView> view, std::string url) {
  os::net::Request request(url);
  // A host that never answers ends the load as a failed one.
  request.timeout = os::Settings::instance().getDouble("forum.imageTimeout", 30);
  request.maxBodyBytes = KYImageViewWebCache::kMaxImageBytes;
  // Stays empty when the load fails; end() then finds no data and sets a null image.
  os::Ref<os::Dictionary> handOver = os::Dictionary::make();
  if (std::optional<os::net::LoadResult> loaded = os::net::UrlLoader::load(request)) {
    handOver->set("data", os::Data::make(std::move(loaded->body)));
    handOver->setText("url", url);
  }
  // The view is let go of on the main thread: a worker never ends a view.
  os::performOnMain(
      [&view, handOver] {
        // Moving out of `view` empties the worker's own reference, so nothing is left for it to
        // release when start() returns. The capture is by reference, so this block has to run
        // before start() leaves its frame.
        os::Ref<KYFGalleryPhotoView> last = std::move(view);
        last->end(*handOver);
      },
      true);
}

void KYFGalleryPhotoView::end(const os::Dictionary& handOver) {
  // Cleared before loadingEnd() is called below, so a delegate can begin the next load from inside
  // that call.
  lock_ = false;
  auto* data = os::as<os::Data>(handOver.object("data"));
  auto* url = os::as<os::String>(handOver.object("url"));
  os::Ref<os::ui::Image> image = data ? os::ui::Image::fromData(data->bytes()) : nullptr;
  imageView_->setImage(image);
  // Bytes that do not decode to an image wider than 1 are not stored, so a bad answer is not
  // served from the cache later. The downloaded bytes are written as they came, readable and
  // writable by the file's owner alone (0600).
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
  // A pinch ends here as well as a double tap's zoom, so the next double tap knows whether to
  // enlarge or go back.
  isZoomed_ = scale != 1.0;
}

void KYFGalleryPhotoView::resetZoom() {
  isZoomed_ = false;
  // A single tap still waiting on the timer would otherwise reach the delegate after the reset,
  // and the viewer would close on it.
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
  // The content and the image grow with the current zoom: a 300 by 400 frame at zoom 2 gives 600
  // by 800. The image keeps its origin.
  os::ui::Size size{frame.size.width * zoomScale(), frame.size.height * zoomScale()};
  setContentSize(size);
  os::ui::Rect image = imageView_->frame();
  imageView_->setFrame(os::ui::Rect(image.origin.x, image.origin.y, size.width, size.height));
  if (activity_) activity_->setCenter(os::ui::Point{frame.size.width / 2, frame.size.height / 4});
  if (button_) {
    button_->setFrame(os::ui::Rect(0, 0, frame.size.width, frame.size.height));
    // The highlight is drawn at the frame's exact size, so a new frame needs a new one.
    button_->setImage(createHighlightImageWithFrame(frame), os::ui::kControlStateHighlighted);
  }
}

void KYFGalleryPhotoView::touchesBegan(const os::ui::Touches& touches) {
  os::ui::ScrollView::touchesBegan(touches);
  if (touches.empty() || touches.front()->tapCount() != 2) return;
  // The first tap of the pair has already started the timer; without this the viewer would close
  // in the middle of the zoom. It comes before the lock check, so a double tap during a download
  // does not close the viewer either.
  stopTapTimer();
  if (lock_) return;
  if (isZoomed_) {
    bigFrameBackToSmallFrame();
    return;
  }
  isZoomed_ = true;
  os::ui::Size size = bounds().size;
  // A third of each side fills the view at zoom 3, the maximum of the viewer form. The clamp keeps
  // the rectangle inside the view: in a 300 by 600 view it is 100 by 200, and a tap at (20, 300)
  // gives x = -30, raised to 0, and y = 200.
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
  // The tap is held for kTapSeconds in case a second one follows. Stopping first leaves one timer
  // at most, whose id tapTimer_ can cancel.
  stopTapTimer();
  startTapTimer();
}

void KYFGalleryPhotoView::startTapTimer() {
  // A weak reference, so a waiting timer neither keeps the view alive nor calls into one that is
  // gone.
  os::Weak<os::Object> self(this);
  tapTimer_ = os::RunLoop::main().after(kTapSeconds, [self] {
    os::Ref<os::Object> alive = self.lock();
    if (auto* view = static_cast<KYFGalleryPhotoView*>(alive.get())) {
      // The timer has fired, so its id is forgotten before the handler runs and is not cancelled
      // later.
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
  // Leaves 40 points to the right and below: in a 320 by 480 frame the button starts at (256, 419)
  // and ends at (280, 440).
  buttonStore_ = os::ui::Button::make(os::ui::ButtonType::Custom,
                                      os::ui::Rect(frame.size.width - 64, frame.size.height - 61, 24, 21));
  buttonStore_->setImage(KYResourceBundle::image("bbs_attatch_download.png"), os::ui::kControlStateNormal);
  buttonStore_->addTarget(this, [this](os::ui::Control*, unsigned) { storeImage(); }, os::ui::kControlEventTouchUpInside);
  addSubview(buttonStore_);
}

void KYAttatchImageShowView::reSetImageWithStringUrl(const std::string& url) {
  // The overlay has to go up first: a cached or refused address calls loadingEnd() before
  // startLoadingWithImageUrl() returns, and that call takes the overlay down.
  os::ui::ProgressOverlay::showOn(this, true);
  stringImageUrl_ = url;
  scrollViewMain_->startLoadingWithImageUrl(url, nullptr);
}

void KYAttatchImageShowView::resetImageWithImage(const os::Ref<os::ui::Image>& image) {
  // A local image brings no loadingEnd(), so the overlay is taken down here, and a null image
  // raises no toast.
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
                    // The picture goes after the fade, not before it, so it fades out together
                    // with the black background.
                    keep->scrollViewMain_->imageView()->setImage(nullptr);
                  });
}

void KYAttatchImageShowView::loadingEnd() {
  os::ui::ProgressOverlay::hideAllOn(this, false);
  // Relies on the photo view having set its image, or null, before it reports the end.
  if (!hasPicture(scrollViewMain_->imageView())) KYMessageTipView::showHUDAddedTo(this, std::string("图片加载失败"));
}

void KYAttatchImageShowView::storeImage() {
  const os::ui::ImageView* view = scrollViewMain_->imageView();
  // During a download the image view may hold just the placeholder, so the lock refuses the save
  // as well.
  if (!hasPicture(view) || scrollViewMain_->lock()) {
    KYMessageTipView::showHUDAddedTo(this, std::string("保存失败"));
    return;
  }
  const os::ui::Image& image = *view->image();
  os::gfx::Bitmap bitmap;
  // Sizes in pixels, to match the pixel buffer copied below.
  bitmap.width = image.pixelWidth();
  bitmap.height = image.pixelHeight();
  bitmap.hasAlpha = true;
  bitmap.premultiplied = true;
  bitmap.rgba = image.pixels();
  // The album's answer may come after the viewer is gone; the toast is then dropped.
  os::Weak<os::Object> self(this);
  // The album's own answer decides the toast: a refused save is a failure.
  os::device::PhotoAlbum::save(bitmap, [self](const std::string&, const os::Ref<os::Error>& error) {
    os::Ref<os::Object> alive = self.lock();
    if (auto* viewer = static_cast<KYAttatchImageShowView*>(alive.get()))
      KYMessageTipView::showHUDAddedTo(viewer, std::string(error ? "保存失败" : "保存成功"));
  });
}

#pragma once
// The forum's full-screen image viewer: a black view that fades in over the pages while one
// image loads, zooms it (double tap, up to three times), closes on a single tap and saves the
// image to the photo album. Its photo view loads the image itself on a worker (time-out: the
// setting "forum.imageTimeout", 30 s) and keeps what it downloaded in Caches/"ImageCache" under
// the MD5 of the URL's path, the file the avatar cache uses too. Main thread only.
#include <optional>
#include <string>

#include "os/foundation/RunLoop.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Button.h"
#include "os/ui/Image.h"
#include "os/ui/ImageView.h"
#include "os/ui/ScrollView.h"
#include "os/ui/WeakPointer.h"
#include "os/values/Value.h"

class KYFGalleryPhotoView;

class KYFGalleryPhotoViewDelegate {
 public:
  virtual ~KYFGalleryPhotoViewDelegate() = default;
  virtual void didTapPhotoView(KYFGalleryPhotoView* view, os::ui::Point location) = 0;
  // A load ended, from the cache or the network, with or without an image.
  virtual void loadingEnd() = 0;
};

class KYFGalleryPhotoView : public os::ui::ScrollView, private os::ui::ScrollViewDelegate {
 public:
  static constexpr double kTapSeconds = 0.5;

  // The viewer form: a zoomable photo.
  static os::Ref<KYFGalleryPhotoView> initWithFrame(const os::ui::Rect& frame) {
    return os::make<KYFGalleryPhotoView>(frame);
  }
  // The thumbnail form: the picture fills the view, nothing zooms or scrolls, and a clear button
  // over the whole view runs `action` for `target` when tapped (darkened while held); a thin
  // border round it.
  static os::Ref<KYFGalleryPhotoView> initWithFrame(const os::ui::Rect& frame, const os::Object* target,
                                                    os::ui::Control::Action action);
  explicit KYFGalleryPhotoView(const os::ui::Rect& frame);
  ~KYFGalleryPhotoView() override;

  // Nothing while a download runs; an address that is not http or https ends at once without a
  // picture (the delegate hears of it as of a failed load); a cached image shows at once.
  void startLoadingWithImageUrl(const std::optional<std::string>& url, const os::Ref<os::ui::Image>& placeholder);
  void startLocalImageWithImage(const os::Ref<os::ui::Image>& image);
  // The cache file of a key; none for none or the empty key.
  static std::optional<std::string> cachePathForKey(const std::optional<std::string>& key);

  void resetZoom();
  void bigFrameBackToSmallFrame();
  // A picture of the frame's size in black at alpha 0.4 (the thumbnail button's highlight); none
  // for a frame without width or height.
  static os::Ref<os::ui::Image> createHighlightImageWithFrame(const os::ui::Rect& frame);
  // The indicator stops and leaves the view for good.
  void killActivityIndicator();
  void setFrame(const os::ui::Rect& frame) override;
  void touchesBegan(const os::ui::Touches& touches) override;
  void touchesEnded(const os::ui::Touches& touches) override;
  void handleTap();

  KYFGalleryPhotoViewDelegate* photoDelegate() const { return photoDelegate_.get(); }
  void setPhotoDelegate(KYFGalleryPhotoViewDelegate* delegate) { photoDelegate_ = delegate; }
  os::ui::ImageView* imageView() const { return imageView_.get(); }
  os::ui::ActivityIndicatorView* activity() const { return activity_.get(); }
  os::ui::Button* button() const { return button_.get(); }
  bool isZoomed() const { return isZoomed_; }
  void setIsZoomed(bool zoomed) { isZoomed_ = zoomed; }
  bool lock() const { return lock_; }
  void setLock(bool lock) { lock_ = lock; }
  // Kept for the page that shows the photo; the photo view itself does not read them.
  int containH() const { return containH_; }
  void setContainH(int height) { containH_ = height; }
  bool needSetH() const { return needSetH_; }
  void setNeedSetH(bool need) { needSetH_ = need; }
  void setContainH(int height, bool need) {
    containH_ = height;
    needSetH_ = need;
  }
  os::ui::Point touchPoint() const { return touchPoint_; }

 private:
  os::ui::View* viewForZooming(os::ui::ScrollView*) override { return lock_ ? nullptr : imageView_.get(); }
  void scrollViewDidEndZooming(os::ui::ScrollView*, os::ui::View*, double scale) override;
  void startTapTimer();
  void stopTapTimer();
  // The worker's half: the URL's bytes handed to end() on the main thread.
  static void start(os::Ref<KYFGalleryPhotoView> view, std::string url);
  void end(const os::Dictionary& handOver);

  os::Ref<os::ui::ImageView> imageView_;
  os::Ref<os::ui::ActivityIndicatorView> activity_;
  os::Ref<os::ui::Button> button_;  // the thumbnail form's tap target
  os::ui::WeakPointer<KYFGalleryPhotoViewDelegate> photoDelegate_;
  os::TimerId tapTimer_ = 0;
  os::ui::Point touchPoint_;
  bool isZoomed_ = false;
  bool lock_ = false;
  int containH_ = 0;
  bool needSetH_ = false;
};

class KYAttatchImageShowView : public os::ui::View, private KYFGalleryPhotoViewDelegate {
 public:
  static constexpr double kFadeSeconds = 0.3;

  static os::Ref<KYAttatchImageShowView> initWithFrame(const os::ui::Rect& frame) {
    return os::make<KYAttatchImageShowView>(frame);
  }
  explicit KYAttatchImageShowView(const os::ui::Rect& frame);

  // The progress overlay, then the photo view loads the URL.
  void reSetImageWithStringUrl(const std::string& url);
  void resetImageWithImage(const os::Ref<os::ui::Image>& image);
  void show();
  void hidden();
  // The save button: the image to the album, "保存成功" or "保存失败" from the album's answer.
  void storeImage();

  KYFGalleryPhotoView* scrollViewMain() const { return scrollViewMain_.get(); }
  os::ui::Button* buttonStore() const { return buttonStore_.get(); }
  const std::optional<std::string>& stringImageUrl() const { return stringImageUrl_; }
  // Not read by the viewer (its photo view keeps its own zoom state).
  bool isZoomed() const { return isZoomed_; }
  void setIsZoomed(bool zoomed) { isZoomed_ = zoomed; }

 private:
  void didTapPhotoView(KYFGalleryPhotoView*, os::ui::Point) override { hidden(); }
  void loadingEnd() override;

  os::Ref<KYFGalleryPhotoView> scrollViewMain_;
  os::Ref<os::ui::Button> buttonStore_;
  std::optional<std::string> stringImageUrl_;
  bool isZoomed_ = false;
};

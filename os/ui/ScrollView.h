#pragma once
// A view whose bounds' origin is the content offset over a content of its own size: dragged by a
// finger (rubber-banding past the edges when it bounces), released back within the content (to
// the nearest page when paging), with its delegate told of every scroll, the start and end of a
// drag and the end of the deceleration. Zoom scales a view of the delegate's between the minimum
// and maximum scales. Main thread only.
#include "os/ui/View.h"
#include "os/ui/WeakPointer.h"

namespace os::ui {

class ScrollView;

class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView*) {}
  virtual void scrollViewWillBeginDragging(ScrollView*) {}
  virtual void scrollViewDidEndDragging(ScrollView*, bool /*willDecelerate*/) {}
  virtual void scrollViewDidEndDecelerating(ScrollView*) {}
  virtual void scrollViewDidEndScrollingAnimation(ScrollView*) {}
  virtual View* viewForZooming(ScrollView*) { return nullptr; }
  virtual void scrollViewDidEndZooming(ScrollView*, View*, double /*scale*/) {}
};

class ScrollView : public View {
 public:
  static Ref<ScrollView> make(const Rect& frame = Rect()) { return os::make<ScrollView>(frame); }
  explicit ScrollView(const Rect& frame = Rect());

  Size contentSize() const { return contentSize_; }
  void setContentSize(Size size);
  Point contentOffset() const { return bounds().origin; }
  // Animated: the offset is the new one at once and is drawn moving there over 0.3 s.
  void setContentOffset(Point offset, bool animated = false);
  const EdgeInsets& contentInset() const { return inset_; }
  void setContentInset(const EdgeInsets& inset);
  bool isPagingEnabled() const { return paging_; }
  void setPagingEnabled(bool on) { paging_ = on; }
  bool bounces() const { return bounces_; }
  void setBounces(bool on) { bounces_ = on; }
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool on) { scrollEnabled_ = on; }
  bool isDirectionalLockEnabled() const { return directionalLock_; }
  void setDirectionalLockEnabled(bool on) { directionalLock_ = on; }
  void setShowsVerticalScrollIndicator(bool on) { verticalIndicator_ = on; }
  void setShowsHorizontalScrollIndicator(bool on) { horizontalIndicator_ = on; }
  void setDecelerationRate(double rate) { decelerationRate_ = rate; }
  double decelerationRate() const { return decelerationRate_; }
  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return decelerating_; }

  double zoomScale() const { return zoom_; }
  void setZoomScale(double scale, bool animated = false);
  void setMinimumZoomScale(double s) { minZoom_ = s; }
  void setMaximumZoomScale(double s) { maxZoom_ = s; }
  // Zooms so that `rect` (in the zoomed view's coordinates) fills the scroll view.
  void zoomToRect(const Rect& rect, bool animated = false);

  ScrollViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }

  // The offsets the content may rest at (with the insets).
  Point minimumOffset() const;
  Point maximumOffset() const;

  void touchesBegan(const Touches& touches) override;
  void touchesMoved(const Touches& touches) override;
  void touchesEnded(const Touches& touches) override;
  void touchesCancelled(const Touches& touches) override;
  ViewKind kind() const override { return ViewKind::ScrollView; }
  bool isKind(ViewKind k) const override { return k == ViewKind::ScrollView || View::isKind(k); }

 protected:
  // A scroll changed the offset (the delegate was told); tables lay out their rows here.
  virtual void didScroll() {}
  // A touch that ended without dragging (a tap on the content).
  virtual void tapped(Point) {}

 private:
  void moveTo(Point offset);
  // Where content let go at `at` comes to rest: within the offsets, on a page when paging.
  Point restingOffset(Point at) const;
  void settle();
  Size contentSize_;
  EdgeInsets inset_;
  bool paging_ = false, bounces_ = true, scrollEnabled_ = true, directionalLock_ = false;
  bool verticalIndicator_ = true, horizontalIndicator_ = true;
  double decelerationRate_ = 0.998;
  double zoom_ = 1, minZoom_ = 1, maxZoom_ = 1;
  WeakPointer<ScrollViewDelegate> delegate_;
  bool tracking_ = false, dragging_ = false, decelerating_ = false;
  Point touchStart_, offsetStart_;
};

}  // namespace os::ui

#pragma once
// A rectangle of the view tree: its geometry (centre, bounds and a transform, of which the frame
// is the result), how it is shown (alpha, hidden, background, clipping, its layer), its subviews
// in drawing order, layout on a superview's resize, hit testing and its place in the responder
// chain. The tree owns its views (a superview retains its subviews); the superview link and the
// link to a controller are weak. Main thread only.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

#include "os/ui/Color.h"
#include "os/ui/Geometry.h"
#include "os/ui/Responder.h"
#include "os/ui/ViewKind.h"

namespace os::ui {

class Canvas;
class Layer;
class ViewController;
class Window;
class GestureRecognizer;

// Which parts of a view follow a superview's resize.
enum AutoresizingMask : int {
  kAutoresizingNone = 0,
  kFlexibleLeftMargin = 1 << 0,
  kFlexibleWidth = 1 << 1,
  kFlexibleRightMargin = 1 << 2,
  kFlexibleTopMargin = 1 << 3,
  kFlexibleHeight = 1 << 4,
  kFlexibleBottomMargin = 1 << 5,
};

class View : public Responder {
 public:
  static Ref<View> make(const Rect& frame = Rect()) { return os::make<View>(frame); }
  explicit View(const Rect& frame = Rect());

  // ---- geometry (points, in the superview's coordinates unless said) ----
  // The bounding box of the bounds turned by the transform about the centre.
  Rect frame() const;
  virtual void setFrame(const Rect& frame);
  // The view's own coordinates: origin (what its top-left corner shows) and size.
  const Rect& bounds() const { return bounds_; }
  void setBounds(const Rect& bounds);
  Point center() const { return center_; }
  void setCenter(Point center);
  const Transform& transform() const { return transform_; }
  void setTransform(const Transform& transform);

  // What is drawn now: the model values above, or where a running animation has them.
  Point presentationCenter() const;
  Rect presentationBounds() const;
  // With the layer's running rotation.
  Transform presentationTransform() const;
  double presentationAlpha() const;
  std::optional<Color> presentationBackgroundColor() const;

  Point convertPointTo(Point p, const View* to) const;    // to the window's when null
  Point convertPointFrom(Point p, const View* from) const;
  Rect convertRectTo(const Rect& r, const View* to) const;
  Rect convertRectFrom(const Rect& r, const View* from) const;

  // ---- appearance ----
  double alpha() const { return alpha_; }
  void setAlpha(double alpha);
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  const std::optional<Color>& backgroundColor() const { return background_; }
  void setBackgroundColor(std::optional<Color> color);
  bool clipsToBounds() const { return clips_; }
  void setClipsToBounds(bool clips);
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool opaque) { opaque_ = opaque; }
  Layer* layer() const { return layer_.get(); }
  // What the view shows must be drawn again.
  void setNeedsDisplay();
  // Draws the view's own content (over its background, under its subviews), in its bounds'
  // coordinates. Nothing by default.
  virtual void drawRect(Canvas&, const Rect&) {}

  // ---- tags ----
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  // This view when its tag matches, else the first match depth first through the subviews.
  View* viewWithTag(int tag);

  // ---- hierarchy ----
  View* superview() const { return superview_; }
  const std::vector<Ref<View>>& subviews() const { return subviews_; }
  void addSubview(const Ref<View>& view);
  void insertSubview(const Ref<View>& view, std::size_t index);
  void insertSubviewBelow(const Ref<View>& view, const View* sibling);
  void insertSubviewAbove(const Ref<View>& view, const View* sibling);
  void bringSubviewToFront(const View* view);
  void sendSubviewToBack(const View* view);
  void exchangeSubviews(std::size_t i, std::size_t j);
  void removeFromSuperview();
  bool isDescendantOf(const View* view) const;
  // The window this view is in, or null.
  virtual Window* window() const;

  // Hooks around hierarchy changes.
  virtual void willMoveToSuperview(View*) {}
  virtual void didMoveToSuperview() {}
  virtual void willMoveToWindow(Window*) {}
  virtual void didMoveToWindow() {}
  virtual void didAddSubview(View*) {}
  virtual void willRemoveSubview(View*) {}

  // ---- layout ----
  int autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(int mask) { autoresizingMask_ = mask; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
  // Places the subviews; runs in the layout pass after setNeedsLayout or a size change.
  virtual void layoutSubviews() {}
  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  // Lays this view and its subtree out now where needed.
  void layoutIfNeeded();
  virtual Size sizeThatFits(Size size) const { return bounds_.size.width > 0 ? bounds_.size : size; }
  void sizeToFit();

  // ---- touches and hit testing ----
  bool isUserInteractionEnabled() const { return interaction_; }
  void setUserInteractionEnabled(bool on) { interaction_ = on; }
  bool isMultipleTouchEnabled() const { return multipleTouch_; }
  void setMultipleTouchEnabled(bool on) { multipleTouch_ = on; }
  bool isExclusiveTouch() const { return exclusiveTouch_; }
  void setExclusiveTouch(bool on) { exclusiveTouch_ = on; }
  // The deepest view under `point` (this view's coordinates) that takes touches: hidden views,
  // nearly transparent ones (alpha below 0.01) and those without user interaction take none,
  // nor do their subviews; the last subview on top is asked first. Overridable (enlarged targets).
  virtual View* hitTest(Point point);
  virtual bool pointInside(Point point) const;

  // Resigns the first responder when it is this view or one of its subviews; true when none is
  // left (or `force` and it was resigned regardless).
  bool endEditing(bool force);

  // Gesture recognisers see the touches of this view and its subviews before the views do.
  const std::vector<Ref<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
  void addGestureRecognizer(const Ref<GestureRecognizer>& recognizer);
  void removeGestureRecognizer(const GestureRecognizer* recognizer);

  // ---- kinds, chain and description ----
  // What the view is; isKind answers for it and for every kind it derives from.
  virtual ViewKind kind() const { return ViewKind::View; }
  virtual bool isKind(ViewKind k) const { return k == ViewKind::View || k == kind(); }
  // The controller whose root view this is, or null.
  ViewController* viewController() const { return controller_; }
  // A view's next responder is its controller when it is one's root view, else its superview.
  Responder* nextResponder() const override;
  // The text the view shows ("" for most views); the test driver finds views by it.
  virtual std::string shownText() const { return {}; }
  // The view's own line of the tree's JSON dump (kind, frame, tag, hidden, alpha, text).
  virtual void describe(nlohmann::ordered_json& out) const;

 protected:
  ~View() override;

 private:
  friend class ViewController;
  void attach(const Ref<View>& view, std::size_t index);
  void detachFromSuperview();
  void notifyWindowChange(Window* from, Window* to, bool after);
  void resizeSubviews(Size oldSize);
  void autoresize(Size oldSuper, Size newSuper);
  void boundsSizeChanged(Size oldSize);

  Point center_;
  Rect bounds_;
  Transform transform_;
  double alpha_ = 1;
  bool hidden_ = false;
  std::optional<Color> background_;
  bool clips_ = false;
  bool opaque_ = true;
  int tag_ = 0;
  int autoresizingMask_ = kAutoresizingNone;
  bool autoresizesSubviews_ = true;
  bool needsLayout_ = false;
  bool interaction_ = true;
  bool multipleTouch_ = false;
  bool exclusiveTouch_ = false;
  View* superview_ = nullptr;
  ViewController* controller_ = nullptr;
  std::vector<Ref<View>> subviews_;
  Ref<Layer> layer_;
  std::vector<Ref<GestureRecognizer>> recognizers_;
};

}  // namespace os::ui

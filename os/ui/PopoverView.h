#pragma once
// A popover: a rounded box in a tint colour holding a content view, with an arrow on one side
// whose tip points at a point of some view. It is shown over that view's window, on a clear layer
// that covers the window: a tap anywhere outside the popover dismisses it (and reaches nothing
// else). The arrow's tip sits at a set distance from the popover's left edge (its top edge for
// arrows on the left or right side), or the popover is centred on the point and kept inside the
// window. Main thread only.
#include <vector>

#include "os/ui/View.h"

namespace os::ui {

// The side the arrow is on, named by where it points: up means the popover opens below the point.
// The values are bits, so a set of permitted directions is their sum.
enum PopoverArrowDirection : int {
  kPopoverArrowUp = 1,
  kPopoverArrowDown = 2,
  kPopoverArrowLeft = 4,
  kPopoverArrowRight = 8,
  kPopoverArrowAny = 15,
};

class PopoverView : public View {
 public:
  static constexpr double kArrowHeight = 10;  // how far the tip stands off the box
  static constexpr double kArrowWidth = 20;   // the arrow's base along the box
  static constexpr double kBorder = 2;        // the tint round the content
  static constexpr double kCornerRadius = 4;
  // How far a centred popover stays from the window's edges.
  static constexpr double kEdgeMargin = 5;
  static constexpr double kFadeDuration = 0.2;

  static Ref<PopoverView> make(const Rect& frame = Rect()) { return os::make<PopoverView>(frame); }
  explicit PopoverView(const Rect& frame = Rect());

  const Color& tintColor() const { return tint_; }
  void setTintColor(const Color& color);
  // One of the four directions (anything else reads as up).
  int arrowDirection() const { return direction_; }
  void setArrowDirection(int direction);
  // The tip's distance from the left edge (top edge for left and right arrows); negative, the
  // default: centred on the point.
  double arrowMargin() const { return margin_; }
  void setArrowMargin(double margin) { margin_ = margin; }
  // What the box holds, at its own size; null takes it out.
  View* contentView() const { return content_.get(); }
  void setContentView(const Ref<View>& view);

  // Shows the popover with its arrow's tip at `point` of `view` and `content` inside (fading in
  // when animated). A popover shown already moves there.
  void showAtPoint(Point point, View* view, const Ref<View>& content, bool animated = true);
  // Takes it off the screen (fading out when animated); nothing when it is not shown.
  void dismiss(bool animated);
  bool isShown() const { return shown_; }
  // The arrow's tip in the popover's own coordinates.
  Point arrowTip() const;
  // The box (without the arrow) in the popover's own coordinates.
  Rect boxRect() const;

  // The popovers shown now, oldest first.
  static std::vector<PopoverView*> shownPopovers();

  // Where a popover goes: its frame in `area`'s coordinates for a box of `box` size with its
  // arrow on the `direction` side pointing at `tip`, and the tip's distance from the frame's left
  // (or top) edge. With a margin of 0 or more the tip is that far along; a negative margin centres
  // the popover on the tip, moved to stay kEdgeMargin inside `area`, and keeps the arrow on the
  // straight part of the edge.
  struct Placement {
    Rect frame;
    double arrowOffset = 0;
  };
  static Placement place(Size box, Point tip, int direction, double margin, const Rect& area);

  void layoutSubviews() override;
  void drawRect(Canvas& canvas, const Rect& rect) override;
  // Touches on the box or its arrow stop here (they are not taps outside).
  void touchesBegan(const Touches&) override {}
  void touchesMoved(const Touches&) override {}
  void touchesEnded(const Touches&) override {}
  void touchesCancelled(const Touches&) override {}
  ViewKind kind() const override { return ViewKind::Popover; }

  // What a tap outside does: dismisses the popover with animation.
  void tappedOutside();
  // The view a popover shown in `view` lies over: its window (or the turned view of the window
  // that holds it), or its topmost ancestor.
  static View* containerFor(View* view);

 protected:
  ~PopoverView() override;
  // After every dismissal, by a tap outside or by dismiss(), when the popover is no longer shown.
  virtual void didDismiss(bool /*byTapOutside*/) {}

 private:
  void takeOff(bool animated);
  Color tint_ = Color::white(1);
  int direction_ = kPopoverArrowUp;
  double margin_ = -1;
  double arrowOffset_ = 0;
  Ref<View> content_;
  Weak<View> backdrop_;
  bool shown_ = false;
};

}  // namespace os::ui

#pragma once
// A popover controller, the tablet's way of showing a controller next to what it belongs to: the
// content controller's view, at the popover content size, in a dark popover whose arrow points at
// a rectangle of some view from one of the permitted sides. A tap outside the popover dismisses it
// and tells the delegate; dismissing it from code does not. Only the pad idiom has popovers: on
// the phone presenting shows nothing, logs why and answers false. Main thread only.
#include "os/ui/PopoverView.h"
#include "os/ui/ViewController.h"
#include "os/ui/WeakPointer.h"

namespace os::ui {

class PopoverController;
class PopoverControllerBox;

class PopoverControllerDelegate {
 public:
  virtual ~PopoverControllerDelegate() = default;
  // The user closed the popover with a tap outside it.
  virtual void popoverControllerDidDismissPopover(PopoverController*) {}
};

class PopoverController : public Object {
 public:
  static constexpr Size kDefaultContentSize{320, 480};

  static Ref<PopoverController> make(const Ref<ViewController>& content) {
    return os::make<PopoverController>(content);
  }
  explicit PopoverController(Ref<ViewController> content);

  ViewController* contentViewController() const { return content_.get(); }
  void setContentViewController(const Ref<ViewController>& content);
  Size popoverContentSize() const { return contentSize_; }
  // A shown popover takes the new size at once.
  void setPopoverContentSize(Size size);
  PopoverControllerDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(PopoverControllerDelegate* delegate) { delegate_ = delegate; }

  // Shows the content controller's view in a popover pointing at `rect` of `view`, its arrow on
  // the first permitted side where the popover fits (up, down, left, right: below, above, right
  // of and left of the rectangle), else the permitted side with the most room, the content cut to
  // it. The content controller hears will and did appear. False (and nothing shown) on the phone
  // idiom, without a view or without a permitted direction.
  bool presentFromRect(const Rect& rect, View* view, int permittedArrowDirections, bool animated);
  bool isPopoverVisible() const;
  // The side the arrow is on (0 before the first presentation).
  int popoverArrowDirection() const { return direction_; }
  // Takes the popover away (fading when animated); the content controller hears will and did
  // disappear, the delegate nothing.
  void dismissPopoverAnimated(bool animated);
  // The popover shown (null when none).
  PopoverView* popoverView() const;

  // Where the popover goes for a box of `box` size (content and border) pointing at `rect`, both
  // in `area`'s coordinates: the side, the arrow's tip and the box cut to the room there.
  struct Choice {
    int direction = 0;
    Point tip;
    Size box;
  };
  static Choice choose(const Rect& rect, Size box, int permitted, const Rect& area);

 protected:
  // A popover still shown when its controller goes is taken away.
  ~PopoverController() override;

 private:
  friend class PopoverControllerBox;
  void boxDismissed(bool byTapOutside);

  Ref<ViewController> content_;
  Size contentSize_ = kDefaultContentSize;
  WeakPointer<PopoverControllerDelegate> delegate_;
  Ref<PopoverView> box_;
  int direction_ = 0;
  Rect rect_;
  Weak<View> view_;
  int permitted_ = 0;
  bool dismissAnimated_ = false;
};

}  // namespace os::ui

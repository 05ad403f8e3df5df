/*
 * Turns a touch sequence into control events and runs the actions registered for them. A touch
 * that begins on an enabled control sets `tracking_`; moves, the end and a cancel are handled only
 * while it is set and otherwise go to `View`. `touchInside_` holds the result of the previous
 * move, so the next one can tell a crossing. The state setters ignore an unchanged value, then
 * call `stateChanged()` and ask for a redraw.
 */
#include "os/ui/Control.h"

#include "os/ui/Touch.h"

namespace os::ui {

void Control::addTarget(const Object* target, Action action, unsigned events) {
  if (!action || events == 0) return;
  // `key` keeps the bare address for `removeTarget` to compare, and `hasTarget` tells a target
  // that has died from one that was null from the start.
  entries_.push_back(Entry{target != nullptr, Weak<Object>(const_cast<Object*>(target)), target, std::move(action), events});
}

void Control::removeTarget(const Object* target, unsigned events) {
  // Bits are cleared first: an entry for 0x41 that loses 0x40 stays for 0x01, and is dropped only
  // once no bit is left.
  for (Entry& e : entries_)
    if (!target || e.key == target) e.events &= ~events;
  std::erase_if(entries_, [](const Entry& e) { return e.events == 0; });
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment a) {
  vertical_ = a;
  setNeedsLayout();
  setNeedsDisplay();
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment a) {
  horizontal_ = a;
  setNeedsLayout();
  setNeedsDisplay();
}

void Control::sendActionsForControlEvents(unsigned events) {
  Ref<View> keep(this);  // an action may remove the control from its superview
  // Lowest bit first, so touch down runs before its repeat; shifting past the top bit gives 0 and
  // ends the loop.
  for (unsigned bit = 1; bit != 0; bit <<= 1) {
    if (!(events & bit)) continue;
    // A copy: an action may add or remove actions.
    std::vector<Entry> entries = entries_;
    for (const Entry& e : entries) {
      if (!(e.events & bit)) continue;
      // Tested just before the call, since an earlier action may have released the target.
      if (e.hasTarget && e.target.expired()) continue;
      e.action(this, bit);
    }
  }
}

unsigned Control::allControlEvents() const {
  unsigned all = 0;
  for (const Entry& e : entries_)
    if (!e.hasTarget || !e.target.expired()) all |= e.events;
  return all;
}

void Control::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Set directly so that subclasses get one `stateChanged()` with both changes in place.
  if (!on) highlighted_ = false;
  stateChanged();
  setNeedsDisplay();
}

void Control::setSelected(bool on) {
  if (selected_ == on) return;
  selected_ = on;
  stateChanged();
  setNeedsDisplay();
}

void Control::setHighlighted(bool on) {
  if (highlighted_ == on) return;
  highlighted_ = on;
  stateChanged();
  setNeedsDisplay();
}

unsigned Control::state() const {
  unsigned s = kControlStateNormal;
  if (highlighted_) s |= kControlStateHighlighted;
  if (!enabled_) s |= kControlStateDisabled;
  if (selected_) s |= kControlStateSelected;
  return s;
}

void Control::touchesBegan(const Touches& touches) {
  if (!enabled_ || touches.empty()) return View::touchesBegan(touches);
  tracking_ = true;
  touchInside_ = true;
  setHighlighted(true);
  sendActionsForControlEvents(touches.front()->tapCount() > 1 ? kControlEventTouchDown | kControlEventTouchDownRepeat
                                                              : kControlEventTouchDown);
}

bool Control::touchIsInside(const Touch& touch) const {
  // As on the phone, a finger that began on the control still counts as inside while it stays
  // within 70 points of its edges.
  constexpr double kSlop = 70;
  // A negative inset grows the rectangle: bounds from 0 to 100 accept x from -70 to 170.
  return bounds().insetBy(-kSlop, -kSlop).contains(touch.locationInView(this));
}

void Control::touchesMoved(const Touches& touches) {
  if (!tracking_ || touches.empty()) return View::touchesMoved(touches);
  bool inside = touchIsInside(*touches.front());
  // Sent once per crossing, ahead of the drag event for the same move.
  if (inside != touchInside_)
    sendActionsForControlEvents(inside ? kControlEventTouchDragEnter : kControlEventTouchDragExit);
  touchInside_ = inside;
  setHighlighted(inside);
  sendActionsForControlEvents(inside ? kControlEventTouchDragInside : kControlEventTouchDragOutside);
}

void Control::touchesEnded(const Touches& touches) {
  if (!tracking_ || touches.empty()) return View::touchesEnded(touches);
  bool inside = touchIsInside(*touches.front());
  // Cleared before the actions run, so one that asks `isTracking()` sees the touch as over.
  tracking_ = false;
  touchInside_ = false;
  setHighlighted(false);
  sendActionsForControlEvents(inside ? kControlEventTouchUpInside : kControlEventTouchUpOutside);
  if (inside) tappedInside();
}

void Control::touchesCancelled(const Touches& touches) {
  if (!tracking_) return View::touchesCancelled(touches);
  tracking_ = false;
  touchInside_ = false;
  setHighlighted(false);
  sendActionsForControlEvents(kControlEventTouchCancel);
}

}  // namespace os::ui

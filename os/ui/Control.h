#pragma once
// A view that turns touches into control events and sends each to the target/action pairs
// registered for it: touch down, up inside or outside, cancel, value and editing changes. It is
// enabled, selected and highlighted; a disabled control takes no touches (they go up the chain).
// Targets are weak: an action whose target is gone is not run. Main thread only.
#include <functional>
#include <vector>

#include "os/ui/View.h"
#include "os/values/Object.h"

namespace os::ui {

enum ControlEvent : unsigned {
  kControlEventTouchDown = 1u << 0,
  kControlEventTouchDownRepeat = 1u << 1,
  kControlEventTouchDragInside = 1u << 2,
  kControlEventTouchDragOutside = 1u << 3,
  kControlEventTouchDragEnter = 1u << 4,
  kControlEventTouchDragExit = 1u << 5,
  kControlEventTouchUpInside = 1u << 6,
  kControlEventTouchUpOutside = 1u << 7,
  kControlEventTouchCancel = 1u << 8,
  kControlEventValueChanged = 1u << 12,
  kControlEventEditingDidBegin = 1u << 16,
  kControlEventEditingChanged = 1u << 17,
  kControlEventEditingDidEnd = 1u << 18,
  kControlEventEditingDidEndOnExit = 1u << 19,
  kControlEventAllEvents = 0xFFFFFFFFu,
};

// States as the phone numbers them; a state is a combination, normal being none.
enum ControlState : unsigned {
  kControlStateNormal = 0,
  kControlStateHighlighted = 1u << 0,
  kControlStateDisabled = 1u << 1,
  kControlStateSelected = 1u << 2,
};

// Where a control's content (a button's title and image, a field's line of text) sits in it, as
// the phone numbers them.
enum class ContentVerticalAlignment { Center = 0, Top = 1, Bottom = 2, Fill = 3 };
enum class ContentHorizontalAlignment { Center = 0, Left = 1, Right = 2, Fill = 3 };

class Control : public View {
 public:
  using Action = std::function<void(Control* sender, unsigned event)>;
  using View::View;

  // `action` runs for each of `events` while `target` lives (a null target: always).
  void addTarget(const Object* target, Action action, unsigned events);
  // Every action of `target` (null: of every target) for `events`.
  void removeTarget(const Object* target, unsigned events);
  // Runs the actions of each event in `events`, in the order they were added.
  void sendActionsForControlEvents(unsigned events);
  // The events with at least one live action.
  unsigned allControlEvents() const;

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool on);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool on);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool on);
  unsigned state() const;
  ContentVerticalAlignment contentVerticalAlignment() const { return vertical_; }
  void setContentVerticalAlignment(ContentVerticalAlignment a);
  ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontal_; }
  void setContentHorizontalAlignment(ContentHorizontalAlignment a);
  bool isTracking() const { return tracking_; }
  bool isTouchInside() const { return touchInside_; }

  void touchesBegan(const Touches& touches) override;
  void touchesMoved(const Touches& touches) override;
  void touchesEnded(const Touches& touches) override;
  void touchesCancelled(const Touches& touches) override;

  ViewKind kind() const override { return ViewKind::Control; }
  bool isKind(ViewKind k) const override { return k == ViewKind::Control || View::isKind(k); }

 protected:
  // A change of state: subclasses show it.
  virtual void stateChanged() { setNeedsLayout(); }
  // A tap ended inside (after its touch-up-inside actions).
  virtual void tappedInside() {}
  // Whether a tracked touch is inside: within 70 points of the bounds.
  bool touchIsInside(const Touch& touch) const;

 private:
  struct Entry {
    bool hasTarget;
    Weak<Object> target;
    const Object* key;
    Action action;
    unsigned events;
  };
  std::vector<Entry> entries_;
  bool enabled_ = true, selected_ = false, highlighted_ = false;
  bool tracking_ = false, touchInside_ = false;
  ContentVerticalAlignment vertical_ = ContentVerticalAlignment::Center;
  ContentHorizontalAlignment horizontal_ = ContentHorizontalAlignment::Center;
};

}  // namespace os::ui

#pragma once
// The base of the interactive controls: a colour layer with a state, the enabled, selected and
// highlighted flags, and a dispatch table from each control event to the target/action pairs to
// call when it is sent. Subclasses turn touches into control events.
#include "extensions/GUI/control/Invocation.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/Retained.h"
#include "tessera/layers/LayerRGBA.h"

namespace tessera {
class Array;
class Touch;
}  // namespace tessera

namespace tessera::extension {

class Control : public tessera::LayerRGBA {
public:
    // The events, one bit each; masks of them are passed to the sending and registration calls.
    enum EventType : int {
        TOUCH_DOWN = 1 << 0,
        DRAG_INSIDE = 1 << 1,
        DRAG_OUTSIDE = 1 << 2,
        DRAG_ENTER = 1 << 3,
        DRAG_EXIT = 1 << 4,
        TOUCH_UP_INSIDE = 1 << 5,
        TOUCH_UP_OUTSIDE = 1 << 6,
        TOUCH_CANCEL = 1 << 7,
        VALUE_CHANGED = 1 << 8,
    };
    // Every loop over events runs over bits 0 to this count - 1; higher bits of a mask are ignored.
    static constexpr int kEventCount = 9;

    // One value at a time; the selected flag is separate and never becomes the state.
    enum State : int { NORMAL = 1, HIGHLIGHTED = 2, DISABLED = 4 };

    Control() = default;
    ~Control() override = default;

    // Null when init fails.
    static Control* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Targeted, at the control's touch priority, swallowing.
    void registerWithTouchDispatcher() override;

    // Also passed to every child that has colour and opacity.
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override { return _isOpacityModifyRGB; }

    // The state becomes NORMAL when enabled, DISABLED when not.
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return _enabled; }
    virtual void setSelected(bool selected);
    virtual bool isSelected() const { return _selected; }
    virtual void setHighlighted(bool highlighted);
    virtual bool isHighlighted() const { return _highlighted; }
    // Subclasses lay themselves out here.
    virtual void needsLayout() {}
    // Invokes the registered pairs of every event of the mask, in increasing bit order.
    virtual void sendActionsForControlEvents(int controlEvents);
    // One invocation per event bit of the mask.
    virtual void addTargetWithActionForControlEvents(tessera::Object* target, SEL_ControlHandler action,
                                                     int controlEvents);
    // A null target and a null action clear the lists of the mask's events.
    virtual void removeTargetWithActionForControlEvents(tessera::Object* target, SEL_ControlHandler action,
                                                        int controlEvents);
    // The touch in the control's node space.
    virtual tessera::Point getTouchLocation(tessera::Touch* touch);
    // The touch in the parent's space against the control's bounding box.
    virtual bool isTouchInside(tessera::Touch* touch);
    virtual State getState() const { return _state; }

    // False as soon as an ancestor is hidden.
    bool hasVisibleParents() const;

    // The same for one event value, used unchanged as the key.
    void addTargetWithActionForControlEvent(tessera::Object* target, SEL_ControlHandler action, int controlEvent);
    void removeTargetWithActionForControlEvent(tessera::Object* target, SEL_ControlHandler action, int controlEvent);
    // The event's list, made empty on first use.
    tessera::Array* dispatchListForControlEvent(int controlEvent);

protected:
    bool _enabled = false;
    bool _selected = false;
    bool _highlighted = false;
    // Event bit -> Array of Invocation; null until init.
    tessera::Retained<tessera::Dictionary> _dispatchTable;
    bool _isOpacityModifyRGB = false;
    State _state = NORMAL;
};

}  // namespace tessera::extension

/*
 * Keeps a control's flags and state and calls the target/action pairs registered for its events.
 * Registration splits a mask into single bits, and each bit has its own list of invocations in
 * _dispatchTable; sending walks the same bits and runs a copy of each list. The flag setters end
 * in the virtual needsLayout, so a subclass can redraw after each change. init calls these setters
 * too, which means that needsLayout can run before a subclass has finished its own set-up.
 */
#include "extensions/GUI/control/Control.h"

#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/director/Director.h"
#include "tessera/input/Touch.h"
#include "tessera/input/TouchDispatcher.h"
#include "tessera/scene/RGBAProtocol.h"

namespace tessera::extension {

Control* Control::create() { return tessera::makeAutoreleased<Control>(); }

bool Control::init() {
    if (!LayerRGBA::init()) return false;
    _state = NORMAL;
    // These are virtual calls and reach the overrides of a subclass, whose own members may not be
    // set up yet.
    setEnabled(true);
    setSelected(false);
    setHighlighted(false);
    setTouchPriority(1);
    _dispatchTable = tessera::adoptRetained(new tessera::Dictionary());
    return true;
}

void Control::onEnter() { LayerRGBA::onEnter(); }

void Control::onExit() { LayerRGBA::onExit(); }

void Control::registerWithTouchDispatcher() {
    tessera::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

void Control::setOpacityModifyRGB(bool value) {
    _isOpacityModifyRGB = value;
    // The flag is stored even without children; children added later do not receive it from here.
    tessera::Array* children = getChildren();
    if (!children) return;
    for (unsigned int i = 0; i < children->count(); ++i) {
        if (auto* rgba = dynamic_cast<tessera::RGBAProtocol*>(children->getObjectAtIndex(i)))
            rgba->setOpacityModifyRGB(value);
    }
}

void Control::setEnabled(bool enabled) {
    _enabled = enabled;
    // The state is set before needsLayout because the layout of a subclass reads it.
    _state = enabled ? NORMAL : DISABLED;
    needsLayout();
}

void Control::setSelected(bool selected) {
    _selected = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
    needsLayout();
}

// Starts at the parent, so the control's own visibility is not part of the answer. A control
// without a parent gets true.
bool Control::hasVisibleParents() const {
    for (const tessera::Node* node = getParent(); node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

tessera::Point Control::getTouchLocation(tessera::Touch* touch) { return convertToNodeSpace(touch->getLocation()); }

bool Control::isTouchInside(tessera::Touch* touch) {
    tessera::Point location = touch->getLocation();
    // The bounding box is in the parent's coordinates, so the touch has to be converted to the
    // same space. Without a parent the location is compared as it is.
    if (tessera::Node* parent = getParent()) location = parent->convertToNodeSpace(location);
    return getBoundingBox().containsPoint(location);
}

// The key is the bit value, not its index: TOUCH_UP_INSIDE is stored under 32, not 5. Asking for
// an event with no pairs also stores an empty list for it.
tessera::Array* Control::dispatchListForControlEvent(int controlEvent) {
    // Before init the table does not exist yet; a control used that early gets one then.
    if (!_dispatchTable) _dispatchTable = tessera::adoptRetained(new tessera::Dictionary());
    auto* list = static_cast<tessera::Array*>(_dispatchTable->objectForKey(static_cast<intptr_t>(controlEvent)));
    if (!list) {
        list = tessera::Array::createWithCapacity(1);
        _dispatchTable->setObject(list, static_cast<intptr_t>(controlEvent));
    }
    return list;
}

void Control::sendActionsForControlEvents(int controlEvents) {
    for (int i = 0; i < kEventCount; ++i) {
        if (!(controlEvents & (1 << i))) continue;
        // The list is held while it runs: an action may unregister pairs of this very event.
        tessera::Array* current = dispatchListForControlEvent(1 << i);
        if (current->count() == 0) continue;
        // Actions work on the table's list while this copy is being walked. A pair removed by an
        // earlier action is therefore still invoked in this round, and one added for the same
        // event waits for the next. Later bits are looked up only when reached, so changes to
        // their lists count at once.
        tessera::Retained<tessera::Array> list(tessera::Array::createWithCapacity(current->count()));
        list->addObjectsFromArray(current);
        for (unsigned int k = 0; k < list->count(); ++k)
            static_cast<Invocation*>(list->getObjectAtIndex(k))->invoke(this);
    }
}

void Control::addTargetWithActionForControlEvents(tessera::Object* target, SEL_ControlHandler action,
                                                  int controlEvents) {
    for (int i = 0; i < kEventCount; ++i) {
        if (controlEvents & (1 << i)) addTargetWithActionForControlEvent(target, action, 1 << i);
    }
}

// Pairs are appended without a search for duplicates: registering the same pair twice makes it run
// twice, in order of registration.
void Control::addTargetWithActionForControlEvent(tessera::Object* target, SEL_ControlHandler action, int controlEvent) {
    dispatchListForControlEvent(controlEvent)->addObject(Invocation::create(target, action, controlEvent));
}

void Control::removeTargetWithActionForControlEvents(tessera::Object* target, SEL_ControlHandler action,
                                                     int controlEvents) {
    for (int i = 0; i < kEventCount; ++i) {
        if (controlEvents & (1 << i)) removeTargetWithActionForControlEvent(target, action, 1 << i);
    }
}

// A null target or a null action matches anything. A target with a null action removes all of that
// target's pairs for the event; both null empties the list.
void Control::removeTargetWithActionForControlEvent(tessera::Object* target, SEL_ControlHandler action,
                                                    int controlEvent) {
    tessera::Array* list = dispatchListForControlEvent(controlEvent);
    if (!target && !action) {
        list->removeAllObjects();
        return;
    }
    // Walking backwards keeps the indices of the entries still to test, so neighbours both go.
    for (unsigned int i = list->count(); i-- > 0;) {
        auto* invocation = static_cast<Invocation*>(list->getObjectAtIndex(i));
        bool matches = true;
        if (target && invocation->getTarget() != target) matches = false;
        if (action && invocation->getAction() != action) matches = false;
        if (matches) list->removeObjectAtIndex(i, true);
    }
}

}  // namespace tessera::extension

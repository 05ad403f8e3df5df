/*
 * Delivers sets of touches to two handler arrays, each kept in ascending priority: targeted
 * handlers first, one touch at a time, then standard handlers with the touches that are left. A
 * targeted handler that claims a touch when it begins gets its later phases and may swallow it,
 * hiding it from the handlers after it. While touches runs, _locked is set and registration
 * changes are queued, to be applied after the last callback. init creates the arrays, so it must
 * come before registration and dispatch.
 */
#include "tessera/input/TouchDispatcher.h"

#include <algorithm>

#include "tessera/base/Array.h"
#include "tessera/base/Set.h"
#include "tessera/input/Touch.h"
#include "tessera/input/TouchDelegate.h"
#include "tessera/input/TouchHandler.h"

namespace tessera {

namespace {
TouchHandler* handlerAt(Array* array, unsigned int i) { return static_cast<TouchHandler*>(array->getObjectAtIndex(i)); }

TouchHandler* findHandler(Array* array, TouchDelegate* delegate) {
    for (unsigned int i = 0; i < array->count(); ++i)
        if (handlerAt(array, i)->getDelegate() == delegate) return handlerAt(array, i);
    return nullptr;
}
}  // namespace

bool TouchDispatcher::init() {
    _dispatchEvents = true;
    _targetedHandlers = adoptRetained(new Array());
    _targetedHandlers->initWithCapacity(8);
    _standardHandlers = adoptRetained(new Array());
    _standardHandlers->initWithCapacity(4);
    _handlersToAdd = adoptRetained(new Array());
    _handlersToAdd->initWithCapacity(8);
    _handlersToRemove.reserve(8);
    _toRemove = false;
    _toAdd = false;
    _toQuit = false;
    _locked = false;
    return true;
}

TouchDispatcher::~TouchDispatcher() = default;

// ---- registration ----

void TouchDispatcher::forceAddHandler(TouchHandler* handler, Array* array) {
    // Because the array is sorted, the number of lower priorities is the insertion index: adding 0
    // to -1, 0, 0, 5 inserts at index 1, before both zeros.
    unsigned int lower = 0;
    for (unsigned int i = 0; i < array->count(); ++i) {
        TouchHandler* h = handlerAt(array, i);
        if (h->getDelegate() == handler->getDelegate()) return;  // at most once per array
        if (h->getPriority() < handler->getPriority()) ++lower;
    }
    // After every lower priority, before the equal ones: the latest of equals is asked first.
    array->insertObject(handler, lower);
}

void TouchDispatcher::addHandler(TouchHandler* handler) {
    // The handler's run-time type picks the array, so one delegate may be registered once in each.
    Array* array = dynamic_cast<TargetedTouchHandler*>(handler) ? _targetedHandlers : _standardHandlers;
    if (!_locked) {
        forceAddHandler(handler, array);
        return;
    }
    auto queued = std::find(_handlersToRemove.begin(), _handlersToRemove.end(), handler->getDelegate());
    if (queued != _handlersToRemove.end()) {
        // Removed and added again within one dispatch: it simply stays registered.
        _handlersToRemove.erase(queued);
        return;
    }
    _handlersToAdd->addObject(handler);
    _toAdd = true;
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    if (!delegate) return;
    addHandler(StandardTouchHandler::create(delegate, priority));
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) return;
    addHandler(TargetedTouchHandler::create(delegate, priority, swallowsTouches));
}

void TouchDispatcher::forceRemoveDelegate(TouchDelegate* delegate) {
    // Both arrays are searched, as a delegate may be in either or both; where it is absent nothing
    // happens.
    if (TouchHandler* h = findHandler(_standardHandlers, delegate)) _standardHandlers->removeObject(h);
    if (TouchHandler* h = findHandler(_targetedHandlers, delegate)) _targetedHandlers->removeObject(h);
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    if (!_locked) {
        forceRemoveDelegate(delegate);
        return;
    }
    // During a dispatch, an addition still waiting is simply cancelled. Otherwise the removal
    // waits for the end, and until then the delegate can still be called.
    if (TouchHandler* pending = findHandler(_handlersToAdd, delegate)) {
        _handlersToAdd->removeObject(pending);
        return;
    }
    _handlersToRemove.push_back(delegate);
    _toRemove = true;
}

void TouchDispatcher::removeAllHandlers() {
    if (!_locked) {
        _targetedHandlers->removeAllObjects();
        _standardHandlers->removeAllObjects();
    } else {
        _toQuit = true;
    }
}

TouchHandler* TouchDispatcher::handlerForDelegate(TouchDelegate* delegate) const {
    // The targeted array comes first, so a delegate in both yields its targeted handler.
    if (TouchHandler* h = findHandler(_targetedHandlers, delegate)) return h;
    return findHandler(_standardHandlers, delegate);
}

void TouchDispatcher::rearrangeHandlers(Array* array) {
    // Sorts the array's own storage in place. Pointers only change places, so no reference count
    // is touched, and the stable sort keeps equal priorities in their order.
    Object** items = array->data->items;
    std::stable_sort(items, items + array->count(), [](Object* a, Object* b) {
        return static_cast<TouchHandler*>(a)->getPriority() < static_cast<TouchHandler*>(b)->getPriority();
    });
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    TouchHandler* handler = handlerForDelegate(delegate);
    if (!handler || handler->getPriority() == priority) return;
    handler->setPriority(priority);
    // Which array holds the handler is not known here, so both are sorted; the one without it
    // keeps its order.
    rearrangeHandlers(_targetedHandlers);
    rearrangeHandlers(_standardHandlers);
}

// ---- dispatch ----

void TouchDispatcher::touches(Set* touchSet, void* event, TouchPhase phase) {
    // From here on, callbacks that add or remove delegates only fill the queues, which keeps the
    // index loops below valid.
    _locked = true;

    unsigned int targetedCount = _targetedHandlers->count();
    unsigned int standardCount = _standardHandlers->count();
    // Swallowed touches are taken out of a copy, because the loop below is iterating over touchSet
    // itself. With only one kind of handler no copy is needed: either nothing swallows, or no
    // standard handler would see the result.
    bool needsMutableSet = targetedCount > 0 && standardCount > 0;
    Retained<Set> copy = needsMutableSet ? adoptRetained(touchSet->mutableCopy()) : Retained<Set>();
    Set* mutableTouches = copy ? copy.get() : touchSet;

    if (targetedCount > 0) {
        for (Object* member : *touchSet) {
            auto* touch = static_cast<Touch*>(member);
            for (unsigned int i = 0; i < _targetedHandlers->count(); ++i) {
                auto* handler = static_cast<TargetedTouchHandler*>(handlerAt(_targetedHandlers, i));
                TouchDelegate* delegate = handler->getDelegate();
                bool claimed = false;
                if (phase == kTouchBegan) {
                    claimed = delegate->ccTouchBegan(touch, event);
                    // The claim is remembered per handler; later phases of this touch go only to
                    // handlers that hold it here.
                    if (claimed) handler->getClaimedTouches()->addObject(touch);
                } else if (handler->getClaimedTouches()->containsObject(touch)) {
                    // Counts as claimed in later phases too, so a swallowed touch stays hidden
                    // from standard handlers until it ends.
                    claimed = true;
                    switch (phase) {
                        case kTouchBegan:
                            break;
                        case kTouchMoved:
                            delegate->ccTouchMoved(touch, event);
                            break;
                        case kTouchEnded:
                            delegate->ccTouchEnded(touch, event);
                            // The claim ends with the touch. Left in the set, it would still match
                            // if the same Touch object came again.
                            handler->getClaimedTouches()->removeObject(touch);
                            break;
                        case kTouchCancelled:
                            delegate->ccTouchCancelled(touch, event);
                            handler->getClaimedTouches()->removeObject(touch);
                            break;
                    }
                }
                // Swallowing also ends the search among targeted handlers; without it, the next
                // ones may claim the same touch. If touch A of A and B is swallowed, standard
                // handlers receive only B.
                if (claimed && handler->isSwallowsTouches()) {
                    if (needsMutableSet) mutableTouches->removeObject(touch);
                    break;
                }
            }
        }
    }

    // When every touch was swallowed, standard handlers are not called at all.
    if (standardCount > 0 && mutableTouches->count() > 0) {
        for (unsigned int i = 0; i < _standardHandlers->count(); ++i) {
            TouchDelegate* delegate = handlerAt(_standardHandlers, i)->getDelegate();
            switch (phase) {
                case kTouchBegan:
                    delegate->ccTouchesBegan(mutableTouches, event);
                    break;
                case kTouchMoved:
                    delegate->ccTouchesMoved(mutableTouches, event);
                    break;
                case kTouchEnded:
                    delegate->ccTouchesEnded(mutableTouches, event);
                    break;
                case kTouchCancelled:
                    delegate->ccTouchesCancelled(mutableTouches, event);
                    break;
            }
        }
    }

    _locked = false;

    // Removals come first, then additions, and a pending removeAllHandlers last, so it also clears
    // handlers added during this dispatch.
    if (_toRemove) {
        _toRemove = false;
        std::vector<TouchDelegate*> removals;
        // Swapped out first, so the loop walks a local list and the member queue is already empty.
        removals.swap(_handlersToRemove);
        for (TouchDelegate* delegate : removals) forceRemoveDelegate(delegate);
    }
    if (_toAdd) {
        _toAdd = false;
        for (unsigned int i = 0; i < _handlersToAdd->count(); ++i) {
            TouchHandler* handler = handlerAt(_handlersToAdd, i);
            // Goes through the same duplicate check and priority placement as a direct
            // registration.
            forceAddHandler(handler,
                            dynamic_cast<TargetedTouchHandler*>(handler) ? _targetedHandlers : _standardHandlers);
        }
        _handlersToAdd->removeAllObjects();
    }
    if (_toQuit) {
        _toQuit = false;
        _targetedHandlers->removeAllObjects();
        _standardHandlers->removeAllObjects();
    }
}

void TouchDispatcher::touchesBegan(Set* touchSet, void* event) {
    // While dispatching is off, touches are dropped rather than kept for later; the same holds for
    // the other three phases.
    if (_dispatchEvents) touches(touchSet, event, kTouchBegan);
}

void TouchDispatcher::touchesMoved(Set* touchSet, void* event) {
    if (_dispatchEvents) touches(touchSet, event, kTouchMoved);
}

void TouchDispatcher::touchesEnded(Set* touchSet, void* event) {
    if (_dispatchEvents) touches(touchSet, event, kTouchEnded);
}

void TouchDispatcher::touchesCancelled(Set* touchSet, void* event) {
    if (_dispatchEvents) touches(touchSet, event, kTouchCancelled);
}

}  // namespace tessera

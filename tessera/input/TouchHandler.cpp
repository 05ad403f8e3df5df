/*
 * Builds the records that pair a touch delegate with its priority. Both factories make an
 * autoreleased handler and fill it through the shared initializer; the targeted one then adds its
 * swallow flag and an empty set for claimed touches.
 */
#include "tessera/input/TouchHandler.h"

#include "tessera/base/Set.h"
#include "tessera/input/TouchDelegate.h"
#include "tessera/base/Create.h"

namespace tessera {

namespace {
Object* asObject(TouchDelegate* delegate) { return dynamic_cast<Object*>(delegate); }
}  // namespace

TouchHandler::~TouchHandler() = default;

bool TouchHandler::initWithDelegate(TouchDelegate* delegate, int priority) {
    _delegate = delegate;
    // A delegate that is not an Object casts to null here, so the handler then holds it only by
    // raw pointer.
    _delegateObject = asObject(delegate);
    _priority = priority;
    _enabledSelectors = 0;
    return true;
}

StandardTouchHandler* StandardTouchHandler::create(TouchDelegate* delegate, int priority) {
    auto* handler = newAutoreleased<StandardTouchHandler>();
    handler->initWithDelegate(delegate, priority);
    return handler;
}

TargetedTouchHandler::~TargetedTouchHandler() = default;

TargetedTouchHandler* TargetedTouchHandler::create(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    auto* handler = newAutoreleased<TargetedTouchHandler>();
    handler->initWithDelegate(delegate, priority);
    handler->_swallowsTouches = swallowsTouches;
    handler->_claimedTouches = adoptRetained(new Set());
    return handler;
}

}  // namespace tessera

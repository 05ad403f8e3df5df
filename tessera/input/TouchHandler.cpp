#include "tessera/input/TouchHandler.h"

#include "tessera/base/Set.h"
#include "tessera/input/TouchDelegate.h"

namespace tessera {

namespace {
Object* asObject(TouchDelegate* delegate) { return dynamic_cast<Object*>(delegate); }
}  // namespace

TouchHandler::~TouchHandler() {
    if (Object* object = asObject(_delegate)) object->release();
}

bool TouchHandler::initWithDelegate(TouchDelegate* delegate, int priority) {
    _delegate = delegate;
    if (Object* object = asObject(delegate)) object->retain();
    _priority = priority;
    _enabledSelectors = 0;
    return true;
}

StandardTouchHandler* StandardTouchHandler::create(TouchDelegate* delegate, int priority) {
    auto* handler = new StandardTouchHandler();
    handler->initWithDelegate(delegate, priority);
    handler->autorelease();
    return handler;
}

TargetedTouchHandler::~TargetedTouchHandler() {
    if (_claimedTouches) _claimedTouches->release();
}

TargetedTouchHandler* TargetedTouchHandler::create(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    auto* handler = new TargetedTouchHandler();
    handler->initWithDelegate(delegate, priority);
    handler->_swallowsTouches = swallowsTouches;
    handler->_claimedTouches = new Set();
    handler->autorelease();
    return handler;
}

}  // namespace tessera

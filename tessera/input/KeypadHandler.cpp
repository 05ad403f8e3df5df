#include "tessera/input/KeypadHandler.h"

#include "tessera/input/KeypadDelegate.h"

namespace tessera {

KeypadHandler::~KeypadHandler() {
    if (Object* object = dynamic_cast<Object*>(_delegate)) object->release();
}

KeypadHandler* KeypadHandler::create(KeypadDelegate* delegate) {
    auto* handler = new KeypadHandler();
    if (!handler->initWithDelegate(delegate)) {
        delete handler;
        return nullptr;
    }
    handler->autorelease();
    return handler;
}

bool KeypadHandler::initWithDelegate(KeypadDelegate* delegate) {
    _delegate = delegate;
    if (Object* object = dynamic_cast<Object*>(delegate)) object->retain();
    return true;
}

}  // namespace tessera

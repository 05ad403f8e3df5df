/*
 * Takes a snapshot of the target's camera at each start, so that derived actions can work from the
 * values it had then.
 */
#include "tessera/actions/ActionCamera.h"

#include "tessera/actions/ReverseTime.h"
#include "tessera/base/Create.h"
#include "tessera/config/Camera.h"
#include "tessera/scene/Node.h"

namespace tessera {

void ActionCamera::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Without a target the values recorded earlier stay as they were.
    if (!target) return;
    Camera* camera = target->getCamera();
    camera->getCenterXYZ(&_centerXOrig, &_centerYOrig, &_centerZOrig);
    camera->getEyeXYZ(&_eyeXOrig, &_eyeYOrig, &_eyeZOrig);
    camera->getUpXYZ(&_upXOrig, &_upYOrig, &_upZOrig);
}

ActionCamera* ActionCamera::clone() { return newAutoreleased<ActionCamera>(); }

ActionInterval* ActionCamera::reverse() { return ReverseTime::create(clone()); }

}  // namespace tessera

/*
 * Sets the target's position to a stored point on update, skipping a null target.
 */
#include "tessera/actions/Place.h"

#include "tessera/scene/Node.h"
#include "tessera/base/Create.h"

namespace tessera {

Place* Place::create(const Point& position) {
    return makeAutoreleased<Place>(&Place::initWithPosition, position);
}

bool Place::initWithPosition(const Point& position) {
    _position = position;
    return true;
}

void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

// The position before the placement is not recorded, so reversing cannot bring the node back
// there.
Place* Place::reverse() { return clone(); }

Place* Place::clone() { return create(_position); }

}  // namespace tessera

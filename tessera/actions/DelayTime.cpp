/*
 * Fills time without touching the target: update is empty, and a reversed delay is simply another
 * of equal duration.
 */
#include "tessera/actions/DelayTime.h"
#include "tessera/base/Create.h"

namespace tessera {

DelayTime* DelayTime::create(float duration) {
    return makeAutoreleased<DelayTime>(&DelayTime::initWithDuration, duration);
}

void DelayTime::update(float) {}

DelayTime* DelayTime::clone() { return create(_duration); }

DelayTime* DelayTime::reverse() { return create(_duration); }

}  // namespace tessera

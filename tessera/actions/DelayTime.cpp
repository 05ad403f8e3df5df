#include "tessera/actions/DelayTime.h"

namespace tessera {

DelayTime* DelayTime::create(float duration) {
    auto* delay = new DelayTime();
    delay->initWithDuration(duration);
    delay->autorelease();
    return delay;
}

void DelayTime::update(float) {}

DelayTime* DelayTime::clone() { return create(_duration); }

DelayTime* DelayTime::reverse() { return create(_duration); }

}  // namespace tessera

/*
 * Runs two actions side by side by giving both the same 0..1 time. That works only if both last
 * equally long, so initWithTwoActions pads the shorter one with a delay. Starting, updating and
 * stopping go to both parts, the first one before the second.
 */
#include "tessera/actions/Spawn.h"

#include <algorithm>
#include <cstdarg>

#include "tessera/actions/DelayTime.h"
#include "tessera/actions/ActionChain.h"
#include "tessera/actions/ExtraAction.h"
#include "tessera/actions/Sequence.h"
#include "tessera/base/Array.h"
#include "tessera/base/Create.h"

namespace tessera {

Spawn::~Spawn() = default;

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return makeAutoreleased<Spawn>(&Spawn::initWithTwoActions, one, two);
}

Spawn* Spawn::create(FiniteTimeAction* first, ...) {
    va_list args;
    va_start(args, first);
    Spawn* result = chainActions<Spawn>(first, args);
    va_end(args);
    return result;
}

Spawn* Spawn::create(Array* actions) { return chainActions<Spawn>(actions); }

bool Spawn::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!one || !two) return false;
    float d1 = one->getDuration();
    float d2 = two->getDuration();
    initWithDuration(std::max(d1, d2));
    // With 3 and 1 seconds, the second becomes a sequence of itself and a 2 second delay.
    // Unpadded, it would be stretched over all 3 seconds.
    if (d1 > d2) {
        two = Sequence::createWithTwoActions(two, DelayTime::create(d1 - d2));
    } else if (d1 < d2) {
        one = Sequence::createWithTwoActions(one, DelayTime::create(d2 - d1));
    }
    _one = one;
    _two = two;
    return true;
}

Spawn* Spawn::clone() {
    if (!_one || !_two) {
        return newAutoreleased<Spawn>();
    }
    // The stored parts already include any padding, so the clones go in at their full length.
    return createWithTwoActions(_one->clone(), _two->clone());
}

Spawn* Spawn::reverse() {
    if (!_one || !_two) return nullptr;
    // A padded part is a Sequence, whose reverse puts the delay's reverse in front, so the short
    // action then plays at the end.
    FiniteTimeAction* one = _one->reverse();
    FiniteTimeAction* two = _two->reverse();
    if (!one || !two) return nullptr;
    return createWithTwoActions(one, two);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_one) _one->startWithTarget(target);
    if (_two) _two->startWithTarget(target);
}

void Spawn::stop() {
    if (_one) _one->stop();
    if (_two) _two->stop();
    Action::stop();
}

void Spawn::update(float t) {
    // t is passed on unscaled, which relies on the equal lengths set up at init.
    if (_one) _one->update(t);
    if (_two) _two->update(t);
}

}  // namespace tessera

/*
 * Maps one 0..1 time onto two parts that meet at _split, the first part's share of the whole
 * duration. _last remembers which part was started last: -1 for none, then 0 or 1. update uses it
 * to finish and stop one part before it starts the other, and stop uses it to reach only the part
 * that is running.
 */
#include "tessera/actions/Sequence.h"

#include <cstdarg>

#include "tessera/actions/ActionChain.h"
#include "tessera/actions/ExtraAction.h"
#include "tessera/base/Array.h"
#include "tessera/base/Create.h"

namespace tessera {

Sequence::~Sequence() = default;

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return makeAutoreleased<Sequence>(&Sequence::initWithTwoActions, one, two);
}

Sequence* Sequence::create(FiniteTimeAction* first, ...) {
    va_list args;
    va_start(args, first);
    Sequence* result = chainActions<Sequence>(first, args);
    va_end(args);
    return result;
}

Sequence* Sequence::create(Array* actions) { return chainActions<Sequence>(actions); }

bool Sequence::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!one || !two) return false;
    initWithDuration(one->getDuration() + two->getDuration());
    _actions[0] = one;
    _actions[1] = two;
    return true;
}

Sequence* Sequence::clone() {
    if (!_actions[0] || !_actions[1]) {
        return newAutoreleased<Sequence>();
    }
    return createWithTwoActions(_actions[0]->clone(), _actions[1]->clone());
}

Sequence* Sequence::reverse() {
    if (!_actions[0] || !_actions[1]) return nullptr;
    // The parts swap places as well as being reversed: (a, b) becomes b's reverse, then a's
    // reverse.
    FiniteTimeAction* second = _actions[1]->reverse();
    FiniteTimeAction* first = _actions[0]->reverse();
    if (!second || !first) return nullptr;
    return createWithTwoActions(second, first);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Parts of 1 and 3 seconds split at 0.25. With a zero total the split is 0, so any t from 0 up
    // belongs to the second part.
    _split = _actions[0] && _duration != 0.0f ? _actions[0]->getDuration() / _duration : 0.0f;
    _last = -1;
}

void Sequence::stop() {
    if (_last != -1 && _actions[_last]) _actions[_last]->stop();
    Action::stop();
}

void Sequence::update(float t) {
    if (!_actions[0] || !_actions[1]) return;
    int found;
    float partTime;
    if (t < _split) {
        found = 0;
        partTime = _split != 0.0f ? t / _split : 1.0f;
        if (_last == 1) {
            // Time went back into the first part (a reversed or overshooting clock).
            _actions[1]->update(0.0f);
            _actions[1]->stop();
        }
    } else {
        found = 1;
        // With a split of 0.25, t = 0.625 puts the second part at 0.375 / 0.75 = 0.5. A split of 1
        // leaves the second part no length, and the check avoids dividing by zero.
        partTime = _split == 1.0f ? 1.0f : (t - _split) / (1.0f - _split);
        // Happens when the first update already lies at or past the split, for example after a
        // long frame or with a first part of no length.
        if (_last == -1) {
            // The first part was skipped over: give it its end state first.
            _actions[0]->startWithTarget(_target);
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        } else if (_last == 0) {
            // The last tick may have fallen short of the split, so the first part is brought to
            // its exact end before it is stopped.
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        }
    }
    // A part that reports itself done is not updated again.
    if (found == _last && _actions[found]->isDone()) return;
    if (found != _last) _actions[found]->startWithTarget(_target);
    _actions[found]->update(partTime);
    _last = found;
}

}  // namespace tessera

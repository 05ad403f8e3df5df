/*
 * Splits the 0..1 time of the whole run into equal shares, one per repetition, and feeds the inner
 * action its own 0..1 time. _total counts finished repetitions and _nextDt is the point in the
 * whole run where the current one ends. startWithTarget resets both, so it must run before update.
 */
#include "tessera/actions/Repeat.h"

#include <cmath>

#include "tessera/actions/ActionInstant.h"
#include "tessera/base/Create.h"

namespace tessera {

Repeat::~Repeat() = default;

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return makeAutoreleased<Repeat>(&Repeat::initWithAction, action, times);
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    initWithDuration(action->getDuration() * static_cast<float>(times));
    _times = times;
    setInnerAction(action);
    _actionInstant = dynamic_cast<ActionInstant*>(action) != nullptr;
    _total = 0;
    return true;
}

void Repeat::setInnerAction(FiniteTimeAction* action) {
    _innerAction = action;
}

Repeat* Repeat::clone() {
    if (!_innerAction) {
        return newAutoreleased<Repeat>();
    }
    // The inner action is cloned too, so the two repeats do not share its running state.
    return create(_innerAction->clone(), _times);
}

Repeat* Repeat::reverse() {
    if (!_innerAction) return nullptr;
    // An inner action that cannot be reversed gives null here, which initWithAction turns down.
    return create(_innerAction->reverse(), _times);
}

// Decided by the count, not by elapsed time, so zero repetitions are done at once.
bool Repeat::isDone() { return _total == _times; }

void Repeat::startWithTarget(Node* target) {
    _total = 0;
    _nextDt = _innerAction && _duration != 0.0f ? _innerAction->getDuration() / _duration : 0.0f;
    ActionInterval::startWithTarget(target);
    if (_innerAction) _innerAction->startWithTarget(target);
}

void Repeat::stop() {
    if (_innerAction) _innerAction->stop();
    Action::stop();
}

void Repeat::update(float t) {
    if (!_innerAction) return;
    if (!(t >= _nextDt)) {  // also when either is not a number
        // Still inside the current repetition: with 4 repetitions, t = 0.6 gives 2.4, so the inner
        // action is at 0.4.
        _innerAction->update(std::fmod(t * static_cast<float>(_times), 1.0f));
        return;
    }
    const float share = _innerAction->getDuration() / _duration;
    // One large step may cross several ends. With 4 repetitions, going from 0.2 to 0.8 passes
    // 0.25, 0.5 and 0.75; each is brought to its end state, stopped and started afresh.
    while (t > _nextDt && _total < _times) {
        _innerAction->update(1.0f);
        _total++;
        _innerAction->stop();
        _innerAction->startWithTarget(_target);
        _nextDt += share;
    }
    // The loop compares strictly, so t = 1 landing exactly on the last end leaves that repetition
    // uncounted; it is counted here.
    if (t >= 1.0f && _total < _times) _total++;
    // An instant action only ever runs in the loop above.
    if (_actionInstant) return;
    if (_total == _times) {
        _innerAction->update(1.0f);
        _innerAction->stop();
    } else {
        // _nextDt - share is where this repetition began: at t = 0.8 with a share of 0.25 that is
        // 0.75, which gives 0.05 / 0.25 = 0.2.
        _innerAction->update((t - (_nextDt - share)) / share);
    }
}

}  // namespace tessera

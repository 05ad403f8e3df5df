/*
 * Interpolates a number between two ends and passes each value with its key to the target's
 * delegate. The span is taken in startWithTarget, so update relies on a start having come first.
 */
#include "tessera/actions/ActionTween.h"

#include "tessera/base/Create.h"
#include "tessera/scene/Node.h"

namespace tessera {

ActionTween* ActionTween::create(float duration, const char* key, float from, float to) {
    return makeAutoreleased<ActionTween>(&ActionTween::initWithDuration, duration, key, from, to);
}

bool ActionTween::initWithDuration(float duration, const char* key, float from, float to) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _key = key ? key : "";
    _from = from;
    _to = to;
    return true;
}

void ActionTween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _delta = _to - _from;
}

void ActionTween::update(float time) {
    // The value is counted back from `_to`, so time 1 yields `_to` itself without rounding: from
    // 10 to 20 at 0.25 it is 20 - 10 * 0.75 = 12.5.
    if (auto* delegate = dynamic_cast<ActionTweenDelegate*>(_target.get()))
        delegate->applyTweenValue(_to - _delta * (1.0f - time), _key.c_str());
}

ActionTween* ActionTween::clone() { return create(_duration, _key.c_str(), _from, _to); }

ActionTween* ActionTween::reverse() { return create(_duration, _key.c_str(), _to, _from); }

}  // namespace tessera

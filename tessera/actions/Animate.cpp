/*
 * Shows the frames of an animation on a sprite according to the action's progress. Initialisation
 * turns the frame delays into split times, fractions of one loop, and starting resets the frame
 * and loop counters. Each update folds the overall progress into the current loop and shows the
 * frames whose split time has been reached, and stop puts the original frame back if one was kept.
 */
#include "tessera/actions/Animate.h"

#include <cmath>

#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/sprites/Animation.h"
#include "tessera/sprites/AnimationFrame.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/sprites/SpriteFrame.h"

namespace tessera {

Animate::Animate() = default;

Animate::~Animate() = default;

Animate* Animate::create(Animation* animation) {
    return makeAutoreleased<Animate>(&Animate::initWithAnimation, animation);
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) return false;
    const float loopLength = animation->getDuration();
    // The action lasts for all loops together, while the split times below cover a single loop.
    if (!ActionInterval::initWithDuration(loopLength * static_cast<float>(animation->getLoops()))) return false;
    _nextFrame = 0;
    _animation = animation;
    _origFrame = nullptr;
    _executedLoops = 0;

    // Each frame's split time: the share of one loop that passes before it is shown.
    Array* frames = animation->getFrames();
    const unsigned int count = frames ? frames->count() : 0;
    _splitTimes.clear();
    _splitTimes.reserve(count);
    // The seconds one delay unit lasts. For a loop of 2 seconds with 4 units it is 0.5, and frames
    // with delays 1, 2 and 1 get the split times 0, 0.25 and 0.75.
    const float unit = loopLength / animation->getTotalDelayUnits();
    float accumulated = 0.0f;
    for (unsigned int i = 0; i < count; ++i) {
        auto* frame = dynamic_cast<AnimationFrame*>(frames->getObjectAtIndex(i));
        // An entry of another type ends the table, and update shows no frame beyond the table's
        // end.
        if (!frame) break;
        _splitTimes.push_back((accumulated * unit) / loopLength);
        accumulated += frame->getDelayUnits();
    }
    return true;
}

void Animate::setAnimation(Animation* animation) { _animation = animation; }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _origFrame = nullptr;
    auto* sprite = dynamic_cast<Sprite*>(target);
    // Read before the first update replaces it, and again at every start, so a rerun restores what
    // the sprite showed just before that run.
    if (sprite && _animation && _animation->getRestoreOriginalFrame()) _origFrame = sprite->getDisplayFrame();
    _nextFrame = 0;
    _executedLoops = 0;
}

void Animate::update(float time) {
    auto* sprite = dynamic_cast<Sprite*>(_target.get());
    if (!_animation || !sprite) return;
    // At 1 the folding is skipped, since fmod would turn the end into 0 and the last frames would
    // not be shown. Before that, with 3 loops, 0.5 becomes 1.5: loop number 1, at 0.5 of its
    // length.
    if (time < 1.0f) {
        const float loops = static_cast<float>(_animation->getLoops());
        time *= loops;
        // One new loop per update at the most, even when several were passed.
        const unsigned int loopNumber = time > 0.0f ? static_cast<unsigned int>(time) : 0u;
        if (loopNumber > _executedLoops) {
            _nextFrame = 0;
            ++_executedLoops;
        }
        time = std::fmod(time, 1.0f);
    }

    Array* frames = _animation->getFrames();
    const unsigned int count = frames ? frames->count() : 0;
    // One update may pass several frames, and the last one set stays on the sprite. Both limits
    // matter because setAnimation can bring in an animation with a different number of frames than
    // there are split times.
    for (unsigned int i = _nextFrame; i < count && i < _splitTimes.size(); ++i) {
        if (!(_splitTimes[i] <= time)) break;
        auto* frame = dynamic_cast<AnimationFrame*>(frames->getObjectAtIndex(i));
        if (!frame) break;
        sprite->setDisplayFrame(frame->getSpriteFrame());
        // Moves past the frame just shown, so later updates in this loop don't set it again.
        _nextFrame = i + 1;
    }
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(_target.get());
    // Runs only through stop: an action that the manager removes early leaves the sprite on its
    // current frame.
    if (_animation && _animation->getRestoreOriginalFrame() && sprite && _origFrame) sprite->setDisplayFrame(_origFrame);
    ActionInterval::stop();
}

Animate* Animate::clone() { return _animation ? create(_animation->clone()) : nullptr; }

Animate* Animate::reverse() {
    if (!_animation) return nullptr;
    Array* frames = _animation->getFrames();
    Array* reversed = Array::createWithCapacity(frames ? frames->count() : 0);
    for (unsigned int i = frames ? frames->count() : 0; i > 0; --i) {
        // Entries of another type are skipped here, and the frames behind them still join the
        // reversed list.
        if (auto* frame = dynamic_cast<AnimationFrame*>(frames->getObjectAtIndex(i - 1))) {
            reversed->addObject(frame->clone());
        }
    }
    Animation* animation = Animation::create(reversed, _animation->getDelayPerUnit(), _animation->getLoops());
    animation->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(animation);
}

}  // namespace tessera

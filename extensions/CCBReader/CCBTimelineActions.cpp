/*
 * Carries out the steps of a running timeline. The sprite-frame and sound actions do their whole
 * work in a single update, whatever the time. The rotations record a start angle and a difference
 * in startWithTarget, and update then works from those two alone, so the start has to come first.
 * Cloning goes back through the create functions with the stored parameters, so a copy takes over
 * no progress from a running action.
 */
#include "extensions/CCBReader/CCBTimelineActions.h"

#include "TesseraAudio/SimpleAudioEngine.h"
#include "tessera/base/Create.h"
#include "tessera/scene/Node.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/sprites/SpriteFrame.h"

namespace tessera::extension {

CCBSetSpriteFrame* CCBSetSpriteFrame::create(tessera::SpriteFrame* spriteFrame) {
    auto* action = tessera::newAutoreleased<CCBSetSpriteFrame>();
    action->_spriteFrame = spriteFrame;
    return action;
}

void CCBSetSpriteFrame::update(float) {
    if (auto* sprite = dynamic_cast<tessera::Sprite*>(_target.get())) sprite->setDisplayFrame(_spriteFrame);
}

CCBSetSpriteFrame* CCBSetSpriteFrame::clone() { return create(_spriteFrame); }

// The frame shown before isn't recorded, so the reverse sets the same frame again.
CCBSetSpriteFrame* CCBSetSpriteFrame::reverse() { return clone(); }

CCBSoundEffect* CCBSoundEffect::create(const char* soundFile, float pitch, float pan, float gain) {
    auto* action = tessera::newAutoreleased<CCBSoundEffect>();
    // Building a std::string from a null pointer is undefined, so null becomes an empty name here.
    action->_soundFile = soundFile ? soundFile : "";
    action->_pitch = pitch;
    action->_pan = pan;
    action->_gain = gain;
    return action;
}

void CCBSoundEffect::update(float) {
    TesseraAudio::SimpleAudioEngine::getInstance()->playEffect(_soundFile.c_str(), false, 1.0f, 0.0f, 1.0f);
}

CCBSoundEffect* CCBSoundEffect::clone() { return create(_soundFile.c_str(), _pitch, _pan, _gain); }

CCBSoundEffect* CCBSoundEffect::reverse() { return clone(); }

bool CCBRotationAction::initRotation(float duration, float angle, Axis axis) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _dstAngle = angle;
    _axis = axis;
    return true;
}

// Reads through _target without a check; startWithTarget and update make sure of a target before
// they get here or to setTargetAngle.
float CCBRotationAction::getTargetAngle() const {
    switch (_axis) {
        case Axis::X: return _target->getRotationX();
        case Axis::Y: return _target->getRotationY();
        case Axis::Both: break;
    }
    return _target->getRotation();
}

void CCBRotationAction::setTargetAngle(float angle) {
    switch (_axis) {
        case Axis::X: _target->setRotationX(angle); return;
        case Axis::Y: _target->setRotationY(angle); return;
        case Axis::Both: break;
    }
    _target->setRotation(angle);
}

void CCBRotationAction::startWithTarget(tessera::Node* target) {
    // The base call comes first because getTargetAngle reads _target, not the parameter.
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startAngle = getTargetAngle();
    // With the node at 300 and a goal of 20 the difference is -280, so update(0.5) sets 160 and
    // update(1) sets 20.
    _diffAngle = _dstAngle - _startAngle;
}

void CCBRotationAction::update(float time) {
    if (_target) setTargetAngle(_startAngle + _diffAngle * time);
}

namespace {
// The object belongs to this function until initRotation succeeds. On failure it is deleted and
// the caller gets null, so each rotation's create can return null.
template <class T>
T* makeRotation(float duration, float angle, CCBRotationAction::Axis axis) {
    auto* action = tessera::CreateAccess::make<T>();
    if (!action->initRotation(duration, angle, axis)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}
}  // namespace

CCBRotateTo* CCBRotateTo::create(float duration, float angle) {
    return makeRotation<CCBRotateTo>(duration, angle, Axis::Both);
}
// Passes on the goal angle, not the difference, so the clone measures its own turn from wherever
// its target stands when it starts.
CCBRotateTo* CCBRotateTo::clone() { return create(_duration, _dstAngle); }

CCBRotateXTo* CCBRotateXTo::create(float duration, float angle) {
    return makeRotation<CCBRotateXTo>(duration, angle, Axis::X);
}
CCBRotateXTo* CCBRotateXTo::clone() { return create(_duration, _dstAngle); }

CCBRotateYTo* CCBRotateYTo::create(float duration, float angle) {
    return makeRotation<CCBRotateYTo>(duration, angle, Axis::Y);
}
CCBRotateYTo* CCBRotateYTo::clone() { return create(_duration, _dstAngle); }

CCBEaseInstant* CCBEaseInstant::create(tessera::ActionInterval* action) {
    return tessera::makeAutoreleased<CCBEaseInstant>(&CCBEaseInstant::initWithAction, action);
}

void CCBEaseInstant::update(float time) { updateInner(time < 0 ? 0.0f : 1.0f); }

CCBEaseInstant* CCBEaseInstant::clone() { return create(_inner); }

// Reverses the inner action and wraps it again, so the result still jumps, now to the end of the
// reversed action.
CCBEaseInstant* CCBEaseInstant::reverse() {
    return _inner ? create(dynamic_cast<tessera::ActionInterval*>(_inner->reverse())) : nullptr;
}

}  // namespace tessera::extension

/*
 * Holds references to a sprite frame and an optional dictionary beside a delay count; setters and
 * init share the caller's objects, while clone gives the copy its own.
 */
#include "tessera/sprites/AnimationFrame.h"

#include "tessera/base/Create.h"
#include "tessera/base/Dictionary.h"
#include "tessera/sprites/SpriteFrame.h"

namespace tessera {

AnimationFrame::AnimationFrame() = default;

AnimationFrame::~AnimationFrame() = default;

bool AnimationFrame::initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, Dictionary* userInfo) {
    setSpriteFrame(spriteFrame);
    setDelayUnits(delayUnits);
    setUserInfo(userInfo);
    return true;
}

void AnimationFrame::setSpriteFrame(SpriteFrame* spriteFrame) { _spriteFrame = spriteFrame; }

void AnimationFrame::setUserInfo(Dictionary* userInfo) { _userInfo = userInfo; }

AnimationFrame* AnimationFrame::clone() {
    // Absent parts stay null in the copy. Present ones are cloned, so replacing an entry in the
    // copy's user info leaves this frame's dictionary as it is.
    return makeAutoreleased<AnimationFrame>(&AnimationFrame::initWithSpriteFrame,
                                            _spriteFrame ? _spriteFrame->clone() : nullptr, _delayUnits,
                                            _userInfo ? _userInfo->clone() : nullptr);
}

}  // namespace tessera

/*
 * Builds a frame list and a running sum of delay units side by side, so the duration is known
 * without walking the frames. Sprite frames are wrapped one by one as AnimationFrame objects worth
 * one unit, while given animation frames are cloned and their own units summed. The init methods
 * replace the list and reset the sum, so they can also refill an existing animation.
 */
#include "tessera/sprites/Animation.h"

#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/sprites/AnimationFrame.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureCache.h"

namespace tessera {

Animation::Animation() = default;

Animation::~Animation() = default;

Animation* Animation::create() { return makeAutoreleased<Animation>(); }

Animation* Animation::createWithSpriteFrames(Array* spriteFrames, float delay) {
    return makeAutoreleased<Animation>(&Animation::initWithSpriteFrames, spriteFrames, delay);
}

Animation* Animation::create(Array* animationFrames, float delayPerUnit, unsigned int loops) {
    return makeAutoreleased<Animation>(&Animation::initWithAnimationFrames, animationFrames, delayPerUnit, loops);
}

bool Animation::init() { return initWithSpriteFrames(nullptr, 0.0f); }

bool Animation::initWithSpriteFrames(Array* spriteFrames, float delay) {
    _loops = 1;
    _delayPerUnit = delay;
    // The sum and the list must be reset before the loop, because addSpriteFrame adds to both.
    // Three frames at delay 0.2 give 3 units and a duration of 0.6 seconds.
    _totalDelayUnits = 0.0f;
    _frames = Array::create();
    if (spriteFrames) {
        for (unsigned int i = 0; i < spriteFrames->count(); ++i) {
            // Array entries of another type are passed over.
            if (auto* frame = dynamic_cast<SpriteFrame*>(spriteFrames->getObjectAtIndex(i))) addSpriteFrame(frame);
        }
    }
    return true;
}

bool Animation::initWithAnimationFrames(Array* animationFrames, float delayPerUnit, unsigned int loops) {
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    _totalDelayUnits = 0.0f;
    // Copies: later changes to the caller's frames do not reach this animation.
    _frames = animationFrames ? animationFrames->clone() : Array::create();
    for (unsigned int i = 0; i < _frames->count(); ++i) {
        if (auto* frame = dynamic_cast<AnimationFrame*>(_frames->getObjectAtIndex(i))) {
            // Frames of 1, 2 and 1 units sum to 4, which at 0.5 seconds per unit lasts 2 seconds.
            _totalDelayUnits += frame->getDelayUnits();
        }
    }
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* spriteFrame) {
    auto* frame = makeAutoreleased<AnimationFrame>(&AnimationFrame::initWithSpriteFrame, spriteFrame, 1.0f,
                                                   static_cast<Dictionary*>(nullptr));
    _frames->addObject(frame);
    _totalDelayUnits += 1.0f;
}

void Animation::addSpriteFrameWithFileName(const char* file) {
    Texture2D* texture = file ? TextureCache::getInstance()->addImage(file) : nullptr;
    if (!texture) return;
    Size size = texture->getContentSize();
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, size.width, size.height)));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

void Animation::setFrames(Array* frames) { _frames = frames; }

Animation* Animation::clone() {
    // The frames are cloned inside initWithAnimationFrames. The restore flag is not among its
    // parameters, so it is carried over separately.
    Animation* copy = Animation::create(_frames, _delayPerUnit, _loops);
    if (copy) copy->setRestoreOriginalFrame(_restoreOriginalFrame);
    return copy;
}

}  // namespace tessera

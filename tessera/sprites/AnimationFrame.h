#pragma once
// One step of an animation: a sprite frame shown for a number of delay units, with optional
// notification data.
#include "tessera/base/Clonable.h"
#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"

namespace tessera {

class Dictionary;
class SpriteFrame;

class AnimationFrame : public Object, public Clonable {
public:
    AnimationFrame();
    ~AnimationFrame() override;

    bool initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, Dictionary* userInfo);

    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    void setSpriteFrame(SpriteFrame* spriteFrame);
    float getDelayUnits() const { return _delayUnits; }
    void setDelayUnits(float delayUnits) { _delayUnits = delayUnits; }
    Dictionary* getUserInfo() const { return _userInfo; }
    void setUserInfo(Dictionary* userInfo);

    // A new autoreleased frame with clones of the sprite frame and of the user info.
    AnimationFrame* clone() override;

private:
    Retained<SpriteFrame> _spriteFrame;
    float _delayUnits = 0.0f;
    Retained<Dictionary> _userInfo;
};

}  // namespace tessera

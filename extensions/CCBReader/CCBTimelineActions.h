#pragma once
// The actions only timelines use: a sprite-frame change, a sound effect, rotations that turn by the
// plain difference of the angles (350 to 10 turns back through 340 degrees, unlike RotateTo's
// short turn), and the instant easing that jumps to a segment's end when it starts.
#include <string>

#include "tessera/actions/ActionEase.h"
#include "tessera/actions/ActionInstant.h"
#include "tessera/actions/ActionInterval.h"
#include "tessera/base/Retained.h"

namespace tessera {
class SpriteFrame;
}

namespace tessera::extension {

class CCBSetSpriteFrame : public tessera::ActionInstant {
public:
    static CCBSetSpriteFrame* create(tessera::SpriteFrame* spriteFrame);
    // The target must be a sprite; any other node is left alone.
    void update(float time) override;
    CCBSetSpriteFrame* clone() override;
    CCBSetSpriteFrame* reverse() override;

private:
    tessera::Retained<tessera::SpriteFrame> _spriteFrame;
};

class CCBSoundEffect : public tessera::ActionInstant {
public:
    static CCBSoundEffect* create(const char* soundFile, float pitch, float pan, float gain);
    // Plays the file once at the engine's plain pitch, pan and gain; the keyframe's values travel
    // in the action only.
    void update(float time) override;
    CCBSoundEffect* clone() override;
    CCBSoundEffect* reverse() override;

    const std::string& getSoundFile() const { return _soundFile; }
    float getPitch() const { return _pitch; }
    float getPan() const { return _pan; }
    float getGain() const { return _gain; }

private:
    std::string _soundFile;
    float _pitch = 1, _pan = 0, _gain = 1;
};

// The three rotations share one body; the axis picks the node's accessors.
class CCBRotationAction : public tessera::ActionInterval {
public:
    enum class Axis { Both, X, Y };
    void startWithTarget(tessera::Node* target) override;
    void update(float time) override;
    // An absolute turn has no reverse.
    tessera::ActionInterval* reverse() override { return nullptr; }
    // False when the interval refuses the duration.
    bool initRotation(float duration, float angle, Axis axis);

protected:
    float getTargetAngle() const;
    void setTargetAngle(float angle);

    Axis _axis = Axis::Both;
    float _startAngle = 0, _dstAngle = 0, _diffAngle = 0;
};

class CCBRotateTo : public CCBRotationAction {
public:
    static CCBRotateTo* create(float duration, float angle);
    CCBRotateTo* clone() override;
};

class CCBRotateXTo : public CCBRotationAction {
public:
    static CCBRotateXTo* create(float duration, float angle);
    CCBRotateXTo* clone() override;
};

class CCBRotateYTo : public CCBRotationAction {
public:
    static CCBRotateYTo* create(float duration, float angle);
    CCBRotateYTo* clone() override;
};

class CCBEaseInstant : public tessera::ActionEase {
public:
    static CCBEaseInstant* create(tessera::ActionInterval* action);
    // The inner action at its start before time 0, at its end from then on.
    void update(float time) override;
    // Around the same inner action, not a copy of it.
    CCBEaseInstant* clone() override;
    CCBEaseInstant* reverse() override;
};

}  // namespace tessera::extension

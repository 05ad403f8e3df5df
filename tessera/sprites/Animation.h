#pragma once
// A sequence of animation frames with a delay per unit in seconds, a loop count and whether the
// sprite gets its original frame back at the end. Its duration is totalDelayUnits x delayPerUnit.
#include "tessera/base/Clonable.h"
#include "tessera/base/Object.h"
#include "tessera/base/Rect.h"
#include "tessera/base/Retained.h"

namespace tessera {

class Array;
class SpriteFrame;
class Texture2D;

class Animation : public Object, public Clonable {
public:
    Animation();
    ~Animation() override;

    // One loop, no delay, no frames.
    static Animation* create();
    // Each sprite frame becomes a frame of one delay unit; a null array gives no frames.
    static Animation* createWithSpriteFrames(Array* spriteFrames, float delay = 0.0f);
    // Clones of the animation frames.
    static Animation* create(Array* animationFrames, float delayPerUnit, unsigned int loops = 1);

    bool init();
    bool initWithSpriteFrames(Array* spriteFrames, float delay);
    bool initWithAnimationFrames(Array* animationFrames, float delayPerUnit, unsigned int loops);

    void addSpriteFrame(SpriteFrame* spriteFrame);
    // The whole texture of the file; nothing when it cannot be loaded.
    void addSpriteFrameWithFileName(const char* file);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }
    float getTotalDelayUnits() const { return _totalDelayUnits; }
    Array* getFrames() const { return _frames; }
    void setFrames(Array* frames);
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float delayPerUnit) { _delayPerUnit = delayPerUnit; }
    unsigned int getLoops() const { return _loops; }
    void setLoops(unsigned int loops) { _loops = loops; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }

    // A new autoreleased animation with clones of the frames.
    Animation* clone() override;

private:
    float _totalDelayUnits = 0.0f;
    float _delayPerUnit = 0.0f;
    Retained<Array> _frames;
    bool _restoreOriginalFrame = false;
    unsigned int _loops = 0;
};

}  // namespace tessera

#pragma once
// Plays a frame animation on a sprite: as the time advances the sprite shows each frame of the
// animation in turn, honouring the frames' delays and the animation's loop count, and, when the
// animation asks for it, gets its original frame back when the action ends normally. On a node
// that is not a sprite it does nothing; one made by the plain constructor has no animation until
// it is initialised, and until then only binds its target (clone and reverse give null).
#include <vector>

#include "tessera/actions/ActionInterval.h"
#include "tessera/base/Retained.h"

namespace tessera {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    Animate();
    ~Animate() override;

    // Null for a null animation.
    static Animate* create(Animation* animation);
    // False (nothing stored) for a null animation.
    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return _animation; }
    // Keeps the split times of the animation it was initialised with.
    void setAnimation(Animation* animation);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    void stop() override;
    Animate* clone() override;
    // The frames in reverse order.
    Animate* reverse() override;

protected:
    std::vector<float> _splitTimes;
    unsigned int _nextFrame = 0;
    Retained<SpriteFrame> _origFrame;
    unsigned int _executedLoops = 0;
    Retained<Animation> _animation;
};

}  // namespace tessera

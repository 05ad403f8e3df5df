#pragma once
// The process-wide store of animations by name; loads animation property lists (formats 1 and 2),
// first loading the sprite sheets they name. Main thread only.
#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"

namespace tessera {

class Animation;
class Dictionary;

class AnimationCache : public Object {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    // A separate cache, not the shared one, without its dictionary until init (scripts make
    // these with `new`).
    AnimationCache() = default;

    ~AnimationCache() override;
    bool init();

    // Replaces an animation of the same name.
    void addAnimation(Animation* animation, const char* name);
    void removeAnimationByName(const char* name);
    Animation* animationByName(const char* name);

    // Nothing when the file cannot be read.
    void addAnimationsWithFile(const char* plist);
    void addAnimationsWithDictionary(Dictionary* dictionary);

private:
    void readAnimationsFormat1(Dictionary* animations);
    void readAnimationsFormat2(Dictionary* animations);

    Retained<Dictionary> _animations;
};

}  // namespace tessera

#pragma once
// A transition with an orientation, read by the flip family.
#include "tessera/scene/TransitionScene.h"

namespace tessera {

class TransitionSceneOriented : public TransitionScene {
public:
    TransitionSceneOriented() = default;

    // Null when the transition cannot be initialised (as TransitionScene::create).
    static TransitionSceneOriented* create(float duration, Scene* scene, int orientation);

    bool initWithDuration(float duration, Scene* scene, int orientation);
    int getOrientation() const { return _orientation; }

protected:
    int _orientation = 0;
};

}  // namespace tessera

#include "tessera/scene/TransitionSceneOriented.h"

namespace tessera {

TransitionSceneOriented* TransitionSceneOriented::create(float duration, Scene* scene, int orientation) {
    auto* transition = new TransitionSceneOriented();
    if (!transition->initWithDuration(duration, scene, orientation)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

bool TransitionSceneOriented::initWithDuration(float duration, Scene* scene, int orientation) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    _orientation = orientation;
    return true;
}

}  // namespace tessera

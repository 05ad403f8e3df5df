/*
 * Runs the base transition's checks and set-up first and stores the orientation only when they
 * succeed, so a failed initialisation leaves the previous orientation in place.
 */
#include "tessera/scene/TransitionSceneOriented.h"
#include "tessera/base/Create.h"

namespace tessera {

TransitionSceneOriented* TransitionSceneOriented::create(float duration, Scene* scene, int orientation) {
    return makeAutoreleased<TransitionSceneOriented>(&TransitionSceneOriented::initWithDuration, duration, scene, orientation);
}

bool TransitionSceneOriented::initWithDuration(float duration, Scene* scene, int orientation) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    _orientation = orientation;
    return true;
}

}  // namespace tessera

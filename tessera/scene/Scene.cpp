/*
 * Gives the scene a centred anchor that its position ignores, then sizes it to the director's
 * window, failing if there is no director.
 */
#include "tessera/scene/Scene.h"

#include "tessera/director/Director.h"
#include "tessera/base/Create.h"

namespace tessera {

Scene::Scene() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
}

Scene* Scene::create() {
    return makeAutoreleased<Scene>();
}

bool Scene::init() {
    Director* director = Director::getInstance();
    if (!director) return false;
    setContentSize(director->getWinSize());
    return true;
}

}  // namespace tessera

#include "tessera/scene/Scene.h"

#include "tessera/director/Director.h"

namespace tessera {

Scene::Scene() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
}

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    Director* director = Director::getInstance();
    if (!director) return false;
    setContentSize(director->getWinSize());
    return true;
}

}  // namespace tessera

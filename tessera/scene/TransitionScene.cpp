#include "tessera/scene/TransitionScene.h"

#include "tessera/base/Log.h"
#include "tessera/config/Camera.h"
#include "tessera/director/Director.h"
#include "tessera/input/TouchDispatcher.h"
#include "tessera/base/Create.h"

namespace tessera {

TransitionScene::~TransitionScene() = default;

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionScene>(&TransitionScene::initWithDuration, duration, scene);
}

namespace {

// Whether `target` is `scene` or one of the scenes it shows, through transitions inside it.
bool shows(const Scene* scene, const Scene* target) {
    if (scene == target) return true;
    auto* transition = dynamic_cast<const TransitionScene*>(scene);
    return transition && (shows(transition->getInScene(), target) || shows(transition->getOutScene(), target));
}

}  // namespace

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    // Its scenes are handed over under the director while it runs.
    if (isRunning()) {
        log("TransitionScene: a running transition cannot be initialised again");
        return false;
    }
    // A transition shown inside itself would draw itself for ever and never be released.
    if (scene && shows(scene, this)) {
        log("TransitionScene: a transition cannot be its own incoming scene");
        return false;
    }
    if (!Scene::init()) return false;
    Director* director = Director::getInstance();
    // The transition would hand the running scene over to itself.
    if (!scene) {
        log("TransitionScene: the incoming scene is null");
        return false;
    }
    if (scene == director->getRunningScene()) {
        log("TransitionScene: the incoming scene is the running scene");
        return false;
    }
    _duration = duration;
    _inScene = scene;

    Scene* outScene = director->getRunningScene();
    if (!outScene) outScene = Scene::create();
    if (!outScene) return false;
    _outScene = outScene;

    sceneOrder();
    return true;
}

void TransitionScene::sceneOrder() { _isInSceneOnTop = true; }

void TransitionScene::draw() {
    Scene::draw();
    if (_isInSceneOnTop) {
        _outScene->visit();
        _inScene->visit();
    } else {
        _inScene->visit();
        _outScene->visit();
    }
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(false);
    _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
    _outScene->onExit();
    _inScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_isSendCleanupToScene) _outScene->cleanup();
}

void TransitionScene::hideOutShowIn() {
    _inScene->setVisible(true);
    _outScene->setVisible(false);
}

void TransitionScene::finish() {
    _inScene->setVisible(true);
    _inScene->setPosition(Point(0.0f, 0.0f));
    _inScene->setScale(1.0f);
    _inScene->setRotation(0.0f);
    _inScene->getCamera()->restore();

    _outScene->setVisible(false);
    _outScene->setPosition(Point(0.0f, 0.0f));
    _outScene->setScale(1.0f);
    _outScene->setRotation(0.0f);
    _outScene->getCamera()->restore();

    // Not from inside the action that called finish: in the scheduler's next update.
    schedule(schedule_selector(TransitionScene::setNewScene), 0.0f);
}

void TransitionScene::setNewScene(float) {
    unschedule(schedule_selector(TransitionScene::setNewScene));
    Director* director = Director::getInstance();
    // Pushed transitions leave the outgoing scene intact on the stack.
    _isSendCleanupToScene = director->isSendCleanupToScene();
    director->replaceScene(_inScene);
    _outScene->setVisible(true);
}

}  // namespace tessera

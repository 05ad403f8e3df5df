#pragma once
// Nodes and scenes that write their life cycle and drawing into a shared log.
#include <string>
#include <vector>

#include "tessera/base/Create.h"
#include "tessera/scene/Node.h"
#include "tessera/scene/Scene.h"
#include "tessera/scene/TransitionScene.h"

namespace scene_test {

using Log = std::vector<std::string>;

// Logs "<name>.<event>" for every life-cycle call and "<name>.draw" for draw.
template <class Base>
class Recording : public Base {
public:
    void setRecording(Log* log, const std::string& name) {
        _log = log;
        _name = name;
    }
    void onEnter() override {
        note("onEnter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("onEnterTransitionDidFinish");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("onExitTransitionDidStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        note("onExit");
        Base::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Base::cleanup();
    }
    void draw() override {
        note("draw");
        Base::draw();
    }
    void update(float) override { note("update"); }

protected:
    void note(const char* event) {
        if (_log) _log->push_back(_name + "." + event);
    }

private:
    Log* _log = nullptr;
    std::string _name;
};

using RecordingNode = Recording<tessera::Node>;
using RecordingScene = Recording<tessera::Scene>;

// A new autoreleased recording node or scene.
template <class T>
T* make(Log* log, const std::string& name) {
    T* object = tessera::makeAutoreleased<T>();
    object->setRecording(log, name);
    return object;
}

// A transition whose draw order can be flipped.
class RecordingTransition : public Recording<tessera::TransitionScene> {
public:
    static RecordingTransition* create(Log* log, const std::string& name, float duration, tessera::Scene* scene,
                                       bool inSceneOnTop = true) {
        auto* transition = tessera::makeAutoreleased<RecordingTransition>(&RecordingTransition::initWithOrder, duration,
                                                                          scene, inSceneOnTop);
        if (transition) transition->setRecording(log, name);
        return transition;
    }
    // The draw order is known before the transition's init asks for it.
    bool initWithOrder(float duration, tessera::Scene* scene, bool inSceneOnTop) {
        _inOnTop = inSceneOnTop;
        return initWithDuration(duration, scene);
    }
    void sceneOrder() override { _isInSceneOnTop = _inOnTop; }

private:
    bool _inOnTop = true;
};

}  // namespace scene_test

#pragma once
// Nodes and scenes that write their life cycle and drawing into a shared log, and a script engine
// that records the events it is sent.
#include <string>
#include <vector>

#include "tessera/base/Create.h"
#include "tessera/base/ScriptEngineManager.h"
#include "tessera/base/ScriptEngineProtocol.h"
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
    auto* object = tessera::newAutoreleased<T>();
    object->init();
    object->setRecording(log, name);
    return object;
}

// A transition whose draw order can be flipped.
class RecordingTransition : public Recording<tessera::TransitionScene> {
public:
    static RecordingTransition* create(Log* log, const std::string& name, float duration, tessera::Scene* scene,
                                       bool inSceneOnTop = true) {
        auto* transition = new RecordingTransition();
        transition->_inOnTop = inSceneOnTop;
        if (!transition->initWithDuration(duration, scene)) {
            delete transition;
            return nullptr;
        }
        transition->setRecording(log, name);
        transition->autorelease();
        return transition;
    }
    void sceneOrder() override { _isInSceneOnTop = _inOnTop; }

private:
    bool _inOnTop = true;
};

// A script engine that records the node life-cycle events it receives as "<node>:<action>".
class RecordingEngine : public tessera::ScriptEngineProtocol {
public:
    explicit RecordingEngine(std::vector<std::pair<tessera::Object*, int>>* events) : _events(events) {}
    int getScriptKind() override { return tessera::kScriptKindJavaScript; }
    void removeProxiesOfObject(tessera::Object*) override {}
    void dropScriptHandler(int) override {}
    int dispatchEvent(tessera::ScriptEvent* event) override {
        if (event->kind == tessera::NodeLifecycleEvent) {
            auto* data = static_cast<tessera::ScriptEventBasicData*>(event->data);
            _events->emplace_back(data->nativeObject, *static_cast<int*>(data->value));
        }
        return 0;
    }

private:
    std::vector<std::pair<tessera::Object*, int>>* _events;
};

}  // namespace scene_test

#pragma once
// A scene that animates the change from the running scene (outgoing) to a new one (incoming) and
// then makes the director run the incoming scene. It holds both scenes (neither is its child),
// draws them itself, keeps their life-cycle events in step with the director's hand-over and
// blocks touches while it runs. The animations themselves are subclasses; a plain transition
// ends when something calls finish.
#include "tessera/scene/Scene.h"
#include "tessera/base/Retained.h"

namespace tessera {

class TransitionScene : public Scene {
public:
    TransitionScene() = default;
    ~TransitionScene() override;

    // Null when the incoming scene is null or is the running scene, or without a director.
    static TransitionScene* create(float duration, Scene* scene);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    // Visits both scenes in the order sceneOrder chose.
    void draw() override;
    // Chooses the draw order: the incoming scene on top here.
    virtual void sceneOrder();

    // The outgoing scene is the one running now (an empty scene when none runs).
    bool initWithDuration(float duration, Scene* scene);

    // Ends the animation: both scenes reset, the switch scheduled for the next scheduler update.
    void finish();
    void hideOutShowIn();
    void setNewScene(float dt);

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    bool isInSceneOnTop() const { return _isInSceneOnTop; }

protected:
    Retained<Scene> _inScene;
    Retained<Scene> _outScene;
    float _duration = 0.0f;
    bool _isInSceneOnTop = false;
    bool _isSendCleanupToScene = false;
};

}  // namespace tessera

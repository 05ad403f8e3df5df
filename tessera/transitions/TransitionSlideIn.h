#pragma once
// Both scenes move together by one window (less half a point, so their edges overlap and no seam
// shows): the incoming scene pushes the outgoing one out, from the left (L), right (R), top (T) or
// bottom (B).
#include "tessera/scene/TransitionEaseScene.h"
#include "tessera/scene/TransitionScene.h"

namespace tessera {

class TransitionSlideInL : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionSlideInL* create(float duration, Scene* scene);

    void onEnter() override;
    // The incoming scene below.
    void sceneOrder() override;
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
    // Puts the incoming scene where it starts from.
    virtual void initScenes();
    // The move both scenes make; a new action on every call.
    virtual ActionInterval* action();
};

class TransitionSlideInR : public TransitionSlideInL {
public:
    static TransitionSlideInR* create(float duration, Scene* scene);
    // The incoming scene on top.
    void sceneOrder() override;
    void initScenes() override;
    ActionInterval* action() override;
};

class TransitionSlideInT : public TransitionSlideInL {
public:
    static TransitionSlideInT* create(float duration, Scene* scene);
    // The incoming scene below.
    void sceneOrder() override;
    void initScenes() override;
    ActionInterval* action() override;
};

class TransitionSlideInB : public TransitionSlideInL {
public:
    static TransitionSlideInB* create(float duration, Scene* scene);
    // The incoming scene on top.
    void sceneOrder() override;
    void initScenes() override;
    ActionInterval* action() override;
};

}  // namespace tessera

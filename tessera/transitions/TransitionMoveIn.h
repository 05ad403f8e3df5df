#pragma once
// The incoming scene slides in over the outgoing one, which stays put, from the left (L), right
// (R), top (T) or bottom (B), decelerating as it arrives.
#include "tessera/scene/TransitionEaseScene.h"
#include "tessera/scene/TransitionScene.h"

namespace tessera {

class TransitionMoveInL : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionMoveInL* create(float duration, Scene* scene);

    void onEnter() override;
    // Puts the incoming scene where it starts from.
    virtual void initScenes();
    virtual ActionInterval* action();
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
};

class TransitionMoveInR : public TransitionMoveInL {
public:
    static TransitionMoveInR* create(float duration, Scene* scene);
    void initScenes() override;
};

class TransitionMoveInT : public TransitionMoveInL {
public:
    static TransitionMoveInT* create(float duration, Scene* scene);
    void initScenes() override;
};

class TransitionMoveInB : public TransitionMoveInL {
public:
    static TransitionMoveInB* create(float duration, Scene* scene);
    void initScenes() override;
};

}  // namespace tessera

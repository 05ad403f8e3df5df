#pragma once
// The zooming transitions. RotoZoom: the outgoing scene spins away into the centre, then the
// incoming one spins out of it. JumpZoom: the outgoing scene shrinks and jumps off to the left,
// the incoming one jumps in from the right and grows. ShrinkGrow: the outgoing scene shrinks
// towards its left third while the incoming one grows from its right third.
#include "tessera/scene/TransitionEaseScene.h"
#include "tessera/scene/TransitionScene.h"

namespace tessera {

class TransitionRotoZoom : public TransitionScene {
public:
    static TransitionRotoZoom* create(float duration, Scene* scene);
    void onEnter() override;
};

class TransitionJumpZoom : public TransitionScene {
public:
    static TransitionJumpZoom* create(float duration, Scene* scene);
    void onEnter() override;
};

class TransitionShrinkGrow : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionShrinkGrow* create(float duration, Scene* scene);
    void onEnter() override;
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
};

}  // namespace tessera

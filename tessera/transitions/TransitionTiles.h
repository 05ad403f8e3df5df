#pragma once
// The tile transitions: the outgoing scene, drawn over the incoming one, breaks into a grid of
// twelve rows of roughly square tiles that vanish to reveal it, in random order (TurnOffTiles) or
// as a wave from the bottom-left corner (FadeTR), the top-right corner (FadeBL), the bottom edge
// (FadeUp) or the top edge (FadeDown).
#include "tessera/base/Size.h"
#include "tessera/scene/TransitionEaseScene.h"
#include "tessera/scene/TransitionScene.h"

namespace tessera {

// Twelve rows and as many columns as keep the tiles of the window roughly square (truncated).
Size transitionTileGrid(const Size& window);

class TransitionTurnOffTiles : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionTurnOffTiles* create(float duration, Scene* scene);

    void onEnter() override;
    // The incoming scene below.
    void sceneOrder() override;
    // No ease: the action itself.
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
};

class TransitionFadeTR : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionFadeTR* create(float duration, Scene* scene);

    void onEnter() override;
    // The incoming scene below.
    void sceneOrder() override;
    // The tile fade of this direction over a grid of `size`.
    virtual ActionInterval* actionWithSize(const Size& size);
    // No ease: the action itself.
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
};

class TransitionFadeBL : public TransitionFadeTR {
public:
    static TransitionFadeBL* create(float duration, Scene* scene);
    ActionInterval* actionWithSize(const Size& size) override;
};

class TransitionFadeUp : public TransitionFadeTR {
public:
    static TransitionFadeUp* create(float duration, Scene* scene);
    ActionInterval* actionWithSize(const Size& size) override;
};

class TransitionFadeDown : public TransitionFadeTR {
public:
    static TransitionFadeDown* create(float duration, Scene* scene);
    ActionInterval* actionWithSize(const Size& size) override;
};

}  // namespace tessera

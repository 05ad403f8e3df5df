#pragma once
// The flips: the outgoing scene turns away through a quarter turn in the first half and is hidden,
// the incoming one turns in from the other side in the second half, about the vertical axis (X),
// the horizontal axis (Y) or a diagonal (Angular). The orientation picks the direction of the
// turn. The zoom flips also start the incoming scene at half size and shrink the outgoing one to
// half size while it turns.
#include "tessera/scene/TransitionSceneOriented.h"

namespace tessera {

class TransitionFlipX : public TransitionSceneOriented {
public:
    // Orientation 1 when not given.
    static TransitionFlipX* create(float duration, Scene* scene, int orientation);
    static TransitionFlipX* create(float duration, Scene* scene);
    void onEnter() override;
};

class TransitionFlipY : public TransitionSceneOriented {
public:
    // Orientation 0 when not given.
    static TransitionFlipY* create(float duration, Scene* scene, int orientation);
    static TransitionFlipY* create(float duration, Scene* scene);
    void onEnter() override;
};

class TransitionFlipAngular : public TransitionSceneOriented {
public:
    // Orientation 1 when not given.
    static TransitionFlipAngular* create(float duration, Scene* scene, int orientation);
    static TransitionFlipAngular* create(float duration, Scene* scene);
    void onEnter() override;
};

class TransitionZoomFlipX : public TransitionSceneOriented {
public:
    // Orientation 1 when not given.
    static TransitionZoomFlipX* create(float duration, Scene* scene, int orientation);
    static TransitionZoomFlipX* create(float duration, Scene* scene);
    void onEnter() override;
};

class TransitionZoomFlipY : public TransitionSceneOriented {
public:
    // Orientation 0 when not given.
    static TransitionZoomFlipY* create(float duration, Scene* scene, int orientation);
    static TransitionZoomFlipY* create(float duration, Scene* scene);
    void onEnter() override;
};

class TransitionZoomFlipAngular : public TransitionSceneOriented {
public:
    // Orientation 1 when not given.
    static TransitionZoomFlipAngular* create(float duration, Scene* scene, int orientation);
    static TransitionZoomFlipAngular* create(float duration, Scene* scene);
    void onEnter() override;
};

}  // namespace tessera

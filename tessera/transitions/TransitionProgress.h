#pragma once
// The progress reveals: a picture of one scene, taken at the start, is cut away (or grown) by a
// progress shape over the live scenes. The outgoing picture shrinks from 100 % to 0 % over the
// incoming scene as a clockwise or counter-clockwise sweep, a bar from the right (Horizontal) or
// the top (Vertical), or a box closing on the centre (OutIn); for InOut the incoming picture grows
// as a box from the centre. A plain TransitionProgress makes no shape: it shows the incoming
// scene and ends after its duration.
#include "tessera/scene/TransitionScene.h"

namespace tessera {

class ProgressTimer;
class RenderTexture;

// The tag of the progress node the reveals add to themselves.
inline constexpr int kTransitionProgressNodeTag = 0xC001;

class TransitionProgress : public TransitionScene {
public:
    static TransitionProgress* create(float duration, Scene* scene);

    void onEnter() override;
    void onExit() override;
    // Both live scenes below the picture: the incoming one under the outgoing one.
    void sceneOrder() override;

    // The shape that shows the picture in `texture`; null here.
    virtual ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture);
    // Which scene is pictured and the range of the reveal: the outgoing one, from 100 to 0 here.
    virtual void setupTransition();

protected:
    float _to = 0.0f;
    float _from = 0.0f;
    Scene* _sceneToBeModified = nullptr;  // one of the two held scenes
};

class TransitionProgressRadialCCW : public TransitionProgress {
public:
    static TransitionProgressRadialCCW* create(float duration, Scene* scene);
    ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;
};

class TransitionProgressRadialCW : public TransitionProgress {
public:
    static TransitionProgressRadialCW* create(float duration, Scene* scene);
    ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;
};

class TransitionProgressHorizontal : public TransitionProgress {
public:
    static TransitionProgressHorizontal* create(float duration, Scene* scene);
    ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;
};

class TransitionProgressVertical : public TransitionProgress {
public:
    static TransitionProgressVertical* create(float duration, Scene* scene);
    ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;
};

class TransitionProgressInOut : public TransitionProgress {
public:
    static TransitionProgressInOut* create(float duration, Scene* scene);
    ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;
    // The incoming scene, from 0 to 100.
    void setupTransition() override;
};

class TransitionProgressOutIn : public TransitionProgress {
public:
    static TransitionProgressOutIn* create(float duration, Scene* scene);
    ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;
};

}  // namespace tessera

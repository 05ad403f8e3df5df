#pragma once
// Fade: the screen fades to a colour over the outgoing scene, the scenes swap while the colour is
// opaque, and the colour fades away over the incoming scene. CrossFade: pictures of both scenes,
// taken once at the start, blend from the outgoing one into the incoming one.
#include "tessera/base/Color.h"
#include "tessera/scene/TransitionScene.h"

namespace tessera {

// The tag of the colour layer the fades add to themselves.
inline constexpr int kTransitionFadeLayerTag = static_cast<int>(0xFADEFADE);

class TransitionFade : public TransitionScene {
public:
    // Null when the transition cannot be initialised.
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    // Through black.
    static TransitionFade* create(float duration, Scene* scene);

    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene);

    void onEnter() override;
    void onExit() override;

    // The colour faded through; its alpha stays 0 (the layer's opacity is animated).
    const Color4B& getColor() const { return _color; }

protected:
    Color4B _color{0, 0, 0, 0};
};

class TransitionCrossFade : public TransitionScene {
public:
    static TransitionCrossFade* create(float duration, Scene* scene);

    void onEnter() override;
    void onExit() override;
    // Only the pictures are drawn, not the live scenes, unless the pictures could not be taken:
    // the transition has then finished at once and shows the scenes as finish left them.
    void draw() override;

private:
    bool _showsPictures = false;
};

}  // namespace tessera

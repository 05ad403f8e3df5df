#pragma once
// The outgoing scene curls away like a page, showing the incoming scene below; backwards, the
// incoming scene, on top, uncurls onto the outgoing one.
#include "tessera/base/Size.h"
#include "tessera/scene/TransitionScene.h"

namespace tessera {

class TransitionPageTurn : public TransitionScene {
public:
    // Null when the transition cannot be initialised.
    static TransitionPageTurn* create(float duration, Scene* scene, bool backwards);

    // `backwards` is known before the base initialisation chooses the draw order.
    bool initWithDuration(float duration, Scene* scene, bool backwards);

    void onEnter() override;
    // The incoming scene on top only when turning backwards.
    void sceneOrder() override;
    // The page curl over a grid of `size`, played backwards when turning backwards.
    ActionInterval* actionWithSize(const Size& size);

    bool isBackwards() const { return _back; }

protected:
    bool _back = false;
};

}  // namespace tessera

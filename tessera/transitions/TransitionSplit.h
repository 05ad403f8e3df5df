#pragma once
// The whole picture splits into three columns (SplitCols) or rows (SplitRows) that slide apart,
// the scenes swap while it is open, and the incoming scene closes up from the parts.
#include "tessera/scene/TransitionEaseScene.h"
#include "tessera/scene/TransitionScene.h"

namespace tessera {

class TransitionSplitCols : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionSplitCols* create(float duration, Scene* scene);

    void onEnter() override;
    // The opening half of the split.
    virtual ActionInterval* action();
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
};

class TransitionSplitRows : public TransitionSplitCols {
public:
    static TransitionSplitRows* create(float duration, Scene* scene);
    ActionInterval* action() override;
};

}  // namespace tessera

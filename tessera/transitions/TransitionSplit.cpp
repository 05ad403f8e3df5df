/*
 * Splits the picture apart and closes it again within one eased sequence, swapping the scenes at
 * the midpoint. The rows variant replaces only the split action and inherits everything else.
 */
#include "tessera/transitions/TransitionSplit.h"

#include "tessera/actions/CallFunc.h"
#include "tessera/actions/EaseRateAction.h"
#include "tessera/actions/Sequence.h"
#include "tessera/actions/grid/SplitRows.h"
#include "tessera/actions/grid/StopGrid.h"
#include "tessera/base/Create.h"

namespace tessera {

TransitionSplitCols* TransitionSplitCols::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionSplitCols>(&TransitionScene::initWithDuration, duration, scene);
}
TransitionSplitRows* TransitionSplitRows::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionSplitRows>(&TransitionScene::initWithDuration, duration, scene);
}

void TransitionSplitCols::onEnter() {
    TransitionScene::onEnter();
    // The incoming scene stays hidden until hideOutShowIn runs between opening and closing.
    _inScene->setVisible(false);
    ActionInterval* split = action();
    // The transition itself runs the grid, so the effect covers whichever scene it draws.
    Sequence* openAndClose =
        Sequence::create(split, CallFunc::create(this, callfunc_selector(TransitionScene::hideOutShowIn)),
                         split->reverse(), nullptr);
    // The easing wraps the opening, the swap and the closing as one action, so the speed curve
    // spans the full duration. Finish and StopGrid come after it and are not eased.
    runAction(Sequence::create(easeActionWithAction(openAndClose),
                               CallFunc::create(this, callfunc_selector(TransitionScene::finish)), StopGrid::create(),
                               nullptr));
}

// Half the duration, because onEnter plays the split and then its reverse: a duration of 2 gives 1
// to open and 1 to close.
ActionInterval* TransitionSplitCols::action() { return SplitCols::create(_duration / 2, 3); }
ActionInterval* TransitionSplitRows::action() { return SplitRows::create(_duration / 2, 3); }

// Easing at both ends is symmetric, so the swap still falls at half time.
ActionInterval* TransitionSplitCols::easeActionWithAction(ActionInterval* action) {
    return EaseInOut::create(action, 3.0f);
}

}  // namespace tessera

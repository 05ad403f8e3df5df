/*
 * Swaps scenes by running one tile action on the outgoing scene while the incoming scene waits
 * underneath. Each onEnter calls the base class first, turns the window size into a tile grid,
 * passes the tile action through easeActionWithAction and gives the result to runTileTransition,
 * which starts it together with the closing steps. The fade variants inherit one onEnter and
 * differ in the actionWithSize override that picks their tile action.
 */
#include "tessera/transitions/TransitionTiles.h"

#include "tessera/actions/CallFunc.h"
#include "tessera/actions/Sequence.h"
#include "tessera/actions/grid/FadeOutTRTiles.h"
#include "tessera/actions/grid/StopGrid.h"
#include "tessera/actions/grid/TurnOffTiles.h"
#include "tessera/base/Create.h"
#include "tessera/director/Director.h"

namespace tessera {

// The inner cast drops the fraction so that the grid has a whole number of columns. A 1024 x 768
// window gives 12 * 1024 / 768 = 16 columns, and 1136 x 640 gives 21.3, cut to 21. The height must
// not be zero.
Size transitionTileGrid(const Size& window) {
    return Size(static_cast<float>(static_cast<int>(12.0f * window.width / window.height)), 12.0f);
}

// The outgoing scene runs the tile action, then finish, then drops its grid.
static void runTileTransition(TransitionScene* transition, Scene* out, ActionInterval* tiles) {
    // The sequence belongs to the outgoing scene, but finish is called on the transition. The
    // closing nullptr ends the variadic action list.
    out->runAction(Sequence::create(tiles, CallFunc::create(transition, callfunc_selector(TransitionScene::finish)),
                                    StopGrid::create(), nullptr));
}

TransitionTurnOffTiles* TransitionTurnOffTiles::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionTurnOffTiles>(&TransitionScene::initWithDuration, duration, scene);
}

void TransitionTurnOffTiles::onEnter() {
    TransitionScene::onEnter();
    const Size grid = transitionTileGrid(Director::getInstance()->getWinSize());
    runTileTransition(this, _outScene, easeActionWithAction(TurnOffTiles::create(_duration, grid)));
}

// The tiles vanish from the outgoing scene, so it has to be drawn last; with the incoming scene on
// top they would be hidden.
void TransitionTurnOffTiles::sceneOrder() { _isInSceneOnTop = false; }

ActionInterval* TransitionTurnOffTiles::easeActionWithAction(ActionInterval* action) { return action; }

TransitionFadeTR* TransitionFadeTR::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionFadeTR>(&TransitionScene::initWithDuration, duration, scene);
}
TransitionFadeBL* TransitionFadeBL::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionFadeBL>(&TransitionScene::initWithDuration, duration, scene);
}
TransitionFadeUp* TransitionFadeUp::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionFadeUp>(&TransitionScene::initWithDuration, duration, scene);
}
TransitionFadeDown* TransitionFadeDown::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionFadeDown>(&TransitionScene::initWithDuration, duration, scene);
}

void TransitionFadeTR::onEnter() {
    TransitionScene::onEnter();
    const Size grid = transitionTileGrid(Director::getInstance()->getWinSize());
    // actionWithSize is virtual, so a subclass changes the direction without its own onEnter.
    runTileTransition(this, _outScene, easeActionWithAction(actionWithSize(grid)));
}

void TransitionFadeTR::sceneOrder() { _isInSceneOnTop = false; }

ActionInterval* TransitionFadeTR::easeActionWithAction(ActionInterval* action) { return action; }

ActionInterval* TransitionFadeTR::actionWithSize(const Size& size) { return FadeOutTRTiles::create(_duration, size); }
ActionInterval* TransitionFadeBL::actionWithSize(const Size& size) { return FadeOutBLTiles::create(_duration, size); }
ActionInterval* TransitionFadeUp::actionWithSize(const Size& size) { return FadeOutUpTiles::create(_duration, size); }
ActionInterval* TransitionFadeDown::actionWithSize(const Size& size) {
    return FadeOutDownTiles::create(_duration, size);
}

}  // namespace tessera

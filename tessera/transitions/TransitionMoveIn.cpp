/*
 * Places the incoming scene one window size off screen and moves it to the origin with an eased
 * action, then calls finish. The L class holds the whole sequence in onEnter; the other three
 * derive from it and override only the starting place. The outgoing scene is given no action.
 */
#include "tessera/transitions/TransitionMoveIn.h"

#include "tessera/actions/CallFunc.h"
#include "tessera/actions/EaseRateAction.h"
#include "tessera/actions/MoveTo.h"
#include "tessera/actions/Sequence.h"
#include "tessera/base/Create.h"
#include "tessera/director/Director.h"

namespace tessera {

TransitionMoveInL* TransitionMoveInL::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionMoveInL>(&TransitionScene::initWithDuration, duration, scene);
}
TransitionMoveInR* TransitionMoveInR::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionMoveInR>(&TransitionScene::initWithDuration, duration, scene);
}
TransitionMoveInT* TransitionMoveInT::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionMoveInT>(&TransitionScene::initWithDuration, duration, scene);
}
TransitionMoveInB* TransitionMoveInB::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionMoveInB>(&TransitionScene::initWithDuration, duration, scene);
}

void TransitionMoveInL::onEnter() {
    TransitionScene::onEnter();
    // The start position must be set before the move runs, since the move only names its target.
    initScenes();
    ActionInterval* move = action();
    _inScene->runAction(Sequence::create(easeActionWithAction(move),
                                         CallFunc::create(this, callfunc_selector(TransitionScene::finish)), nullptr));
}

// The target is absolute, so the same action serves all four directions, whichever side the scene
// starts from.
ActionInterval* TransitionMoveInL::action() { return MoveTo::create(_duration, Point(0, 0)); }

ActionInterval* TransitionMoveInL::easeActionWithAction(ActionInterval* action) {
    return EaseOut::create(action, 2.0f);
}

// In a window 800 wide the scene starts at x = -800, with its right edge on the window's left
// edge.
void TransitionMoveInL::initScenes() {
    _inScene->setPosition(Point(-Director::getInstance()->getWinSize().width, 0));
}
void TransitionMoveInR::initScenes() {
    _inScene->setPosition(Point(Director::getInstance()->getWinSize().width, 0));
}
void TransitionMoveInT::initScenes() {
    _inScene->setPosition(Point(0, Director::getInstance()->getWinSize().height));
}
void TransitionMoveInB::initScenes() {
    _inScene->setPosition(Point(0, -Director::getInstance()->getWinSize().height));
}

}  // namespace tessera

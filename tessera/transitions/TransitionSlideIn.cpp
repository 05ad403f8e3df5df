/*
 * Moves both scenes by the same distance at the same time, so one appears to push the other out.
 * The L class owns onEnter; the other directions override the starting place, the move and the
 * draw order. For each direction, initScenes and action must be exact opposites, or the incoming
 * scene would not come to rest at the origin.
 */
#include "tessera/transitions/TransitionSlideIn.h"

#include "tessera/actions/CallFunc.h"
#include "tessera/actions/EaseRateAction.h"
#include "tessera/actions/MoveBy.h"
#include "tessera/actions/Sequence.h"
#include "tessera/base/Create.h"
#include "tessera/director/Director.h"

namespace tessera {

// Half a point of overlap between the two scenes' edges.
static constexpr float kSlideInOverlap = 0.5f;

TransitionSlideInL* TransitionSlideInL::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionSlideInL>(&TransitionScene::initWithDuration, duration, scene);
}
TransitionSlideInR* TransitionSlideInR::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionSlideInR>(&TransitionScene::initWithDuration, duration, scene);
}
TransitionSlideInT* TransitionSlideInT::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionSlideInT>(&TransitionScene::initWithDuration, duration, scene);
}
TransitionSlideInB* TransitionSlideInB::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionSlideInB>(&TransitionScene::initWithDuration, duration, scene);
}

void TransitionSlideInL::onEnter() {
    TransitionScene::onEnter();
    initScenes();
    // Two separate actions are needed, as each scene runs its own.
    ActionInterval* in = action();
    ActionInterval* out = action();
    _inScene->runAction(easeActionWithAction(in));
    // Finish hangs on the outgoing scene's sequence alone; both moves have the same duration and
    // easing, so the incoming scene is due to arrive at the same moment.
    _outScene->runAction(Sequence::create(easeActionWithAction(out),
                                          CallFunc::create(this, callfunc_selector(TransitionScene::finish)), nullptr));
}

ActionInterval* TransitionSlideInL::easeActionWithAction(ActionInterval* action) {
    return EaseOut::create(action, 2.0f);
}

// The order matters where the two scenes overlap, in the half-point strip along their shared edge.
void TransitionSlideInL::sceneOrder() { _isInSceneOnTop = false; }
void TransitionSlideInR::sceneOrder() { _isInSceneOnTop = true; }
void TransitionSlideInT::sceneOrder() { _isInSceneOnTop = false; }
void TransitionSlideInB::sceneOrder() { _isInSceneOnTop = true; }

// In a window 800 wide this gives 799.5: from the left, the incoming scene starts at -799.5 and
// ends at 0, while the outgoing one goes from 0 to 799.5.
static float slideInWidth() { return Director::getInstance()->getWinSize().width - kSlideInOverlap; }
static float slideInHeight() { return Director::getInstance()->getWinSize().height - kSlideInOverlap; }

void TransitionSlideInL::initScenes() { _inScene->setPosition(Point(-slideInWidth(), 0)); }
void TransitionSlideInR::initScenes() { _inScene->setPosition(Point(slideInWidth(), 0)); }
void TransitionSlideInT::initScenes() { _inScene->setPosition(Point(0, slideInHeight())); }
void TransitionSlideInB::initScenes() { _inScene->setPosition(Point(0, -slideInHeight())); }

// A relative move, so the one definition suits both scenes although they start from different
// places.
ActionInterval* TransitionSlideInL::action() { return MoveBy::create(_duration, Point(slideInWidth(), 0)); }
ActionInterval* TransitionSlideInR::action() { return MoveBy::create(_duration, Point(-slideInWidth(), 0)); }
ActionInterval* TransitionSlideInT::action() { return MoveBy::create(_duration, Point(0, -slideInHeight())); }
ActionInterval* TransitionSlideInB::action() { return MoveBy::create(_duration, Point(0, slideInHeight())); }

}  // namespace tessera

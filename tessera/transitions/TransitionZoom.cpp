/*
 * Animates both scenes at once by scaling, turning or moving them around chosen anchor points.
 * Each onEnter calls the base class first, sets the starting scale, anchor and, for the jump,
 * position, and then starts one action per scene. The two actions are timed to fill the same
 * duration, and just one of them ends with finish, so the transition is closed once.
 */
#include "tessera/transitions/TransitionZoom.h"

#include "tessera/actions/CallFunc.h"
#include "tessera/actions/DelayTime.h"
#include "tessera/actions/EaseRateAction.h"
#include "tessera/actions/JumpBy.h"
#include "tessera/actions/RotateBy.h"
#include "tessera/actions/ScaleBy.h"
#include "tessera/actions/ScaleTo.h"
#include "tessera/actions/Sequence.h"
#include "tessera/actions/Spawn.h"
#include "tessera/base/Create.h"
#include "tessera/director/Director.h"

namespace tessera {

TransitionRotoZoom* TransitionRotoZoom::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionRotoZoom>(&TransitionScene::initWithDuration, duration, scene);
}
TransitionJumpZoom* TransitionJumpZoom::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionJumpZoom>(&TransitionScene::initWithDuration, duration, scene);
}
TransitionShrinkGrow* TransitionShrinkGrow::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionShrinkGrow>(&TransitionScene::initWithDuration, duration, scene);
}

void TransitionRotoZoom::onEnter() {
    TransitionScene::onEnter();
    _inScene->setScale(0.001f);
    _outScene->setScale(1.0f);
    _inScene->setAnchorPoint(Point(0.5f, 0.5f));
    _outScene->setAnchorPoint(Point(0.5f, 0.5f));

    // The outgoing scene moves in the first half and waits in the second. The reversed sequence
    // waits first and then moves, so with a duration of 1 second the scenes change over at 0.5.
    const float half = _duration / 2;
    Sequence* rotoZoom = Sequence::create(
        Spawn::create(ScaleBy::create(half, 0.001f), RotateBy::create(half, 720.0f), nullptr),
        DelayTime::create(half), nullptr);
    _outScene->runAction(rotoZoom);
    // The incoming scene starts at scale 0.001, so undoing the shrink, a factor of 1000, brings it
    // to full size.
    _inScene->runAction(Sequence::create(rotoZoom->reverse(),
                                         CallFunc::create(this, callfunc_selector(TransitionScene::finish)), nullptr));
}

void TransitionJumpZoom::onEnter() {
    TransitionScene::onEnter();
    const Size win = Director::getInstance()->getWinSize();
    // Half size matches the scale the outgoing scene shrinks to before it jumps, so both scenes
    // cross the window equally large.
    _inScene->setScale(0.5f);
    _inScene->setPosition(Point(win.width, 0));
    _inScene->setAnchorPoint(Point(0.5f, 0.5f));
    _outScene->setAnchorPoint(Point(0.5f, 0.5f));

    // Four steps of equal length follow each other: shrink, jump out, jump in, grow. With a
    // duration of 2 seconds each takes 0.5, and the incoming scene's delay of 1 second covers the
    // first two.
    const float quarter = _duration / 4;
    // The jump moves one window width to the left, which takes the incoming scene from x =
    // win.width to 0.
    JumpBy* jump = JumpBy::create(quarter, Point(-win.width, 0), win.width / 4, 2);
    // Each scene gets its own copy of the jump: one action object started on the incoming scene in
    // the frame the outgoing scene finishes with it would be finished (and detached) by the
    // outgoing scene's sequence, leaving the incoming scene where it was.
    JumpBy* jumpIn = jump->clone();
    _outScene->runAction(Sequence::create(ScaleTo::create(quarter, 0.5f), jump, nullptr));
    _inScene->runAction(Sequence::create(DelayTime::create(_duration / 2),
                                         Sequence::create(jumpIn, ScaleTo::create(quarter, 1.0f), nullptr),
                                         CallFunc::create(this, callfunc_selector(TransitionScene::finish)), nullptr));
}

void TransitionShrinkGrow::onEnter() {
    TransitionScene::onEnter();
    _inScene->setScale(0.001f);
    _outScene->setScale(1.0f);
    // The float divisor matters: 2 / 3 in integers would be 0 and put the anchor on the left edge.
    _inScene->setAnchorPoint(Point(2 / 3.0f, 0.5f));
    _outScene->setAnchorPoint(Point(1 / 3.0f, 0.5f));

    _inScene->runAction(easeActionWithAction(ScaleTo::create(_duration, 1.0f)));
    _outScene->runAction(Sequence::create(easeActionWithAction(ScaleTo::create(_duration, 0.01f)),
                                          CallFunc::create(this, callfunc_selector(TransitionScene::finish)), nullptr));
}

ActionInterval* TransitionShrinkGrow::easeActionWithAction(ActionInterval* action) {
    // Both scenes go through this same ease, so their growing and shrinking stay in step.
    return EaseOut::create(action, 2.0f);
}

}  // namespace tessera

/*
 * Turns the outgoing scene to edge-on during the first half of the duration, then turns the
 * incoming scene to face the viewer during the second half. Each onEnter picks a direction and a
 * tilt, packs them into a FlipTurns and hands it to one of two shared helpers, which start one
 * action sequence on each scene. The incoming scene's sequence alone calls finish, so the
 * transition ends when that sequence has played through.
 */
#include "tessera/transitions/TransitionFlip.h"

#include "tessera/actions/CallFunc.h"
#include "tessera/actions/DelayTime.h"
#include "tessera/actions/Hide.h"
#include "tessera/actions/OrbitCamera.h"
#include "tessera/actions/ScaleTo.h"
#include "tessera/actions/Sequence.h"
#include "tessera/actions/Show.h"
#include "tessera/actions/Spawn.h"
#include "tessera/base/Create.h"

namespace tessera {

namespace {

// The camera turns of one flip: the incoming scene's start and delta about z, the outgoing
// scene's delta about z, and the tilt of each about x.
struct FlipTurns {
    // The angles are in degrees. The outgoing scene needs no start angle because its turn begins
    // at 0.
    float inAngleZ, inDeltaZ, outDeltaZ, inAngleX, outAngleX;
};

// `forward` takes the first direction; any other orientation the opposite one.
FlipTurns flipTurns(bool forward, float inAngleX, float outAngleX) {
    // The incoming scene goes from 270 to 360, a full circle, so it ends facing the viewer; the
    // outgoing one goes from 0 to 90 and ends edge-on.
    if (forward) return {270, 90, 90, inAngleX, outAngleX};
    // The mirror image: the incoming scene goes from 90 down to 0, the outgoing one from 0 to -90.
    return {90, -90, -90, inAngleX, outAngleX};
}

// The tilt about x has a delta of 0, so it holds its value through the whole half.
OrbitCamera* flipInOrbit(float duration, const FlipTurns& turns) {
    return OrbitCamera::create(duration / 2, 1, 0, turns.inAngleZ, turns.inDeltaZ, turns.inAngleX, 0);
}
OrbitCamera* flipOutOrbit(float duration, const FlipTurns& turns) {
    return OrbitCamera::create(duration / 2, 1, 0, 0, turns.outDeltaZ, turns.outAngleX, 0);
}

// With a duration of 2, the outgoing scene turns from 0 to 1 and is hidden, while the incoming one
// waits until 1, is shown, turns until 2 and then calls finish. Both waits must stay at half the
// duration, or the scenes would overlap or leave a gap.
void runFlip(TransitionScene* transition, Scene* in, Scene* out, float duration, const FlipTurns& turns) {
    in->setVisible(false);
    in->runAction(Sequence::create(DelayTime::create(duration / 2), Show::create(), flipInOrbit(duration, turns),
                                   CallFunc::create(transition, callfunc_selector(TransitionScene::finish)),
                                   nullptr));
    out->runAction(
        Sequence::create(flipOutOrbit(duration, turns), Hide::create(), DelayTime::create(duration / 2), nullptr));
}

// Same timing as runFlip, with a scale change spawned beside each turn. showAgain only puts one
// more Show between the incoming turn and finish.
void runZoomFlip(TransitionScene* transition, Scene* in, Scene* out, float duration, const FlipTurns& turns,
                 bool showAgain) {
    const float half = duration / 2;
    in->setVisible(false);
    // The start size for the ScaleTo below, which grows the scene back to 1 while it turns.
    in->setScale(0.5f);
    Spawn* turnIn = Spawn::create(flipInOrbit(duration, turns), ScaleTo::create(half, 1.0f), Show::create(), nullptr);
    CallFunc* finish = CallFunc::create(transition, callfunc_selector(TransitionScene::finish));
    in->runAction(showAgain ? Sequence::create(DelayTime::create(half), turnIn, Show::create(), finish, nullptr)
                            : Sequence::create(DelayTime::create(half), turnIn, finish, nullptr));
    // The closing delay makes this sequence as long as the incoming one.
    out->runAction(Sequence::create(Spawn::create(flipOutOrbit(duration, turns), ScaleTo::create(half, 0.5f), nullptr),
                                    Hide::create(), DelayTime::create(half), nullptr));
}

}  // namespace

// The two-argument create forwards to the three-argument one with the class's default orientation.
#define TESSERA_FLIP_CREATE(Class, defaultOrientation)                                                  \
    Class* Class::create(float duration, Scene* scene, int orientation) {                               \
        return makeAutoreleased<Class>(&TransitionSceneOriented::initWithDuration, duration, scene,      \
                                       orientation);                                                     \
    }                                                                                                    \
    Class* Class::create(float duration, Scene* scene) { return create(duration, scene, defaultOrientation); }

// Each default equals the value that the class's onEnter compares with, so a flip created without
// an orientation takes the forward direction.
TESSERA_FLIP_CREATE(TransitionFlipX, 1)
TESSERA_FLIP_CREATE(TransitionFlipY, 0)
TESSERA_FLIP_CREATE(TransitionFlipAngular, 1)
TESSERA_FLIP_CREATE(TransitionZoomFlipX, 1)
TESSERA_FLIP_CREATE(TransitionZoomFlipY, 0)
TESSERA_FLIP_CREATE(TransitionZoomFlipAngular, 1)

#undef TESSERA_FLIP_CREATE

void TransitionFlipX::onEnter() {
    TransitionScene::onEnter();
    runFlip(this, _inScene, _outScene, _duration, flipTurns(_orientation == 1, 0, 0));
}

void TransitionFlipY::onEnter() {
    TransitionScene::onEnter();
    // Forward is orientation 0 here, not 1, and a tilt of 90 on both scenes changes the axis of
    // the turn.
    runFlip(this, _inScene, _outScene, _duration, flipTurns(_orientation == 0, 90, 90));
}

void TransitionFlipAngular::onEnter() {
    TransitionScene::onEnter();
    // Opposite tilts, -45 coming in and 45 going out, give the diagonal turn.
    runFlip(this, _inScene, _outScene, _duration, flipTurns(_orientation == 1, -45, 45));
}

void TransitionZoomFlipX::onEnter() {
    TransitionScene::onEnter();
    runZoomFlip(this, _inScene, _outScene, _duration, flipTurns(_orientation == 1, 0, 0), false);
}

void TransitionZoomFlipY::onEnter() {
    TransitionScene::onEnter();
    runZoomFlip(this, _inScene, _outScene, _duration, flipTurns(_orientation == 0, 90, 90), false);
}

void TransitionZoomFlipAngular::onEnter() {
    TransitionScene::onEnter();
    runZoomFlip(this, _inScene, _outScene, _duration, flipTurns(_orientation == 1, -45, 45), true);
}

}  // namespace tessera

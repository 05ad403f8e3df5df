/*
 * Draws one scene into a texture and animates a progress shape over that picture while the live
 * scenes stay below. The base onEnter drives it all: setupTransition chooses the scene and the
 * range, the picture is taken, and progressTimerNodeWithRenderTexture supplies the shape.
 * Subclasses override only those two hooks. Every path through onEnter leads to finish: at once
 * without a texture, after a plain delay without a shape, or at the end of the reveal.
 */
#include "tessera/transitions/TransitionProgress.h"

#include "tessera/actions/CallFunc.h"
#include "tessera/actions/DelayTime.h"
#include "tessera/actions/ProgressTo.h"
#include "tessera/actions/Sequence.h"
#include "tessera/base/Create.h"
#include "tessera/base/Log.h"
#include "tessera/director/Director.h"
#include "tessera/misc/ProgressTimer.h"
#include "tessera/misc/RenderTexture.h"
#include "tessera/sprites/Sprite.h"

namespace tessera {

#define TESSERA_PROGRESS_CREATE(Class)                                                             \
    Class* Class::create(float duration, Scene* scene) {                                           \
        return makeAutoreleased<Class>(&TransitionScene::initWithDuration, duration, scene);       \
    }

TESSERA_PROGRESS_CREATE(TransitionProgress)
TESSERA_PROGRESS_CREATE(TransitionProgressRadialCCW)
TESSERA_PROGRESS_CREATE(TransitionProgressRadialCW)
TESSERA_PROGRESS_CREATE(TransitionProgressHorizontal)
TESSERA_PROGRESS_CREATE(TransitionProgressVertical)
TESSERA_PROGRESS_CREATE(TransitionProgressInOut)
TESSERA_PROGRESS_CREATE(TransitionProgressOutIn)

#undef TESSERA_PROGRESS_CREATE

void TransitionProgress::sceneOrder() { _isInSceneOnTop = false; }

// onEnter calls this before it reads any of the three fields. An override must set them all, and
// the range must agree with the percentage that its shape starts at.
void TransitionProgress::setupTransition() {
    _sceneToBeModified = _outScene;
    _from = 100;
    _to = 0;
}

// The incoming scene is the one pictured, so onEnter skips hideOutShowIn and the outgoing scene
// stays visible around the growing box.
void TransitionProgressInOut::setupTransition() {
    _sceneToBeModified = _inScene;
    _from = 0;
    _to = 100;
}

// A null result sends onEnter down its delay-only branch.
ProgressTimer* TransitionProgress::progressTimerNodeWithRenderTexture(RenderTexture*) { return nullptr; }

void TransitionProgress::onEnter() {
    TransitionScene::onEnter();
    setupTransition();

    const Size win = Director::getInstance()->getWinSize();
    RenderTexture* texture = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    // This check comes before the scenes or any action are touched, so finish is the only thing
    // left to do.
    if (!texture) {
        // No picture to reveal: go straight to the incoming scene rather than stay stuck.
        log("TransitionProgress: no picture of the scene can be taken; the transition ends at once");
        finish();
        return;
    }
    texture->getSprite()->setAnchorPoint(Point(0.5f, 0.5f));
    texture->setPosition(Point(win.width / 2, win.height / 2));
    texture->setAnchorPoint(Point(0.5f, 0.5f));

    // The scene is pictured once, as it stands at the start.
    texture->clear(0, 0, 0, 1);
    // What is visited between begin and end is drawn into the texture instead of the window. This
    // has to happen before hideOutShowIn, while the outgoing scene is still visible.
    texture->begin();
    _sceneToBeModified->visit();
    texture->end();

    // The live picture underneath is then the incoming scene.
    if (_sceneToBeModified == _outScene) hideOutShowIn();

    // Made once and used by whichever of the two branches below runs.
    CallFunc* finishCall = CallFunc::create(this, callfunc_selector(TransitionScene::finish));
    ProgressTimer* node = progressTimerNodeWithRenderTexture(texture);
    if (!node) {
        // Without a shape there is nothing to animate; the transition still lasts its duration.
        runAction(Sequence::create(DelayTime::create(_duration), finishCall, nullptr));
        return;
    }
    // The percentage runs evenly between the two bounds: with a duration of 2 and a range of 100
    // to 0, it is 50 after 1. Finish follows in the same sequence, so it cannot come before the
    // reveal is complete.
    node->runAction(Sequence::create(ProgressFromTo::create(_duration, _from, _to), finishCall, nullptr));
    addChild(node, 2, kTransitionProgressNodeTag);
}

// No pointer to the reveal node is kept, so it is found by the tag that onEnter gave it.
void TransitionProgress::onExit() {
    removeChildByTag(kTransitionProgressNodeTag, true);
    TransitionScene::onExit();
}

// The shape of one reveal over the picture, flipped upright and centred on the window.
static ProgressTimer* progressRevealNode(RenderTexture* texture, ProgressTimer::Type type, bool reverse,
                                         const Point* midpoint, const Point* barChangeRate, float percentage) {
    // The timer is built on the texture's own sprite, so the flip and the type act on the picture
    // just taken.
    ProgressTimer* node = ProgressTimer::create(texture->getSprite());
    node->getSprite()->setFlipY(true);
    node->setType(type);
    node->setReverseDirection(reverse);
    // A null midpoint or change rate leaves the timer's own default; the radial sweeps pass null
    // for both.
    if (midpoint) node->setMidpoint(*midpoint);
    if (barChangeRate) node->setBarChangeRate(*barChangeRate);
    // Set to the start of the range, so the node already looks right before its action first
    // updates it.
    node->setPercentage(percentage);
    const Size win = Director::getInstance()->getWinSize();
    node->setPosition(Point(win.width / 2, win.height / 2));
    node->setAnchorPoint(Point(0.5f, 0.5f));
    return node;
}

// The two radial shapes differ only in the reverse flag.
ProgressTimer* TransitionProgressRadialCCW::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return progressRevealNode(texture, ProgressTimer::Type::RADIAL, false, nullptr, nullptr, 100);
}

ProgressTimer* TransitionProgressRadialCW::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return progressRevealNode(texture, ProgressTimer::Type::RADIAL, true, nullptr, nullptr, 100);
}

ProgressTimer* TransitionProgressHorizontal::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    // A rate of (1, 0) changes the width alone, so the bar keeps the full height.
    const Point midpoint(1, 0), rate(1, 0);
    return progressRevealNode(texture, ProgressTimer::Type::BAR, false, &midpoint, &rate, 100);
}

ProgressTimer* TransitionProgressVertical::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    // A rate of (0, 1) changes the height alone, so the bar keeps the full width.
    const Point midpoint(0, 0), rate(0, 1);
    return progressRevealNode(texture, ProgressTimer::Type::BAR, false, &midpoint, &rate, 100);
}

ProgressTimer* TransitionProgressInOut::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    // The central midpoint with change on both axes gives a box around the centre. It starts at 0
    // to match the range of 0 to 100 in this class's setupTransition.
    const Point midpoint(0.5f, 0.5f), rate(1, 1);
    return progressRevealNode(texture, ProgressTimer::Type::BAR, false, &midpoint, &rate, 0);
}

ProgressTimer* TransitionProgressOutIn::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    // The same box as InOut, but starting at 100, since this class keeps the base range of 100 to
    // 0.
    const Point midpoint(0.5f, 0.5f), rate(1, 1);
    return progressRevealNode(texture, ProgressTimer::Type::BAR, false, &midpoint, &rate, 100);
}

}  // namespace tessera

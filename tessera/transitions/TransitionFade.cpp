/*
 * Implements two scene transitions that work through a layer added in onEnter and removed by its
 * tag in onExit. TransitionFade covers the screen with a colour, swaps the scenes while it is
 * covered and uncovers it again. TransitionCrossFade renders both scenes into textures once and
 * fades the outgoing picture away over the incoming one. Both run a chain of actions that calls
 * hideOutShowIn and then finish, except when the pictures cannot be made and finish is called
 * directly.
 */
#include "tessera/transitions/TransitionFade.h"

#include <GLES2/gl2.h>

#include "tessera/actions/CallFunc.h"
#include "tessera/actions/FadeIn.h"
#include "tessera/actions/FadeOut.h"
#include "tessera/actions/FadeTo.h"
#include "tessera/actions/Sequence.h"
#include "tessera/base/Create.h"
#include "tessera/base/Log.h"
#include "tessera/director/Director.h"
#include "tessera/layers/LayerColor.h"
#include "tessera/misc/RenderTexture.h"
#include "tessera/sprites/Sprite.h"

namespace tessera {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    // The cast picks the three-argument overload, since the bare name is ambiguous here.
    return makeAutoreleased<TransitionFade>(
        static_cast<bool (TransitionFade::*)(float, Scene*, const Color3B&)>(&TransitionFade::initWithDuration),
        duration, scene, color);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B(0, 0, 0));
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    _color = Color4B(0, 0, 0, 0);
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    // Alpha starts at 0 so that the layer is invisible until FadeIn raises it.
    _color = Color4B(color.r, color.g, color.b, 0);
    return true;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene) {
    return initWithDuration(duration, scene, Color3B(0, 0, 0));
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    LayerColor* layer = LayerColor::create(_color);
    // The incoming scene stays hidden until hideOutShowIn runs at full cover. With a duration of 1
    // second that is after 0.5 seconds, and the colour then takes another 0.5 seconds to clear.
    _inScene->setVisible(false);
    addChild(layer, 2, kTransitionFadeLayerTag);
    Node* fader = getChildByTag(kTransitionFadeLayerTag);
    const float half = _duration / 2;
    fader->runAction(Sequence::create(FadeIn::create(half),
                                      CallFunc::create(this, callfunc_selector(TransitionScene::hideOutShowIn)),
                                      FadeOut::create(half),
                                      CallFunc::create(this, callfunc_selector(TransitionScene::finish)), nullptr));
}

void TransitionFade::onExit() {
    TransitionScene::onExit();
    removeChildByTag(kTransitionFadeLayerTag, false);
}

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionCrossFade>(&TransitionScene::initWithDuration, duration, scene);
}

// A window-sized picture of `scene`, centred on the window; null when no render texture of that
// size can be made.
static RenderTexture* crossFadePicture(Scene* scene, const Size& win) {
    RenderTexture* picture = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (!picture) return nullptr;
    picture->getSprite()->setAnchorPoint(Point(0.5f, 0.5f));
    picture->setPosition(Point(win.width / 2, win.height / 2));
    picture->setAnchorPoint(Point(0.5f, 0.5f));
    picture->begin();
    scene->visit();
    picture->end();
    return picture;
}

void TransitionCrossFade::onEnter() {
    TransitionScene::onEnter();
    _showsPictures = false;
    const Size win = Director::getInstance()->getWinSize();
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 0));
    RenderTexture* inPicture = crossFadePicture(_inScene, win);
    // The second picture is tried only if the first was made, so testing outPicture alone covers
    // both.
    RenderTexture* outPicture = inPicture ? crossFadePicture(_outScene, win) : nullptr;
    if (!outPicture) {
        // Without the pictures there is nothing to blend: go straight to the incoming scene
        // rather than stay on a blank transition that never ends.
        log("TransitionCrossFade: no picture of the scenes can be taken; the transition ends at once");
        finish();
        return;
    }
    _showsPictures = true;

    // The incoming picture is added to what is behind it, and the outgoing one is mixed over that
    // by its alpha: at alpha 0.2 the result is 0.2 of the outgoing picture and 0.8 of what lies
    // below.
    inPicture->getSprite()->setBlendFunc(BlendFunc{GL_ONE, GL_ONE});
    outPicture->getSprite()->setBlendFunc(BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    // The outgoing picture is drawn over the incoming one and fades away.
    layer->addChild(inPicture);
    layer->addChild(outPicture);
    inPicture->getSprite()->setOpacity(255);
    outPicture->getSprite()->setOpacity(255);
    outPicture->getSprite()->runAction(
        Sequence::create(FadeTo::create(_duration, 0),
                         CallFunc::create(this, callfunc_selector(TransitionScene::hideOutShowIn)),
                         CallFunc::create(this, callfunc_selector(TransitionScene::finish)), nullptr));
    addChild(layer, 2, kTransitionFadeLayerTag);
}

void TransitionCrossFade::onExit() {
    removeChildByTag(kTransitionFadeLayerTag, false);
    TransitionScene::onExit();
}

void TransitionCrossFade::draw() {
    // While the pictures are shown they stand in for the scenes, so the base class drawing is
    // skipped; when no pictures could be made the flag is false and it runs as usual.
    if (!_showsPictures) TransitionScene::draw();
}

}  // namespace tessera

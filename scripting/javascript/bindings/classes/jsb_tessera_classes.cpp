#include "scripting/javascript/bindings/classes/jsb_tessera_classes.h"

#include "scripting/javascript/bindings/jsb_frame.h"

// The bound core classes in the order of the full core list, which puts every class after the
// class it extends; classes bound later take their places in it.
#define JSB_TESSERA_CLASSES(X) \
    X(Action)                  \
    X(FiniteTimeAction)        \
    X(ActionInstant)           \
    X(Hide)                    \
    X(Node)                    \
    X(Scene)                   \
    X(TransitionScene)         \
    X(TransitionEaseScene)     \
    X(TransitionMoveInL)       \
    X(TransitionMoveInB)       \
    X(NodeRGBA)                \
    X(TransitionMoveInT)       \
    X(TransitionMoveInR)       \
    X(ActionInterval)          \
    X(MoveBy)                  \
    X(MoveTo)                  \
    X(JumpBy)                  \
    X(ActionEase)              \
    X(EaseBounce)              \
    X(EaseBounceIn)            \
    X(TransitionRotoZoom)      \
    X(Director)                \
    X(Texture2D)               \
    X(EaseElastic)             \
    X(EaseElasticOut)          \
    X(EaseBackOut)             \
    X(TransitionSceneOriented) \
    X(TransitionFlipX)         \
    X(Spawn)                   \
    X(SkewTo)                  \
    X(SkewBy)                  \
    X(TransitionProgress)      \
    X(TransitionProgressVertical)\
    X(Layer)                   \
    X(FadeIn)                  \
    X(EaseSineInOut)           \
    X(TransitionFlipAngular)   \
    X(EaseElasticInOut)        \
    X(Show)                    \
    X(FadeOut)                 \
    X(CallFunc)                \
    X(TransitionZoomFlipAngular)\
    X(EaseRateAction)          \
    X(EaseIn)                  \
    X(EaseExponentialInOut)    \
    X(EaseBackInOut)           \
    X(EaseExponentialOut)      \
    X(Label)                   \
    X(DelayTime)               \
    X(SpriteBatchNode)         \
    X(LabelBMFont)             \
    X(TransitionFadeTR)        \
    X(TransitionFadeBL)        \
    X(EaseElasticIn)           \
    X(LayerRGBA)               \
    X(TransitionFadeDown)      \
    X(TransitionProgressHorizontal)\
    X(FlipX)                   \
    X(FlipY)                   \
    X(TransitionSplitCols)     \
    X(FadeTo)                  \
    X(Repeat)                  \
    X(Place)                   \
    X(EaseBounceOut)           \
    X(TintBy)                  \
    X(TransitionShrinkGrow)    \
    X(Sprite)                  \
    X(LabelTTF)                \
    X(LayerMultiplex)          \
    X(Blink)                   \
    X(JumpTo)                  \
    X(TransitionJumpZoom)      \
    X(Touch)                   \
    X(AnimationFrame)          \
    X(Camera)                  \
    X(LayerColor)              \
    X(LayerGradient)           \
    X(TargetedAction)          \
    X(RepeatForever)           \
    X(TransitionFlipY)         \
    X(TintTo)                  \
    X(ToggleVisibility)        \
    X(TransitionTurnOffTiles)  \
    X(RotateTo)                \
    X(TransitionSplitRows)     \
    X(TransitionProgressRadialCCW)\
    X(ScaleTo)                 \
    X(TransitionPageTurn)      \
    X(BezierBy)                \
    X(BezierTo)                \
    X(SpriteFrame)             \
    X(ActionManager)           \
    X(TransitionFade)          \
    X(TransitionZoomFlipX)     \
    X(TransitionCrossFade)     \
    X(TransitionSlideInL)      \
    X(TransitionSlideInT)      \
    X(Set)                     \
    X(TransitionProgressInOut) \
    X(EaseBackIn)              \
    X(Follow)                  \
    X(EaseInOut)               \
    X(TransitionZoomFlipY)     \
    X(ScaleBy)                 \
    X(Animation)               \
    X(EaseExponentialIn)       \
    X(EaseOut)                 \
    X(TransitionFadeUp)        \
    X(EaseSineOut)             \
    X(RotateBy)                \
    X(TransitionProgressOutIn) \
    X(Sequence)                \
    X(TransitionProgressRadialCW)\
    X(EaseBounceInOut)         \
    X(TransitionSlideInR)      \
    X(EaseSineIn)              \
    X(TransitionSlideInB)      \
    X(Speed)

JSB_CLASS_LIST(kTesseraClasses, JSB_TESSERA_CLASSES);

void register_all_tessera(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx, jsb::namespace_object(cx, global, "cc"));
    if (!ns) {
        return;
    }
    jsb::register_classes(cx, ns, kTesseraClasses);
}

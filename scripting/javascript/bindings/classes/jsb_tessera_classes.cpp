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
    X(NodeRGBA)                \
    X(ActionInterval)          \
    X(MoveBy)                  \
    X(MoveTo)                  \
    X(JumpBy)                  \
    X(ActionEase)              \
    X(EaseBounce)              \
    X(EaseBounceIn)            \
    X(Director)                \
    X(Texture2D)               \
    X(EaseElastic)             \
    X(EaseElasticOut)          \
    X(EaseBackOut)             \
    X(Spawn)                   \
    X(SkewTo)                  \
    X(SkewBy)                  \
    X(Layer)                   \
    X(FadeIn)                  \
    X(EaseSineInOut)           \
    X(EaseElasticInOut)        \
    X(Show)                    \
    X(FadeOut)                 \
    X(CallFunc)                \
    X(EaseRateAction)          \
    X(EaseIn)                  \
    X(EaseExponentialInOut)    \
    X(EaseBackInOut)           \
    X(EaseExponentialOut)      \
    X(Label)                   \
    X(DelayTime)               \
    X(SpriteBatchNode)         \
    X(LabelBMFont)             \
    X(EaseElasticIn)           \
    X(LayerRGBA)               \
    X(FlipX)                   \
    X(FlipY)                   \
    X(FadeTo)                  \
    X(Repeat)                  \
    X(Place)                   \
    X(EaseBounceOut)           \
    X(TintBy)                  \
    X(Sprite)                  \
    X(LabelTTF)                \
    X(LayerMultiplex)          \
    X(Blink)                   \
    X(JumpTo)                  \
    X(Touch)                   \
    X(AnimationFrame)          \
    X(Camera)                  \
    X(LayerColor)              \
    X(LayerGradient)           \
    X(TargetedAction)          \
    X(RepeatForever)           \
    X(TintTo)                  \
    X(ToggleVisibility)        \
    X(RotateTo)                \
    X(ScaleTo)                 \
    X(BezierBy)                \
    X(BezierTo)                \
    X(SpriteFrame)             \
    X(ActionManager)           \
    X(Set)                     \
    X(EaseBackIn)              \
    X(Follow)                  \
    X(EaseInOut)               \
    X(ScaleBy)                 \
    X(Animation)               \
    X(EaseExponentialIn)       \
    X(EaseOut)                 \
    X(EaseSineOut)             \
    X(RotateBy)                \
    X(Sequence)                \
    X(EaseBounceInOut)         \
    X(EaseSineIn)              \
    X(Speed)

JSB_CLASS_LIST(kTesseraClasses, JSB_TESSERA_CLASSES);

void register_all_tessera(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx, jsb::namespace_object(cx, global, "cc"));
    if (!ns) {
        return;
    }
    jsb::register_classes(cx, ns, kTesseraClasses);
}

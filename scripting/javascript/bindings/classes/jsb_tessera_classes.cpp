/*
 * Puts the bound engine classes into the script namespace "cc". A single macro list names the
 * classes, JSB_CLASS_LIST turns it into the table kTesseraClasses, and register_all_tessera hands
 * that table to the registration helper. The descriptions themselves are written elsewhere with
 * JSB_CLASS, whose second argument is the name used in the list. The order of the list is part of
 * its meaning, because a class can extend only one that is already registered.
 */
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
    X(AtlasNode)               \
    X(TransitionMoveInT)       \
    X(TransitionMoveInR)       \
    X(ActionInterval)          \
    X(ActionCamera)            \
    X(ProgressFromTo)          \
    X(MoveBy)                  \
    X(MoveTo)                  \
    X(JumpBy)                  \
    X(ActionEase)              \
    X(EaseBounce)              \
    X(EaseBounceIn)            \
    X(TransitionRotoZoom)      \
    X(Director)                \
    X(Scheduler)               \
    X(Texture2D)               \
    X(EaseElastic)             \
    X(EaseElasticOut)          \
    X(EaseBackOut)             \
    X(TransitionSceneOriented) \
    X(TransitionFlipX)         \
    X(Spawn)                   \
    X(AudioEngine)             \
    X(SkewTo)                  \
    X(SkewBy)                  \
    X(TransitionProgress)      \
    X(TransitionProgressVertical)\
    X(Layer)                   \
    X(TMXTiledMap)             \
    X(GridAction)              \
    X(Grid3DAction)            \
    X(FadeIn)                  \
    X(AnimationCache)          \
    X(FlipX3D)                 \
    X(FlipY3D)                 \
    X(EaseSineInOut)           \
    X(TransitionFlipAngular)   \
    X(EaseElasticInOut)        \
    X(Show)                    \
    X(FadeOut)                 \
    X(CallFunc)                \
    X(Waves3D)                 \
    X(TransitionZoomFlipAngular)\
    X(EaseRateAction)          \
    X(EaseIn)                  \
    X(EaseExponentialInOut)    \
    X(EaseBackInOut)           \
    X(EaseExponentialOut)      \
    X(Label)                   \
    X(Application)             \
    X(DelayTime)               \
    X(LabelAtlas)              \
    X(SpriteBatchNode)         \
    X(LabelBMFont)             \
    X(TransitionFadeTR)        \
    X(TransitionFadeBL)        \
    X(EaseElasticIn)           \
    X(TiledGrid3DAction)       \
    X(FadeOutTRTiles)          \
    X(FadeOutUpTiles)          \
    X(FadeOutDownTiles)        \
    X(TextureCache)            \
    X(LayerRGBA)               \
    X(ActionTween)             \
    X(TransitionFadeDown)      \
    X(TransitionProgressHorizontal)\
    X(TMXObjectGroup)          \
    X(TMXLayer)                \
    X(FlipX)                   \
    X(FlipY)                   \
    X(TransitionSplitCols)     \
    X(Timer)                   \
    X(FadeTo)                  \
    X(Repeat)                  \
    X(Place)                   \
    X(GLProgram)               \
    X(EaseBounceOut)           \
    X(RenderTexture)           \
    X(TintBy)                  \
    X(TransitionShrinkGrow)    \
    X(Sprite)                  \
    X(LabelTTF)                \
    X(ClippingNode)            \
    X(LayerMultiplex)          \
    X(Blink)                   \
    X(JumpTo)                  \
    X(TransitionJumpZoom)      \
    X(Touch)                   \
    X(AnimationFrame)          \
    X(TMXLayerInfo)            \
    X(TMXTilesetInfo)          \
    X(Camera)                  \
    X(GridBase)                \
    X(TiledGrid3D)             \
    X(Twirl)                   \
    X(LayerColor)              \
    X(FadeOutBLTiles)          \
    X(LayerGradient)           \
    X(TargetedAction)          \
    X(RepeatForever)           \
    X(PointArray)              \
    X(CardinalSplineTo)        \
    X(CardinalSplineBy)        \
    X(TransitionFlipY)         \
    X(TurnOffTiles)            \
    X(TintTo)                  \
    X(CatmullRomTo)            \
    X(ToggleVisibility)        \
    X(DrawNode)                \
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
    X(SpriteFrameCache)        \
    X(TransitionCrossFade)     \
    X(Ripple3D)                \
    X(TransitionSlideInL)      \
    X(TransitionSlideInT)      \
    X(StopGrid)                \
    X(Set)                     \
    X(ShakyTiles3D)            \
    X(PageTurn3D)              \
    X(Grid3D)                  \
    X(TransitionProgressInOut) \
    X(EaseBackIn)              \
    X(SplitRows)               \
    X(Follow)                  \
    X(Animate)                 \
    X(ShuffleTiles)            \
    X(ProgressTimer)           \
    X(EaseInOut)               \
    X(TransitionZoomFlipY)     \
    X(ScaleBy)                 \
    X(Lens3D)                  \
    X(Animation)               \
    X(TMXMapInfo)              \
    X(EaseExponentialIn)       \
    X(ReuseGrid)               \
    X(Liquid)                  \
    X(OrbitCamera)             \
    X(Waves)                   \
    X(EaseOut)                 \
    X(TransitionFadeUp)        \
    X(EaseSineOut)             \
    X(JumpTiles3D)             \
    X(SplitCols)               \
    X(MotionStreak)            \
    X(RotateBy)                \
    X(FileUtils)               \
    X(ProgressTo)              \
    X(TransitionProgressOutIn) \
    X(CatmullRomBy)            \
    X(Sequence)                \
    X(Shaky3D)                 \
    X(TransitionProgressRadialCW)\
    X(EaseBounceInOut)         \
    X(TransitionSlideInR)      \
    X(ParallaxNode)            \
    X(EaseSineIn)              \
    X(WavesTiles3D)            \
    X(TransitionSlideInB)      \
    X(Speed)                   \
    X(ShatteredTiles3D)

// To add a class, put its name anywhere after its parent. TransitionMoveInB, for example, names
// TransitionMoveInL as its parent and stands right behind it, while TransitionSlideInR comes far
// below TransitionSlideInL, which is just as good. Sorting the list by name would break this:
// TransitionFadeBL would then come before its parent TransitionFadeTR. Each line but the last
// needs its trailing backslash, or the macro ends early and the remaining names are left outside
// it.
JSB_CLASS_LIST(kTesseraClasses, JSB_TESSERA_CLASSES);

// Call this with the global object that scripts will run against. It returns nothing, so the
// caller gets no status from it when the namespace object cannot be had. The global arrives as a
// handle, which means that the caller keeps it rooted during the call.
void register_all_tessera(JSContext* cx, JS::HandleObject global) {
    // The namespace object is held in a root because registering classes allocates, and an
    // allocation may start a garbage collection. A bare pointer could then be left pointing to an
    // object that was freed or moved.
    JS::RootedObject ns(cx, jsb::namespace_object(cx, global, "cc"));
    if (!ns) {
        // Without a namespace object there is nowhere to put the classes, so none of them is
        // registered.
        return;
    }
    // The target is ns and not the global, so a script reaches a class as a member of cc, such as
    // cc.TransitionFade.
    jsb::register_classes(cx, ns, kTesseraClasses);
}

// "TransitionTurnOffTiles" and the tiled fades "TransitionFadeTR", "TransitionFadeBL",
// "TransitionFadeUp" and "TransitionFadeDown" (the last three reach `easeActionWithAction`
// through the TR class; each runs its own grid action).
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/ActionInterval.h"
#include "tessera/transitions/TransitionTiles.h"

namespace {
namespace JSB_FILE {

namespace turn_off {
using Self = tessera::TransitionTurnOffTiles;
#define JSB_PREFIX "js_tessera_TransitionTurnOffTiles_"
// This class is no relative of the tiled fades, its parent being TransitionScene, so it binds
// easeActionWithAction for itself.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(easeActionWithAction),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace turn_off

namespace fade_tr {
using Self = tessera::TransitionFadeTR;
// The prefix is replaced for each class written out by hand, so that create here is named
// "js_tessera_TransitionFadeTR_create".
#define JSB_PREFIX "js_tessera_TransitionFadeTR_"
// easeActionWithAction serves the BL, Up and Down classes as well, which have no entry for it.
// actionWithSize is bound again by each of them, so this entry is for TransitionFadeTR itself.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(easeActionWithAction),
    JSB_METHOD(actionWithSize),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace fade_tr

// Dir is pasted onto both names: Up gives the namespace Up_fade and the engine class
// tessera::TransitionFadeUp. Each namespace holds its own Self, kMethods and kStatics, which keeps
// the equal names apart. JSB_PREFIX is undefined by now and cannot be defined from within a macro,
// so the native names are built from #Dir.
#define JSB_TILE_FADE(Dir)                                                                      \
    namespace Dir##_fade {                                                                      \
    using Self = tessera::TransitionFade##Dir;                                                  \
    const JSFunctionSpec kMethods[] = {                                                         \
        JSB_FN("actionWithSize", jsb::Method, "js_tessera_TransitionFade" #Dir "_actionWithSize", \
               &Self::actionWithSize),                                                          \
        JSB_CTOR(Self),                                                                         \
        JS_FS_END,                                                                              \
    };                                                                                          \
    const JSFunctionSpec kStatics[] = {                                                         \
        JSB_FN("create", jsb::StaticChecked, "js_tessera_TransitionFade" #Dir "_create",        \
               &Self::create),                                                                  \
        JS_FS_END,                                                                              \
    };                                                                                          \
    }

// A new direction needs a line here, a JSB_TILE_FADE_CLASS line below and an entry in the core
// class list after TransitionFadeTR.
JSB_TILE_FADE(BL)
JSB_TILE_FADE(Up)
JSB_TILE_FADE(Down)
#undef JSB_TILE_FADE

}  // namespace JSB_FILE
}  // namespace

// As it has neither children nor a parent among the fades, its place among these descriptions does
// not matter.
JSB_CLASS(tessera::TransitionTurnOffTiles, TransitionTurnOffTiles, {
    .name = "TransitionTurnOffTiles",
    .parent = jsb::type<tessera::TransitionScene>,
    .constructor = jsb::strict<tessera::TransitionTurnOffTiles>,
    .methods = turn_off::kMethods,
    .statics = turn_off::kStatics,
});

// The three other fades extend this class, so scripts see them as kinds of TransitionFadeTR.
JSB_CLASS(tessera::TransitionFadeTR, TransitionFadeTR, {
    .name = "TransitionFadeTR",
    .parent = jsb::type<tessera::TransitionScene>,
    .constructor = jsb::strict<tessera::TransitionFadeTR>,
    .methods = fade_tr::kMethods,
    .statics = fade_tr::kStatics,
});

// Dir##_fade has to match the namespace made by JSB_TILE_FADE: BL leads to BL_fade::kMethods and
// BL_fade::kStatics. The macro stands outside the unnamed namespace, like the class descriptions
// written by hand above.
#define JSB_TILE_FADE_CLASS(Dir)                                           \
    JSB_CLASS(tessera::TransitionFade##Dir, TransitionFade##Dir, {         \
        .name = "TransitionFade" #Dir,                                     \
        .parent = jsb::type<tessera::TransitionFadeTR>,                    \
        .constructor = jsb::strict<tessera::TransitionFade##Dir>,        \
        .methods = Dir##_fade::kMethods,                                   \
        .statics = Dir##_fade::kStatics,                                   \
    })

JSB_TILE_FADE_CLASS(BL);
JSB_TILE_FADE_CLASS(Up);
JSB_TILE_FADE_CLASS(Down);

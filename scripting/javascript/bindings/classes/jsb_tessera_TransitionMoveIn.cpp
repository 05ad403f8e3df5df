// "TransitionMoveInL", "TransitionMoveInR", "TransitionMoveInT" and "TransitionMoveInB": the
// incoming scene moves in over the outgoing one. The R, T and B classes reach `action` and
// `easeActionWithAction` through the L class; the engine's own overrides run either way.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/ActionInterval.h"
#include "tessera/transitions/TransitionMoveIn.h"

namespace {
namespace JSB_FILE {

namespace left {
using Self = tessera::TransitionMoveInL;
// Joined with the literal "create" below, this gives "js_tessera_TransitionMoveInL_create". It has
// to stay defined until both tables are complete.
#define JSB_PREFIX "js_tessera_TransitionMoveInL_"
// The R, T and B classes have this one as their parent and bind only initScenes and ctor
// themselves. Removing action or easeActionWithAction here would therefore take it away from all
// four classes.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(action),
    JSB_METHOD(easeActionWithAction),
    JSB_METHOD(initScenes),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace left

// The other three differ from one another only in their engine class and native names.
#define JSB_MOVE_IN(Side)                                                                 \
    namespace Side##_side {                                                               \
    using Self = tessera::TransitionMoveIn##Side;                                         \
    const JSFunctionSpec kMethods[] = {                                                   \
        JSB_FN("initScenes", jsb::Method, "js_tessera_TransitionMoveIn" #Side "_initScenes", \
               &Self::initScenes),                                                        \
        JSB_CTOR(Self),                                                                   \
        JS_FS_END,                                                                        \
    };                                                                                    \
    const JSFunctionSpec kStatics[] = {                                                   \
        JSB_FN("create", jsb::StaticChecked, "js_tessera_TransitionMoveIn" #Side "_create", \
               &Self::create),                                                            \
        JS_FS_END,                                                                        \
    };                                                                                    \
    }

// Each use makes its own namespace, such as R_side, so that the names Self, kMethods and kStatics
// can repeat. A macro body cannot contain a #define, so JSB_PREFIX cannot be set for each side and
// the native names are spelled out inside the macro. The body ends with a namespace brace and
// needs no semicolon.
JSB_MOVE_IN(R)
JSB_MOVE_IN(T)
JSB_MOVE_IN(B)
#undef JSB_MOVE_IN

}  // namespace JSB_FILE
}  // namespace

// This is the only one of the four whose parent is TransitionScene, and it has to be registered
// before the other three.
JSB_CLASS(tessera::TransitionMoveInL, TransitionMoveInL, {
    .name = "TransitionMoveInL",
    .parent = jsb::type<tessera::TransitionScene>,
    .constructor = jsb::strict<tessera::TransitionMoveInL>,
    .methods = left::kMethods,
    .statics = left::kStatics,
});

// This is kept apart from JSB_MOVE_IN because the tables live in the unnamed namespace while the
// JSB_CLASS uses stand outside it. JSB_MOVE_IN_CLASS(R) refers to R_side::kMethods and
// R_side::kStatics, so JSB_MOVE_IN(R) has to come first.
#define JSB_MOVE_IN_CLASS(Side)                                                \
    JSB_CLASS(tessera::TransitionMoveIn##Side, TransitionMoveIn##Side, {       \
        .name = "TransitionMoveIn" #Side,                                      \
        .parent = jsb::type<tessera::TransitionMoveInL>,                       \
        .constructor = jsb::strict<tessera::TransitionMoveIn##Side>,         \
        .methods = Side##_side::kMethods,                                      \
        .statics = Side##_side::kStatics,                                      \
    })

JSB_MOVE_IN_CLASS(R);
JSB_MOVE_IN_CLASS(T);
JSB_MOVE_IN_CLASS(B);

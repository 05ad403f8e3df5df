// "TransitionSlideInL", "TransitionSlideInR", "TransitionSlideInB" and "TransitionSlideInT": both
// scenes slide together, the incoming one pushing the outgoing one out. The R, B and T classes
// reach `easeActionWithAction` through the L class.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/ActionInterval.h"
#include "tessera/transitions/TransitionSlideIn.h"

namespace {
namespace JSB_FILE {

namespace left {
using Self = tessera::TransitionSlideInL;
// The create entry below joins this with its own literal into
// "js_tessera_TransitionSlideInL_create". A prefix left over from another class would put the
// wrong class into the native names.
#define JSB_PREFIX "js_tessera_TransitionSlideInL_"
// Of these methods only easeActionWithAction is left for the R, B and T classes to inherit,
// because they bind action and initScenes themselves. It must stay in this table for them to have
// it.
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

// For R this makes the namespace R_side with its own Self, kMethods and kStatics. The native names
// are written in full because a macro body cannot hold the #define that would set JSB_PREFIX for
// each side. Both action and initScenes are bound again here, so a script call on one of these
// classes reaches the entry of that class and not the one of L.
#define JSB_SLIDE_IN(Side)                                                                  \
    namespace Side##_side {                                                                 \
    using Self = tessera::TransitionSlideIn##Side;                                          \
    const JSFunctionSpec kMethods[] = {                                                     \
        JSB_FN("action", jsb::Method, "js_tessera_TransitionSlideIn" #Side "_action",       \
               &Self::action),                                                              \
        JSB_FN("initScenes", jsb::Method, "js_tessera_TransitionSlideIn" #Side "_initScenes", \
               &Self::initScenes),                                                          \
        JSB_CTOR(Self),                                                                     \
        JS_FS_END,                                                                          \
    };                                                                                      \
    const JSFunctionSpec kStatics[] = {                                                     \
        JSB_FN("create", jsb::StaticChecked, "js_tessera_TransitionSlideIn" #Side "_create", \
               &Self::create),                                                              \
        JS_FS_END,                                                                          \
    };                                                                                      \
    }

// These uses take no semicolon, as the body ends with the closing brace of a namespace. The macro
// is undefined once the three sets of tables exist.
JSB_SLIDE_IN(R)
JSB_SLIDE_IN(B)
JSB_SLIDE_IN(T)
#undef JSB_SLIDE_IN

}  // namespace JSB_FILE
}  // namespace

// The other three name this class as their parent, so it comes before them in the core class list.
JSB_CLASS(tessera::TransitionSlideInL, TransitionSlideInL, {
    .name = "TransitionSlideInL",
    .parent = jsb::type<tessera::TransitionScene>,
    .constructor = jsb::strict<tessera::TransitionSlideInL>,
    .methods = left::kMethods,
    .statics = left::kStatics,
});

// Side must be a name already given to JSB_SLIDE_IN, because R here is pasted into
// R_side::kMethods and R_side::kStatics. The descriptions are a second macro since they stand
// outside the unnamed namespace that holds those tables.
#define JSB_SLIDE_IN_CLASS(Side)                                               \
    JSB_CLASS(tessera::TransitionSlideIn##Side, TransitionSlideIn##Side, {     \
        .name = "TransitionSlideIn" #Side,                                     \
        .parent = jsb::type<tessera::TransitionSlideInL>,                      \
        .constructor = jsb::strict<tessera::TransitionSlideIn##Side>,        \
        .methods = Side##_side::kMethods,                                      \
        .statics = Side##_side::kStatics,                                      \
    })

JSB_SLIDE_IN_CLASS(R);
JSB_SLIDE_IN_CLASS(B);
JSB_SLIDE_IN_CLASS(T);

// "TransitionRotoZoom", "TransitionJumpZoom" and "TransitionShrinkGrow": the zooming transitions.
// The first two have no methods of their own (their `ctor` is the transition base's).
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/ActionInterval.h"
#include "tessera/transitions/TransitionZoom.h"

namespace {
namespace JSB_FILE {

// With only a statics table each, this class and the next need no namespace of their own: the
// names kRotoZoomStatics and kJumpZoomStatics already differ.
const JSFunctionSpec kRotoZoomStatics[] = {
    JSB_FN("create", jsb::StaticChecked, "js_tessera_TransitionRotoZoom_create",
           &tessera::TransitionRotoZoom::create),
    JS_FS_END,
};

const JSFunctionSpec kJumpZoomStatics[] = {
    JSB_FN("create", jsb::StaticChecked, "js_tessera_TransitionJumpZoom_create",
           &tessera::TransitionJumpZoom::create),
    JS_FS_END,
};

namespace shrink_grow {
using Self = tessera::TransitionShrinkGrow;
#define JSB_PREFIX "js_tessera_TransitionShrinkGrow_"
// easeActionWithAction is what sets this class apart from the other two and gives it a method
// table, with a ctor entry made for its own type.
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
}  // namespace shrink_grow

}  // namespace JSB_FILE
}  // namespace

// No .methods is given, so that field keeps its default. Instances get draw, finish,
// initWithDuration and the rest from the TransitionScene parent.
JSB_CLASS(tessera::TransitionRotoZoom, TransitionRotoZoom, {
    .name = "TransitionRotoZoom",
    .parent = jsb::type<tessera::TransitionScene>,
    .constructor = jsb::strict<tessera::TransitionRotoZoom>,
    .statics = kRotoZoomStatics,
});

JSB_CLASS(tessera::TransitionJumpZoom, TransitionJumpZoom, {
    .name = "TransitionJumpZoom",
    .parent = jsb::type<tessera::TransitionScene>,
    .constructor = jsb::strict<tessera::TransitionJumpZoom>,
    .statics = kJumpZoomStatics,
});

JSB_CLASS(tessera::TransitionShrinkGrow, TransitionShrinkGrow, {
    .name = "TransitionShrinkGrow",
    .parent = jsb::type<tessera::TransitionScene>,
    .constructor = jsb::strict<tessera::TransitionShrinkGrow>,
    .methods = shrink_grow::kMethods,
    .statics = shrink_grow::kStatics,
});

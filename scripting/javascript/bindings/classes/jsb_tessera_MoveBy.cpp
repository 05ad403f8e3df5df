// "MoveBy" and "MoveTo": moves by a delta, or to a position.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/MoveBy.h"
#include "tessera/actions/MoveTo.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

namespace move_by {
using Self = tessera::MoveBy;
// Each class needs its own prefix, and the #undef after its tables lets the next block define the
// macro again with other text.
#define JSB_PREFIX "js_tessera_MoveBy_"
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(startWithTarget),
    JSB_METHOD(clone),
    JSB_METHOD(reverse),
    JSB_METHOD(initWithDuration),
    JSB_METHOD(update),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace move_by

namespace move_to {
using Self = tessera::MoveTo;
#define JSB_PREFIX "js_tessera_MoveTo_"
// reverse and update are not listed, so calling either on a MoveTo finds the entry of MoveBy, its
// parent class.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(startWithTarget),
    JSB_METHOD(clone),
    JSB_METHOD(initWithDuration),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace move_to

}  // namespace JSB_FILE
}  // namespace

// The types are written in full because each Self alias lives inside its own namespace; the
// qualified table names keep the two kMethods and kStatics apart.
JSB_CLASS(tessera::MoveBy, MoveBy, {
    .name = "MoveBy",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::plain<tessera::MoveBy>,
    .methods = move_by::kMethods,
    .statics = move_by::kStatics,
});

JSB_CLASS(tessera::MoveTo, MoveTo, {
    .name = "MoveTo",
    .parent = jsb::type<tessera::MoveBy>,
    .constructor = jsb::plain<tessera::MoveTo>,
    .methods = move_to::kMethods,
    .statics = move_to::kStatics,
});

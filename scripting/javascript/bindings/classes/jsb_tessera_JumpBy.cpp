// "JumpBy" and "JumpTo": parabolic jumps by a delta, or to a position.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/JumpBy.h"
#include "tessera/actions/JumpTo.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

namespace jump_by {
using Self = tessera::JumpBy;
#define JSB_PREFIX "js_tessera_JumpBy_"
// JumpTo has this class as its parent and does not list initWithDuration or update itself, so
// removing either entry here affects scripts that use JumpTo as well.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(startWithTarget),
    JSB_METHOD(clone),
    JSB_METHOD(reverse),
    JSB_METHOD(initWithDuration),
    JSB_METHOD(update),
    JSB_CTOR(Self),
    JS_FS_END,
};
// The address of create is passed without pick, which works while the function has a single
// overload.
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace jump_by

namespace jump_to {
using Self = tessera::JumpTo;
#define JSB_PREFIX "js_tessera_JumpTo_"
// Holds the operations JumpTo lists for itself: starting, cloning and reversing. The rest is left
// to the parent class.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(startWithTarget),
    JSB_METHOD(clone),
    JSB_METHOD(reverse),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace jump_to

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::JumpBy, JumpBy, {
    .name = "JumpBy",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::plain<tessera::JumpBy>,
    .methods = jump_by::kMethods,
    .statics = jump_by::kStatics,
});

// The parent is JumpBy rather than ActionInterval, which is what gives a JumpTo the methods
// missing from its own table.
JSB_CLASS(tessera::JumpTo, JumpTo, {
    .name = "JumpTo",
    .parent = jsb::type<tessera::JumpBy>,
    .constructor = jsb::plain<tessera::JumpTo>,
    .methods = jump_to::kMethods,
    .statics = jump_to::kStatics,
});

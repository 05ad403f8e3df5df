// "Sequence" and "Spawn": two finite-time actions one after the other, or at the same time. Their
// variadic `create` functions are hand-written elsewhere; these are the generated surfaces.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/actions/Sequence.h"
#include "tessera/actions/Spawn.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

// Both composites bind the same operations in the same order.
#define JSB_TWO_ACTION_METHODS          \
    JSB_METHOD(startWithTarget),        \
        JSB_METHOD(reverse),            \
        JSB_METHOD(clone),              \
        JSB_METHOD(stop),               \
        JSB_METHOD(update),             \
        JSB_METHOD(initWithTwoActions), \
        JSB_CTOR(Self), JS_FS_END

namespace sequence {
using Self = tessera::Sequence;
#define JSB_PREFIX "js_tessera_Sequence_"
const JSFunctionSpec kMethods[] = {JSB_TWO_ACTION_METHODS};
#undef JSB_PREFIX
}  // namespace sequence

namespace spawn {
using Self = tessera::Spawn;
#define JSB_PREFIX "js_tessera_Spawn_"
const JSFunctionSpec kMethods[] = {JSB_TWO_ACTION_METHODS};
#undef JSB_PREFIX
}  // namespace spawn

#undef JSB_TWO_ACTION_METHODS

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::Spawn, Spawn, {
    .name = "Spawn",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::plain<tessera::Spawn>,
    .methods = spawn::kMethods,
});

JSB_CLASS(tessera::Sequence, Sequence, {
    .name = "Sequence",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::plain<tessera::Sequence>,
    .methods = sequence::kMethods,
});

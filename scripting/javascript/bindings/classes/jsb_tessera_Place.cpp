// "Place": puts the target at a position at once.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/Place.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

using Self = tessera::Place;
// Adjacent literals join, so the prefix and "create" make "js_tessera_Place_create".
#define JSB_PREFIX "js_tessera_Place_"

// SpiderMonkey reads the entries up to JS_FS_END, so new ones go above it.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(reverse),
    JSB_METHOD(clone),
    JSB_METHOD(initWithPosition),
    JSB_METHOD(update),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

// A method missing from these tables is looked up on the ActionInstant prototype.
JSB_CLASS(tessera::Place, Place, {
    .name = "Place",
    .parent = jsb::type<tessera::ActionInstant>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});

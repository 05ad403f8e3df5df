// "Follow": keeps a followed node at the centre of the screen, optionally inside a world
// rectangle (the zero rectangle, the default, means no boundary).
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/Follow.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

using Self = tessera::Follow;
#define JSB_PREFIX "js_tessera_Follow_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(reverse),
    JSB_METHOD(clone),
    JSB_FN("initWithTarget", jsb::Method, JSB_PREFIX "initWithTarget", &Self::initWithTarget,
           tessera::Rect{}),
    JSB_METHOD(stop),
    JSB_METHOD(setBoudarySet),
    JSB_METHOD(step),
    JSB_METHOD(isDone),
    JSB_METHOD(isBoundarySet),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create, tessera::Rect{}),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::Follow, Follow, {
    .name = "Follow",
    .parent = jsb::type<tessera::Action>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});

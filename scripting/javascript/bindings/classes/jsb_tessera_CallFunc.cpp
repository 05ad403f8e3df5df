// "CallFunc": calls native code once when it fires. The scripts' own callback actions come from
// the hand-written `create`, which makes a CallFuncN reporting this class.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/actions/CallFunc.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

using Self = tessera::CallFunc;
#define JSB_PREFIX "js_tessera_CallFunc_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(execute),
    JSB_METHOD(reverse),
    JSB_METHOD(clone),
    JSB_METHOD(update),
    JSB_METHOD(getTargetCallback),
    JSB_METHOD(setTargetCallback),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::CallFunc, CallFunc, {
    .name = "CallFunc",
    .parent = jsb::type<tessera::ActionInstant>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
});

// "Set": the engine's set of objects. Scripts cannot construct it through the class object.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/base/Set.h"

namespace {
namespace JSB_FILE {

using Self = tessera::Set;
#define JSB_PREFIX "js_tessera_Set_"

// Copies made for scripts are autoreleased like every object scripts create: one a script keeps
// across frames is retained by the script.
constexpr auto kCopy = [](Self* set) -> Self* {
    Self* copy = set->copy();
    if (copy != nullptr) {
        copy->autorelease();
    }
    return copy;
};
constexpr auto kMutableCopy = [](Self* set) -> Self* {
    Self* copy = set->mutableCopy();
    if (copy != nullptr) {
        copy->autorelease();
    }
    return copy;
};

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(count),
    JSB_METHOD(addObject),
    JSB_FN("mutableCopy", jsb::Method, JSB_PREFIX "mutableCopy", kMutableCopy),
    JSB_METHOD(anyObject),
    JSB_METHOD(removeAllObjects),
    JSB_METHOD(removeObject),
    JSB_FN("copy", jsb::Method, JSB_PREFIX "copy", kCopy),
    JSB_METHOD(containsObject),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::Static, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::Set, Set, {
    .name = "Set",
    .constructor = jsb::placeholder,
    .methods = kMethods,
    .statics = kStatics,
});

// "gl" with its functions, and cc.GLNode.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "scripting/javascript/bindings/opengl/GLNode.h"
#include "scripting/javascript/bindings/opengl/jsb_opengl_core.h"

namespace {

using Self = tessera::GLNode;

// Arguments are ignored.
bool createGLNode(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The proxy ties the native node to the script object that is returned.
    js_proxy* proxy = js_get_or_create_proxy(cx, tessera::newAutoreleased<tessera::GLNode>());
    if (proxy == nullptr) return false;
    args.rval().setObject(*proxy->script_object);
    return true;
}

const JSFunctionSpec kMethods[] = {
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JS_FN("create", createGLNode, 0, JSB_FN_ATTRS),
    JS_FS_END,
};

}  // namespace

JSB_CLASS(tessera::GLNode, GLNode, {
    .name = "GLNode",
    .parent = jsb::type<tessera::Node>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});

// A further class needs its own JSB_CLASS block and an X entry here, from which the list for
// register_classes is made.
#define JSB_GL_CLASSES(X) X(GLNode)
JSB_CLASS_LIST(kGLClasses, JSB_GL_CLASSES);

// Puts `gl` on the global object first; if that fails, neither classes nor functions are
// registered. The functions are added later to the same object, so scripts see them through the
// global.
void register_jsb_opengl(JSContext* cx, JS::Handle<JSObject*> global) {
    JS::RootedObject gl(cx, JS_NewPlainObject(cx));
    JS::RootedValue value(cx, JS::ObjectValue(*gl));
    if (!gl || !JS_SetProperty(cx, global, "gl", value)) {
        return;
    }
    JS::RootedObject cc(cx, jsb::namespace_object(cx, global, "cc"));
    // Without the cc namespace only the classes are skipped; `gl` still gets its functions.
    if (cc) {
        jsb::register_classes(cx, cc, kGLClasses);
    }
    JS_DefineFunctions(cx, gl, gljs::kGeneratedFunctions);
    JS_DefineFunctions(cx, gl, gljs::kManualFunctions);
}

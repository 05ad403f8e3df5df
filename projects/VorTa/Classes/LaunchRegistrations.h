#pragma once
// The thirteen registration functions the application hands to the script host at launch, in
// the fixed order. Each takes the script context and the global object. Where the binding's own
// registration exists already, the function here calls it; the others are named no-ops that the
// issues bringing those bindings fill.
#include <vector>

#include "scripting/javascript/bindings/ScriptingCore.h"

namespace vorta {

void registerEngineClassBindings(JSContext* cx, JS::Handle<JSObject*> global);
void registerExtensionClassBindings(JSContext* cx, JS::Handle<JSObject*> global);
void registerExtensionDelegateBindings(JSContext* cx, JS::Handle<JSObject*> global);
void register_tessera_specifics(JSContext* cx, JS::Handle<JSObject*> global);
void registerSceneReaderBindings(JSContext* cx, JS::Handle<JSObject*> global);
void registerPhysicsBindings(JSContext* cx, JS::Handle<JSObject*> global);
void registerLocalStorageBindings(JSContext* cx, JS::Handle<JSObject*> global);
void registerGLBindings(JSContext* cx, JS::Handle<JSObject*> global);
void registerXMLHttpRequestClass(JSContext* cx, JS::Handle<JSObject*> global);
void registerWebSocketClass(JSContext* cx, JS::Handle<JSObject*> global);
void registerPluginProtocolBindings(JSContext* cx, JS::Handle<JSObject*> global);
void registerPluginExtraBindings(JSContext* cx, JS::Handle<JSObject*> global);
void registerVideoBindings(JSContext* cx, JS::Handle<JSObject*> global);

// The thirteen, in launch order (the video class last).
const std::vector<RegistrationFunction>& launchRegistrations();

}  // namespace vorta

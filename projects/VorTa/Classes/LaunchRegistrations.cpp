#include "projects/VorTa/Classes/LaunchRegistrations.h"

#include <jsapi.h>

#include "os/foundation/Settings.h"
#include "plugin/jsbindings/jsb_pluginx_extension.h"
#include "plugin/jsbindings/jsb_pluginx_protocols.h"
#include "plugin/plugins/BuiltInPlugins.h"
#include "projects/VorTa/Classes/RegisterVideoJS.h"
#include "projects/VorTa/Classes/UserTarvo.h"
#include "scripting/javascript/bindings/XMLHTTPRequest.h"
#include "scripting/javascript/bindings/chipmunk/js_bindings_chipmunk_core.h"
#include "scripting/javascript/bindings/classes/jsb_tessera_classes.h"
#include "scripting/javascript/bindings/extension/js_bindings_ccbreader.h"
#include "scripting/javascript/bindings/extension/jsb_tessera_extension_classes.h"
#include "scripting/javascript/bindings/extension/jsb_tessera_extension_manual.h"
#include "scripting/javascript/bindings/js_bindings_system_functions.h"
#include "scripting/javascript/bindings/opengl/jsb_opengl_core.h"
#include "scripting/javascript/bindings/jsb_websocket.h"
#include "scripting/javascript/bindings/manual/jsb_tessera_specifics.h"

namespace vorta {

// Every bound engine class into "cc".
void registerEngineClassBindings(JSContext* cx, JS::Handle<JSObject*> global) { register_all_tessera(cx, global); }

// The extension classes in "cc", the scene reader and its animation manager among them.
void registerExtensionClassBindings(JSContext* cx, JS::Handle<JSObject*> global) {
    register_extension_classes(cx, global);
}

// Script objects as delegates and data sources: setDelegate, setDataSource and cc.TableView.create.
void registerExtensionDelegateBindings(JSContext* cx, JS::Handle<JSObject*> global) {
    register_extension_manual(cx, global);
}

// The hand-written engine natives, over the classes registered before them.
void register_tessera_specifics(JSContext* cx, JS::Handle<JSObject*> global) { ::register_tessera_specifics(cx, global); }

// The scene reader glue: cc._Reader.create and loadScene, load on readers and the completion
// callback of animation managers.
void registerSceneReaderBindings(JSContext* cx, JS::Handle<JSObject*> global) {
    register_tesserabuilder_glue(cx, global);
}

// The physics namespace "cp" and the physics nodes in "cc".
void registerPhysicsBindings(JSContext* cx, JS::Handle<JSObject*> global) { register_chipmunk_bindings(cx, global); }

// sys.localStorage.
void registerLocalStorageBindings(JSContext* cx, JS::Handle<JSObject*> global) { register_jsb_localStorage(cx, global); }

// The "gl" namespace and cc.GLNode.
void registerGLBindings(JSContext* cx, JS::Handle<JSObject*> global) { register_jsb_opengl(cx, global); }

// The global XMLHttpRequest class.
void registerXMLHttpRequestClass(JSContext* cx, JS::Handle<JSObject*> global) {
    register_jsb_XMLHttpRequest(cx, global);
}

// The global WebSocket class.
void registerWebSocketClass(JSContext* cx, JS::Handle<JSObject*> global) { register_jsb_websocket(cx, global); }

namespace {

// isPlatformConfigured(): true when the settings "UserTarvo" hands the kit (the platform's and the
// kit's application ids and keys) are all given, so that a game can leave its platform items out
// where they could not work. It says only whether they are set, never what they hold.
bool js_isPlatformConfigured(JSContext* cx, unsigned argc, JS::Value* vp) {
    (void)cx;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const os::Settings& settings = os::Settings::instance();
    bool configured = true;
    for (const char* key : {UserTarvo::kPlatformAppIdSetting, UserTarvo::kPlatformAppKeySetting,
                            UserTarvo::kKitAppIdSetting, UserTarvo::kKitAppKeySetting})
        configured = configured && !settings.getString(key).empty();
    args.rval().setBoolean(configured);
    return true;
}

}  // namespace

// The plugin framework classes in "plugin"; the game's plugins (the built-in ones and the user and
// payment plugin "UserTarvo") are loadable by name from here on, and the global
// isPlatformConfigured() tells whether the platform's settings are given.
void registerPluginProtocolBindings(JSContext* cx, JS::Handle<JSObject*> global) {
    tessera::plugin::registerBuiltInPlugins();
    registerUserTarvo();
    register_all_pluginx_protocols(cx, global);
    JS_DefineFunction(cx, global, "isPlatformConfigured", js_isPlatformConfigured, 0,
                      JSPROP_READONLY | JSPROP_PERMANENT);
}

// The plugin framework's listener setters, call-by-name functions and PluginParam.
void registerPluginExtraBindings(JSContext* cx, JS::Handle<JSObject*> global) { register_plugin_extras(cx, global); }

// The movie class in "videospace".
void registerVideoBindings(JSContext* cx, JS::Handle<JSObject*> global) { register_vorta_video(cx, global); }

const std::vector<RegistrationFunction>& launchRegistrations() {
    static const std::vector<RegistrationFunction> list = {
        registerEngineClassBindings,   registerExtensionClassBindings, registerExtensionDelegateBindings,
        register_tessera_specifics,       registerSceneReaderBindings,    registerPhysicsBindings,
        registerLocalStorageBindings,  registerGLBindings,             registerXMLHttpRequestClass,
        registerWebSocketClass,        registerPluginProtocolBindings, registerPluginExtraBindings,
        registerVideoBindings,
    };
    return list;
}

}  // namespace vorta

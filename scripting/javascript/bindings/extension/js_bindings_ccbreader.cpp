/*
 * Lets scripts load scene documents and routes events from the loaded nodes back into script
 * functions. register_tesserabuilder_glue hangs four functions on script classes that must already
 * exist, and quietly adds nothing without `_Reader`. A reader made by `create` uses a shared
 * library that holds JSLayerLoader, whose nodes are CCBScriptCallbackProxy objects. Such a proxy
 * hands out its own handlers while selectors are resolved, keeps the name, and later calls that
 * name on its owner. Completed animations take a separate path, through a JSCCBAnimationWrapper
 * given to the animation manager.
 */
#include "scripting/javascript/bindings/extension/js_bindings_ccbreader.h"

#include <js/PropertyAndElement.h>

#include "extensions/CCBReader/CCBAnimationManager.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/NodeLoaderLibrary.h"
#include "scripting/javascript/bindings/ScriptCallGuard.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/js_proxy.h"
#include "scripting/javascript/bindings/jsb_conv.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "scripting/javascript/bindings/jsb_native.h"
#include "scripting/javascript/bindings/jsb_precondition.h"
#include "tessera/base/Create.h"
#include "tessera/director/Director.h"
#include "tessera/scene/Scene.h"

using tessera::extension::CCBAnimationManager;
using tessera::extension::CCBReader;
using tessera::extension::NodeLoaderLibrary;

// ---- the callback proxy ----

CCBScriptCallbackProxy::CCBScriptCallbackProxy() : _owner(tessera::adoptRetained(new JSCallbackWrapper())) {}

CCBScriptCallbackProxy::~CCBScriptCallbackProxy() = default;

CCBScriptCallbackProxy* CCBScriptCallbackProxy::create() {
    return tessera::makeAutoreleased<CCBScriptCallbackProxy>();
}

tessera::extension::SEL_MenuHandler CCBScriptCallbackProxy::onResolveCCBCCMenuItemSelector(tessera::Object*,
                                                                                           const char* name) {
    // A null name becomes the empty string, since a std::string must not be assigned from a null
    // pointer.
    _callbackName = name ? name : "";
    // Selector names may carry colons that a script function name cannot: "onPlay:" is kept as
    // "onPlay".
    std::erase(_callbackName, ':');
    return menu_selector(CCBScriptCallbackProxy::menuItemCallback);
}

tessera::extension::SEL_ControlHandler CCBScriptCallbackProxy::onResolveCCBCCControlSelector(tessera::Object*,
                                                                                             const char* name) {
    // Shares _callbackName with the menu-item resolver, so the later of the two calls decides
    // which function both handlers run.
    _callbackName = name ? name : "";
    std::erase(_callbackName, ':');
    return cccontrol_selector(CCBScriptCallbackProxy::controlCallback);
}

bool CCBScriptCallbackProxy::onAssignCCBMemberVariable(tessera::Object*, const char*, tessera::Node*) { return true; }

tessera::extension::CCBSelectorResolver* CCBScriptCallbackProxy::createNew() {
    // The caller receives the reference from `new` and has to release it or pass it on.
    auto* proxy = new CCBScriptCallbackProxy();
    // Replaces the wrapper the constructor has just made with the shared one, so an owner set
    // later through either proxy is seen by both. The callback name is not carried over and starts
    // empty.
    proxy->_owner = _owner;
    return proxy;
}

JS::Value CCBScriptCallbackProxy::getJSOwner() const { return _owner->getCallbackThis(); }

void CCBScriptCallbackProxy::callOwner() {
    ScriptingCore* host = ScriptingCore::getInstance();
    JSContext* cx = host->getContext();
    if (!cx) return;
    // Rooted because the call below can run the garbage collector, which may move or free an
    // object held only by a raw value.
    JS::RootedValue owner(cx, getJSOwner());
    if (!owner.isObject()) return;
    // The script function may drop the last other reference to this proxy, and the name passed
    // below points into its _callbackName.
    tessera::Retained<tessera::Object> keep(this);
    host->callFunctionByName(owner, _callbackName.c_str(), JS::HandleValueArray::empty());
}

// The sender is dropped here, as are sender and event in the control handler, so the script
// function gets no arguments.
void CCBScriptCallbackProxy::menuItemCallback(tessera::Object*) { callOwner(); }

void CCBScriptCallbackProxy::controlCallback(tessera::Object*, int) { callOwner(); }

JSLayerLoader* JSLayerLoader::loader() { return tessera::newAutoreleased<JSLayerLoader>(); }

tessera::Node* JSLayerLoader::createNode(tessera::Node*, CCBReader*) { return CCBScriptCallbackProxy::create(); }

// ---- the completion callback ----

void JSCCBAnimationWrapper::animationCompleteCallback() {
    if (!isCurrent()) return;
    JSContext* cx = ScriptingCore::getInstance()->getContext();
    if (!cx) return;
    JS::RootedValue function(cx, getCallbackFunction());
    JS::RootedValue thisValue(cx, getCallbackThis());
    // Only undefined stops the call. A null `this` passes and reaches the function as null, with
    // no target object for the guard.
    if (function.isUndefined() || thisValue.isUndefined()) return;
    tessera::Retained<JSCCBAnimationWrapper> keep(this);  // the function may replace it
    JS::RootedObject target(cx, thisValue.isObject() ? &thisValue.toObject() : nullptr);
    ScriptCallGuard guard(cx, target);
    JS::RootedValue result(cx);
    JS::Call(cx, thisValue, function, JS::HandleValueArray::empty(), &result);
}

// ---- the script functions ----

namespace {

// Gives null for a primitive without looking further, because toObject() may only be used on an
// object. Callers turn null into an error.
template <class T>
T* nativeOf(JS::HandleValue value) {
    return value.isObject() ? js_proxy_native_as<T>(js_proxy_for_jsobject(&value.toObject())) : nullptr;
}

// The call's result: the proxy's script object, or null when there is none (false when making it
// threw).
bool proxyResult(JSContext* cx, const JS::CallArgs& args, js_proxy* proxy) {
    if (!proxy) {
        if (JS_IsExceptionPending(cx)) return false;
        args.rval().setNull();
        return true;
    }
    args.rval().setObject(*proxy->script_object);
    return true;
}

// cc._Reader.create(): a reader over the process-wide library, which then knows the script layer.
bool readerCreate(JSContext* cx, const JS::CallArgs& args) {
    NodeLoaderLibrary* library = NodeLoaderLibrary::getInstance();
    // Changes the shared library rather than this one reader, and runs again on each create()
    // call.
    library->registerNodeLoader("", JSLayerLoader::loader());
    auto* reader = new CCBReader(library);
    // Handed to the autorelease pool before the script object is made, so the reader is still
    // released if that step fails.
    reader->autorelease();
    return proxyResult(cx, args, js_get_or_create_proxy<CCBReader>(cx, reader));
}

// The arguments of "load" and "loadScene" read into a call of the reader; the result's script
// object (of class T), or null when nothing was read.
template <class T, T* (CCBReader::*Read1)(const char*), T* (CCBReader::*Read2)(const char*, tessera::Object*),
          T* (CCBReader::*Read3)(const char*, tessera::Object*, const tessera::Size&)>
bool readerLoad(JSContext* cx, const JS::CallArgs& args, const char* name) {
    // `this` is checked before the arguments. loadScene sits on the class and not on the
    // prototype, so a script has to supply the reader itself, as in
    // cc._Reader.loadScene.call(reader, file).
    CCBReader* reader = nativeOf<CCBReader>(args.thisv());
    JSB_PRECONDITION3(reader != nullptr, cx, false, name, jsb::kInvalidNative);
    const unsigned argc = args.length();
    // Any other count is an error the script can catch, like every count error of the bindings.
    if (argc < 1 || argc > 3) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments");
        return false;
    }
    tessera::Object* owner = nullptr;
    // With three arguments the owner is still required: null or undefined in its place is refused,
    // not skipped.
    if (argc >= 2) {
        owner = nativeOf<tessera::Object>(args[1]);
        JSB_PRECONDITION3(owner != nullptr, cx, false, name, jsb::kInvalidNative);
    }
    std::string file;
    bool ok = jsb::Conv<std::string>::from(cx, args[0], &file);
    tessera::Size size;
    // The size is converted even when the file name has failed, and `&& ok` keeps that earlier
    // failure: a bad name with a good size gives true && false, so the call is refused below.
    if (argc == 3) ok = jsb::Conv<tessera::Size>::from(cx, args[2], &size) && ok;
    JSB_PRECONDITION3(ok, cx, false, name, jsb::kErrorProcessing);

    tessera::Retained<CCBReader> keep(reader);
    // The count is 1, 2 or 3 by now, so the last arm means exactly three; load(file, owner) has
    // argc 2 and takes Read2.
    T* result = argc == 1   ? (reader->*Read1)(file.c_str())
                : argc == 2 ? (reader->*Read2)(file.c_str(), owner)
                            : (reader->*Read3)(file.c_str(), owner, size);
    // A failed read gives a null result, which scripts see as null unless an exception is pending.
    return proxyResult(cx, args, result ? js_get_or_create_proxy<T>(cx, result) : nullptr);
}

bool readerLoadNodes(JSContext* cx, const JS::CallArgs& args) {
    // One overloaded name is passed three times; the parameter types of the template select the
    // one-, two- and three-argument versions.
    return readerLoad<tessera::Node, &CCBReader::readNodeGraphFromFile, &CCBReader::readNodeGraphFromFile,
                      &CCBReader::readNodeGraphFromFile>(cx, args, "js_tessera_CCBReader_readNodeGraphFromFile");
}

bool readerLoadScene(JSContext* cx, const JS::CallArgs& args) {
    return readerLoad<tessera::Scene, &CCBReader::createSceneWithNodeGraphFromFile,
                      &CCBReader::createSceneWithNodeGraphFromFile, &CCBReader::createSceneWithNodeGraphFromFile>(
        cx, args, "js_tessera_CCBReader_createSceneWithNodeGraphFromFile");
}

// animationManager.setCompletedAnimationCallback(target, fn): fn runs with target as `this` after
// each completed sequence (after the manager's delegate).
bool setCompletedAnimationCallback(JSContext* cx, const JS::CallArgs& args) {
    constexpr const char* kName = "js_tessera_CCBAnimationManager_setCompletedAnimationCallback";
    // Only an empty call is refused, which makes args[0] valid below. A lone target is accepted
    // and leaves the wrapper's function unset; arguments past the second are ignored.
    if (args.length() == 0) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments");
        return false;
    }
    CCBAnimationManager* manager = nativeOf<CCBAnimationManager>(args.thisv());
    // Past this check `this` is known to be an object, which the toObject() call further down
    // relies on.
    JSB_PRECONDITION3(manager != nullptr, cx, false, kName, jsb::kInvalidNative);
    auto* wrapper = new JSCCBAnimationWrapper();
    wrapper->autorelease();
    wrapper->setCallbackThis(args[0]);
    if (args.length() >= 2) wrapper->setCallbackFunction(args[1]);
    manager->setAnimationCompletedCallback(wrapper, callfunc_selector(JSCCBAnimationWrapper::animationCompleteCallback));
    // The manager's script object keeps both values for as long as it lives.
    JS::RootedObject self(cx, &args.thisv().toObject());
    ScriptingCore* host = ScriptingCore::getInstance();
    host->storeReservedSlot(0, self, args[0]);
    // args.get(1) yields undefined when there is no second argument, where args[1] would read out
    // of range.
    host->storeReservedSlot(1, self, args.get(1));
    args.rval().setBoolean(true);
    return true;
}

// Scripts can neither reassign nor delete the functions defined with these attributes.
constexpr unsigned kGlueAttrs = JSPROP_READONLY | JSPROP_PERMANENT;

// A null object is skipped, so a class without a prototype loses its function but does not stop
// the others.
void define(JSContext* cx, JSObject* on, const char* name, JSNative native) {
    if (!on) return;
    JS::RootedObject object(cx, on);
    // The 2 is just the `length` scripts see on the function, not a limit: the load functions
    // accept three arguments.
    JS_DefineFunction(cx, object, name, native, 2, kGlueAttrs);
}

}  // namespace

void register_tesserabuilder_glue(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx, jsb::namespace_object(cx, global, "cc"));
    if (!ns) return;
    JS::RootedValue readerClass(cx);
    if (!JS_GetProperty(cx, ns, "_Reader", &readerClass) || !readerClass.isObject()) {
        // A lookup that threw leaves an exception pending, which would otherwise surface in
        // whatever runs next on this context.
        JS_ClearPendingException(cx);
        return;
    }
    define(cx, &readerClass.toObject(), "create", jsb::native<readerCreate>);
    define(cx, &readerClass.toObject(), "loadScene", jsb::native<readerLoadScene>);
    // `load` goes on the prototype, so reader.load(file) passes the reader as `this`; the two
    // functions above go on the class object.
    define(cx, jsb::prototype<CCBReader>(), "load", jsb::native<readerLoadNodes>);
    define(cx, jsb::prototype<CCBAnimationManager>(), "setCompletedAnimationCallback",
           jsb::native<setCompletedAnimationCallback>);
}

#pragma once
// The one script host: owns the SpiderMonkey context and the global object, keeps the ordered list
// of registration functions that put the script API on the global, loads and runs script files,
// and is the engine's script engine (object deaths and events arrive here).
//
// This header names JSAPI types only by declaration, so code that merely drives the host (the
// application delegate) compiles without the mozjs include flags.
#include <cstdint>
#include <functional>

#include "os/foundation/Registration.h"
#include "tessera/base/ScriptEngineProtocol.h"
#include "tessera/input/TouchPhase.h"

struct JSContext;
class JSObject;
namespace JS {
class Value;
class HandleValueArray;
template <typename T>
class Handle;
template <typename T>
class MutableHandle;
}  // namespace JS

namespace tessera {
class Object;
class Set;
class Touch;
struct ScriptEvent;
}  // namespace tessera

// A registration function defines script classes, functions and namespace objects on the global.
using RegistrationFunction = void (*)(JSContext* cx, JS::Handle<JSObject*> global);

class ScriptingCore : public tessera::ScriptEngineProtocol {
public:
    // The host, made on the first call; its construction puts register_core_globals first in the
    // registration list.
    static ScriptingCore* getInstance();

    // Shuts the VM down.
    ~ScriptingCore() override;

    // SpiderMonkey's process-wide start (once; JS_ShutDown follows at process exit). The host
    // calls it before its first VM; tools that use the engine without a host call it themselves.
    static void initProcess();

    // Appends a registration function; no duplicate test. Functions added after startVM run only
    // when the VM is created again.
    void addRegistrationCallback(RegistrationFunction function);

    // Creates the VM (exactly createVM). False, with a log line, when any step fails; the host is
    // then left without a VM.
    bool startVM();
    // Creates the context and the global object and runs every registration function in order.
    // A VM that already exists is torn down first.
    bool createVM();
    // Destroys the VM and everything tied to it: every teardown listener runs, every proxy pair,
    // type record and host root is dropped, then the context goes. Never from inside a running
    // script (a script asks for a restart with __restartVM, which is deferred).
    void shutDownVM();
    // Drops every proxy pair (the native and script objects are not touched).
    static void unrootAllProxies(JSContext* cx);

    JSContext* getContext() const { return _cx; }
    // The global object, or null without a VM. Callers root it before anything can collect.
    JSObject* getGlobal() const;

    // Runs one script file: resolved through FileUtils; its precompiled ".jsc" when that exists
    // and checks. Null global/context mean the host's. Returns the success of the run.
    bool evaluateFile(const char* path, JSObject* global = nullptr, JSContext* cx = nullptr);

    // A restart asked for by a script: performed once control is back in the run loop, so no
    // script (and no rooted native frame) is on the stack when the old context goes.
    void requestRestart();
    bool isRestartPending() const { return _restartPending; }
    // Performs a pending restart now (the run-loop task does this); false when none was pending or
    // a script is still running.
    bool performPendingRestart();

    // Teardown listeners: code that keeps script values rooted registers a function that releases
    // them; shutDownVM calls every listener, last added first, before the context goes, then
    // forgets them all. The listener stays registered while its handle lives (the holder keeps
    // it and lets it go when it dies).
    [[nodiscard]] os::Registration addTeardownListener(std::function<void()> listener);

    // Counts VM creations; holders compare it to know whether their context still exists.
    unsigned int vmGeneration() const { return _generation; }
    // Depth of native-to-script entries in progress (ScriptCallGuard).
    int scriptDepth() const { return _depth; }

    // tessera::ScriptEngineProtocol
    int getScriptKind() override { return tessera::kScriptKindJavaScript; }
    void removeProxiesOfObject(tessera::Object* object) override;
    void dropScriptHandler(int) override {}
    // The engine's events (node life cycle, menu items, touches, keys, the accelerometer) become
    // calls of the script function of that name on the native's script object. 0 for a null
    // event, an ignored kind or a native without script object.
    int dispatchEvent(tessera::ScriptEvent* event) override;

    // Calls the function property `name` of `owner` (an object) with `args` through the call
    // guard. False when the owner is no object, has no such property or it is undefined, or the
    // call failed.
    bool callFunctionByName(JS::Handle<JS::Value> owner, const char* name,
                            const JS::HandleValueArray& args, JS::MutableHandle<JS::Value> result);
    bool callFunctionByName(JS::Handle<JS::Value> owner, const char* name,
                            const JS::HandleValueArray& args);
    // Calls `name` on the native's script object with one argument (the object, or null). True
    // only when the function exists and returned the boolean true.
    bool callFunctionWithObject(tessera::Object* native, const char* name, JSObject* argument);
    // Keeps a value in slot 0 or 1 of a script object: its reserved slot where its class has one,
    // otherwise the side slot of its proxy record. False when neither exists.
    bool storeReservedSlot(int slot, JS::Handle<JSObject*> object, JS::Handle<JS::Value> value);
    // The value storeReservedSlot keeps (undefined when none).
    JS::Value loadReservedSlot(int slot, JS::Handle<JSObject*> object);

    // Touches for a script delegate object (the all-at-once and the one-by-one events); each
    // returns 1. The touches' script objects live only for the call.
    int sendTouchesToJSObject(tessera::TouchPhase action, tessera::Set* touches,
                              JS::Handle<JSObject*> target);
    int sendTouchToJSObject(tessera::TouchPhase action, tessera::Touch* touch,
                            JS::Handle<JSObject*> target);
    // As above, writing the function's return value into `result` when the function exists.
    int sendTouchToJSObjectWithResult(tessera::TouchPhase action, tessera::Touch* touch,
                                      JS::Handle<JSObject*> target,
                                      JS::MutableHandle<JS::Value> result);

    // Reports the pending exception into script_log and clears it (nothing when none is pending).
    // For native callbacks that must not leave an exception to the script that called into the
    // engine (a menu item's callback run by a script's activate()).
    void reportPendingException();

private:
    friend class ScriptCallGuard;

    ScriptingCore();
    ScriptingCore(const ScriptingCore&) = delete;
    ScriptingCore& operator=(const ScriptingCore&) = delete;

    void teardownVM();

    JSContext* _cx = nullptr;
    unsigned int _generation = 0;
    int _depth = 0;
    bool _restartPending = false;
};

// The first registration function: makes sure "cc" exists and defines the host's own globals.
void register_core_globals(JSContext* cx, JS::Handle<JSObject*> global);

// The host's message sink: formats into one buffer that the next message overwrites and prints
// nothing, unless the setting "script.logToEngine" is on: then every message also goes to the
// engine log. Script "log", uncaught script errors and some conversions end here.
void script_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The last message, or null when there is none (the buffer is freed with the VM).
const char* script_log_text();

/*
 * Brings the SpiderMonkey VM up, runs script files in it, reports uncaught errors and tears it
 * down so that it can start again in the same process. createVM makes the context and global and
 * calls the registration functions, a list that survives restarts; teardownVM drops what is rooted
 * in the context before destroying it. Scripts reach evaluateFile through require and
 * executeScript. It holds a ScriptCallGuard, whose depth count decides when a pending exception is
 * reported and blocks shutdown of a running VM. A restart asked for by a script therefore waits in
 * the run loop until the depth is zero.
 */
#include "scripting/javascript/bindings/ScriptingCore.h"

#include <js/BuildId.h>
#include <js/CompilationAndEvaluation.h>
#include <js/CompileOptions.h>
#include <js/Context.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/GCAPI.h>
#include <js/Initialization.h>
#include <js/PropertyAndElement.h>
#include <js/Realm.h>
#include <js/Stack.h>
#include <js/String.h>
#include <jsapi.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "scripting/javascript/bindings/ScriptCallGuard.h"
#include "scripting/javascript/bindings/js_manual_conversions.h"
#include "scripting/javascript/bindings/js_proxy.h"
#include "scripting/javascript/bindings/js_type_class.h"
#include "scripting/javascript/bindings/jsb_builtin_code.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "scripting/javascript/bindings/jsb_precondition.h"
#include "scripting/javascript/bindings/jsc_container.h"
#include "tessera/base/Log.h"
#include "tessera/base/Object.h"
#include "tessera/base/Version.h"
#include "tessera/platform/FileUtils.h"

namespace {

// 8388608 bytes, in force while the built-in code is set up; createVM raises the limit right
// afterwards.
constexpr uint32_t kHeapBytes = 8u * 1024 * 1024;
constexpr size_t kNativeStackQuota = 500000;
// Room for 16384 bytes of text and the terminating zero; script_log cuts a longer message there.
constexpr size_t kScriptLogSize = 16385;
constexpr const char* kBindingVersion = "0.3-beta";
constexpr const char* kLogToEngineSetting = "script.logToEngine";
constexpr const char* kChannelSetting = "app.channel";
constexpr long long kDefaultChannel = 6;

// Set by getInstance and cleared by the host's destructor. Code that may run after the host is
// gone reads it directly, because getInstance would make a new host.
ScriptingCore* s_instance = nullptr;

// Process-wide state of the host: it survives every restart of the VM.
std::vector<RegistrationFunction> s_registrationList;
// Named globals for the two-argument form of "executeScript". Nothing adds an entry in this
// system; a lookup never creates one.
std::map<std::string, std::unique_ptr<JS::PersistentRootedObject>> s_namedGlobals;
// Allocated by the first script_log and freed by shutDownVM, so it is null again after a restart
// until something is logged.
char* s_scriptLog = nullptr;

// State tied to the VM: released before the context goes.
std::optional<JS::PersistentRootedObject> s_global;
// Objects kept alive for scripts by "addGCRootObject".
std::list<JS::PersistentRootedObject> s_scriptRoots;
// Kept in the order of registration; teardownVM walks it backwards.
std::vector<std::pair<uint64_t, std::function<void()>>> s_teardownListeners;
// Not reset with the VM: a handle left over from an earlier VM then cannot match, and erase, a
// listener of the present one.
uint64_t s_nextTeardownId = 1;

// Names the bytecode format and the engine's version, so a change in either gives a different id
// and data encoded under the old one no longer matches.
bool jscBuildId(JS::BuildIdCharVector* out) {
    std::string id = std::string("vorta-jsc-") + std::to_string(kJscFormatVersion) + "/" +
                     JS_GetImplementationVersion();
    // False when the vector cannot grow.
    return out->append(id.data(), id.size());
}

// JS_Init once per process; JS_ShutDown after the last context, at exit.
struct ProcessEngine {
    ProcessEngine() {
        if (!JS_Init()) {
            tessera::log("%s", "ScriptingCore: the script engine cannot be initialised");
            std::abort();
        }
        // Stencil encoding and decoding need the embedder's build id.
        JS::SetProcessBuildIdOp(jscBuildId);
    }
    // JS_ShutDown requires that no context is left, so a host still holding one shuts its VM down
    // first.
    ~ProcessEngine() {
        if (s_instance != nullptr && s_instance->getContext() != nullptr) {
            s_instance->shutDownVM();
        }
        JS_ShutDown();
    }
};

// Called by the collector while it marks roots, to report what the proxy tables and the type
// registry hold. Adding and removing it must name the same function and data pointer, here null,
// since the engine matches on the pair.
void traceHostRoots(JSTracer* trc, void*) {
    jsb_detail::proxy_tables_trace(trc);
    jsb_detail::type_registry_trace(trc);
}

const JSClass kGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps,
                              nullptr,  nullptr,              nullptr};

// A context with the engine's built-in code set up, from the kept copy when it holds; null
// (logged) when either cannot be made. A kept copy the engine refuses is dropped, and one more
// context compiles the code from source.
JSContext* newContextWithBuiltinCode() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        JSContext* cx = JS_NewContext(kHeapBytes);
        if (cx == nullptr) {
            tessera::log("%s", "ScriptingCore: the script context cannot be created");
            return nullptr;
        }
        bool offeredCopy = false;
        if (jsb_builtin_code::init(cx, &offeredCopy)) {
            return cx;
        }
        // A context whose setup failed is not used again; the second attempt starts with a new
        // one.
        JS_DestroyContext(cx);
        // With no kept copy offered, the failure came from compiling the source, and another round
        // would only repeat it.
        if (!offeredCopy) {
            break;
        }
    }
    tessera::log("%s", "ScriptingCore: the script engine's built-in code cannot be set up");
    return nullptr;
}

}  // namespace

// -------------------------------------------------------------------------------------------------
// script_log and the failure convention

void script_log(const char* format, ...) {
    // The buffer is made on first use. If that fails the message is dropped, and the next call
    // tries again.
    if (s_scriptLog == nullptr) {
        s_scriptLog = static_cast<char*>(std::calloc(kScriptLogSize, 1));
        if (s_scriptLog == nullptr) {
            return;
        }
    }
    va_list args;
    va_start(args, format);
    std::vsnprintf(s_scriptLog, kScriptLogSize, format, args);
    va_end(args);
    if (os::Settings::instance().getBool(kLogToEngineSetting, false)) {
        // The engine log gets a copy without the final newline, which reportPendingException puts
        // on its messages; the buffer itself keeps it.
        std::string text(s_scriptLog);
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        // Passed as an argument, not as the format, so a percent sign in a script's message is
        // printed as it is.
        tessera::log("%s", text.c_str());
    }
}

const char* script_log_text() {
    return s_scriptLog;
}

// The failure is logged in each case, but becomes a script exception only when none is pending:
// the earlier error, closer to the cause, is the one the script sees. A null context means log
// only.
void jsb_report_failure(JSContext* cx, const char* file, int line, const char* function,
                        const char* message) {
    tessera::log("jsb: ERROR: File %s: Line: %d, Function: %s", file, line, function);
    tessera::log("%s", message);
    if (cx != nullptr && !JS_IsExceptionPending(cx)) {
        JS_ReportErrorUTF8(cx, "%s", message);
    }
}

// -------------------------------------------------------------------------------------------------
// The call guard

namespace {

// A null target stands for the host's global; the result is null when there is no global either.
JSObject* guardTarget(JSContext*, JSObject* target) {
    if (target != nullptr) {
        return target;
    }
    return s_global ? s_global->get() : nullptr;
}

}  // namespace

// The members are initialised in declaration order, so _outermost reads the depth before the body
// raises it. From depth 0 the first guard is outermost and leaves 1; one nested inside it sees 1,
// is not outermost and leaves 2.
ScriptCallGuard::ScriptCallGuard(JSContext* cx, JSObject* target)
    : _host(ScriptingCore::getInstance()),
      _outermost(_host->_depth == 0),
      _realm(cx, guardTarget(cx, target)) {
    ++_host->_depth;
}

// The body runs before the members are destroyed, so the exception is reported while the target's
// realm is still entered.
ScriptCallGuard::~ScriptCallGuard() {
    if (--_host->_depth == 0) {
        _host->reportPendingException();
    }
}

// -------------------------------------------------------------------------------------------------
// The host

ScriptingCore* ScriptingCore::getInstance() {
    if (s_instance == nullptr) {
        s_instance = new ScriptingCore();
    }
    return s_instance;
}

ScriptingCore::ScriptingCore() {
    // The list outlives the host; its first entry is always the host's own globals.
    if (s_registrationList.empty()) {
        // Adding a callback takes a host, so this constructor has run before any other entry can
        // be appended. The emptiness test keeps a second host from registering the core globals
        // again.
        s_registrationList.push_back(register_core_globals);
    }
}

ScriptingCore::~ScriptingCore() {
    // Done while s_instance still points here: a teardown listener that calls getInstance must
    // find this host, not create another.
    shutDownVM();
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

void ScriptingCore::initProcess() {
    // A function-local static: it is built on the first call and destroyed at process exit, which
    // gives JS_Init and JS_ShutDown their single run each.
    static ProcessEngine engine;
}

void ScriptingCore::addRegistrationCallback(RegistrationFunction function) {
    s_registrationList.push_back(function);
}

bool ScriptingCore::startVM() {
    return createVM();
}

bool ScriptingCore::createVM() {
    if (_cx != nullptr) {
        // The running script's frames still use the old context, so replacing it is refused and
        // the VM stays as it was.
        if (_depth > 0) {
            tessera::log("%s", "ScriptingCore: the VM cannot be replaced while a script runs");
            return false;
        }
        teardownVM();
    }
    initProcess();

    JSContext* cx = newContextWithBuiltinCode();
    if (cx == nullptr) {
        return false;
    }
    // No upper bound on the heap: the context's size is only the first collection threshold.
    JS_SetGCParameter(cx, JSGC_MAX_BYTES, 0xFFFFFFFF);
    JS_SetNativeStackQuota(cx, kNativeStackQuota);
    // Set before the remaining steps because their failure paths call teardownVM, which returns at
    // once while _cx is null.
    _cx = cx;

    JS::RealmOptions options;
    s_global.emplace(cx, JS_NewGlobalObject(cx, &kGlobalClass, nullptr, JS::FireOnNewGlobalHook,
                                            options));
    if (!s_global->get()) {
        tessera::log("%s", "ScriptingCore: the global object cannot be created");
        teardownVM();
        return false;
    }
    // There is one global: the context stays in its realm for the life of the VM.
    JS::EnterRealm(cx, s_global->get());
    // Both calls work on the current realm and so need the global entered above.
    if (!JS::InitRealmStandardClasses(cx) || !JS_InitReflectParse(cx, *s_global)) {
        tessera::log("%s", "ScriptingCore: the standard classes cannot be set up");
        JS_ClearPendingException(cx);
        teardownVM();
        return false;
    }
    // The tables are set up before the tracer that walks them is registered.
    jsb_detail::proxy_tables_init(cx);
    if (!JS_AddExtraGCRootsTracer(cx, traceHostRoots, nullptr)) {
        tessera::log("%s", "ScriptingCore: the host's roots cannot be registered");
        teardownVM();
        return false;
    }
    // Raised before the registration functions run, so holders they create can record the new VM's
    // number. An attempt that failed above does not count; the first VM is number 1.
    ++_generation;

    // By index: a registration function that adds another one appends to the list.
    size_t count = s_registrationList.size();
    // The count is taken beforehand: if the second of three functions appends a fourth, the loop
    // still ends after three and the fourth first runs when the VM is next created.
    for (size_t i = 0; i < count; ++i) {
        s_registrationList[i](cx, *s_global);
        // A registration that failed half-way must not leave its exception to the next one.
        if (JS_IsExceptionPending(cx)) {
            reportPendingException();
        }
    }
    // An exception from a registration function is reported but does not make the creation fail.
    return true;
}

// Does not look at the depth: createVM and shutDownVM check it before they tear down a running VM.
// It also cleans up a VM that is only partly built, and does nothing when there is no context.
void ScriptingCore::teardownVM() {
    if (_cx == nullptr) {
        return;
    }
    // Later bindings release their roots first, newest first.
    auto listeners = std::move(s_teardownListeners);
    // A moved-from vector is not guaranteed to be empty, hence the clear. The listeners run from
    // the local list, so a holder that lets its handle go meanwhile searches the emptied one and
    // cannot disturb this walk.
    s_teardownListeners.clear();
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
        it->second();
    }
    // Drops, uncalled, whatever was registered while the listeners ran; it belongs to the VM that
    // is going.
    s_teardownListeners.clear();

    // From here to the reset of s_global the host gives up its own references. Persistent roots
    // are linked into the context's lists and have to be gone before JS_DestroyContext.
    unrootAllProxies(_cx);
    jsb_detail::type_registry_clear();
    s_scriptRoots.clear();
    for (auto& entry : s_namedGlobals) {
        entry.second.reset();
    }
    s_namedGlobals.clear();
    JS_RemoveExtraGCRootsTracer(_cx, traceHostRoots, nullptr);
    // Noted before the root is reset. When the global could not be created, createVM never entered
    // a realm and there is none to leave.
    bool entered = s_global && s_global->get();
    s_global.reset();
    if (entered) {
        JS::LeaveRealm(_cx, nullptr);
    }
    // Finalizers of the remaining objects run in here; the host's tables are already empty.
    JS_DestroyContext(_cx);
    _cx = nullptr;
    // A restart task already posted finds the flag down and does nothing.
    _restartPending = false;
}

void ScriptingCore::shutDownVM() {
    if (_depth > 0) {
        tessera::log("%s", "ScriptingCore: the VM cannot shut down while a script runs");
        return;
    }
    teardownVM();
    std::free(s_scriptLog);
    // Pointers handed out by script_log_text end here. Null makes the next script_log allocate a
    // new buffer.
    s_scriptLog = nullptr;
}

void ScriptingCore::unrootAllProxies(JSContext*) {
    jsb_detail::proxy_tables_clear();
}

JSObject* ScriptingCore::getGlobal() const {
    return s_global ? s_global->get() : nullptr;
}

void ScriptingCore::removeProxiesOfObject(tessera::Object* object) {
    js_remove_proxies_of_native(static_cast<void*>(object));
}

// Takes the exception off the context, turns it into text and sends one line to script_log. The
// guard's destructor calls it for the outermost entry, createVM after a registration function that
// threw.
void ScriptingCore::reportPendingException() {
    JSContext* cx = _cx;
    if (cx == nullptr || !JS_IsExceptionPending(cx)) {
        return;  // a native that failed with nothing pending stopped the script silently
    }
    JS::ExceptionStack exception(cx);
    // Stealing clears the exception from the context and keeps its stack; building the report
    // needs a context with nothing pending.
    if (!JS::StealPendingExceptionStack(cx, &exception)) {
        JS_ClearPendingException(cx);
        return;
    }
    JS::ErrorReportBuilder builder(cx);
    // WithSideEffects lets the builder run the thrown object's own toString, which can throw in
    // turn; that second exception is dropped.
    if (!builder.init(cx, exception, JS::ErrorReportBuilder::WithSideEffects)) {
        JS_ClearPendingException(cx);
        return;
    }
    const JSErrorReport* report = builder.report();
    const char* message = "";
    if (builder.toStringResult()) {
        message = builder.toStringResult().c_str();
    } else if (report != nullptr && report->message()) {
        message = report->message().c_str();
    }
    const char* file = report != nullptr && report->filename ? report->filename
                                                             : "<no filename=\"filename\">";
    script_log("%s:%u:%s\n", file, report != nullptr ? report->lineno : 0u, message);
    JS_ClearPendingException(cx);
}

// -------------------------------------------------------------------------------------------------
// Restart and teardown listeners

void ScriptingCore::requestRestart() {
    if (_restartPending) {
        return;
    }
    _restartPending = true;
    // The task looks the host up when it runs instead of capturing it, since the host may have
    // been destroyed by then.
    os::RunLoop::main().post([] {
        if (s_instance != nullptr) {
            s_instance->performPendingRestart();
        }
    });
}

bool ScriptingCore::performPendingRestart() {
    if (!_restartPending) {
        return false;
    }
    if (_depth > 0) {
        // Still inside a script (a nested run loop): try again on the next pass.
        _restartPending = false;
        // requestRestart returns early while the flag is set, which is why it was lowered first;
        // now it posts a new task.
        requestRestart();
        return false;
    }
    _restartPending = false;
    // createVM would tear the old VM down itself, but shutDownVM also frees the log buffer. If the
    // creation then fails, the host is left without a VM.
    shutDownVM();
    return createVM();
}

// The handle remembers an id, not a position, because erasing other listeners moves the entries of
// the vector. With ids 1, 2 and 3 registered, teardown calls 3, 2, 1.
os::Registration ScriptingCore::addTeardownListener(std::function<void()> listener) {
    uint64_t id = s_nextTeardownId++;
    s_teardownListeners.emplace_back(id, std::move(listener));
    return os::Registration([id] {
        // Gone already when its VM was torn down.
        for (auto it = s_teardownListeners.begin(); it != s_teardownListeners.end(); ++it) {
            if (it->first == id) {
                s_teardownListeners.erase(it);
                return;
            }
        }
    });
}

// -------------------------------------------------------------------------------------------------
// Script loading

namespace {

// The files a script name runs from: the precompiled one when there is one to try, and the
// source.
struct ScriptFiles {
    // Empty when no precompiled file may be tried. For an absolute path it is set without checking
    // that the file exists; evaluateFile falls back to the source when it cannot be read.
    std::string precompiled;
    // Needed even when bytecode runs: it becomes the script's name and is compiled if the bytecode
    // is refused.
    std::string source;
};

// Compares resolved paths, so links and ".." segments do not hide where a file really lies.
// weakly_canonical accepts a path whose last parts do not exist.
bool isInsideFolder(const std::string& path, const std::string& folder) {
    std::error_code error;
    std::string file = std::filesystem::weakly_canonical(path, error).string();
    std::string root = std::filesystem::weakly_canonical(folder, error).string();
    if (root.empty() || file.empty()) return false;
    // The closing slash keeps sibling folders apart: with root "/data/w/", "/data/w/a.jsc" matches
    // and "/data/work/a.jsc" does not.
    if (root.back() != '/') root += '/';
    return file.compare(0, root.size(), root) == 0;
}

// Update packages land in the writable folder, and bytecode cannot be checked the way source is,
// so a precompiled file found there is never decoded: the source beside it runs instead, and
// with none beside it the lookup goes on to the next search path (the bundle's files may still be
// precompiled). Elsewhere the precompiled file wins as before.
ScriptFiles findScriptFiles(tessera::FileUtils* files, const std::string& path) {
    ScriptFiles found;
    const std::string writable = files->getWritablePath();
    const std::string jscName = jsc_name_for_path(path);
    // Said once for each file passed over, so a precompiled update that never runs is noticed.
    auto ignored = [](const std::string& jsc) {
        tessera::log("%s is not run: precompiled scripts in the writable folder are ignored", jsc.c_str());
    };
    // An absolute path is not searched for. The existence test below only decides whether a
    // passed-over file is worth a log line.
    if (files->isAbsolutePath(path)) {
        if (!isInsideFolder(jscName, writable))
            found.precompiled = jscName;
        else if (files->isFileExist(jscName))
            ignored(jscName);
        found.source = path;
        return found;
    }
    const std::string jscLookup = files->getNewFilename(jscName.c_str());
    const std::string sourceLookup = files->getNewFilename(path.c_str());
    // The first precompiled file found decides. Say a.jsc lies in the writable folder, searched
    // first, and in the bundle: with a.js beside the writable one that source runs; without it the
    // search moves on and the bundle's a.jsc is chosen.
    for (const std::string& searchPath : files->getSearchPaths()) {
        for (const std::string& resolution : files->getSearchResolutionsOrder()) {
            std::string jsc = files->getPathForFilename(jscLookup, resolution, searchPath);
            if (jsc.empty()) continue;
            if (!isInsideFolder(jsc, writable)) {
                found.precompiled = jsc;
                found.source = files->fullPathForFilename(path.c_str());
                return found;
            }
            ignored(jsc);
            std::string beside = files->getPathForFilename(sourceLookup, resolution, searchPath);
            if (!beside.empty()) {
                found.source = beside;
                return found;
            }
            // Leaves the loop over resolutions only, so the other resolutions of this search path
            // are not tried.
            break;
        }
    }
    // Reached when no precompiled file was chosen; the source then goes through the ordinary
    // lookup.
    found.source = files->fullPathForFilename(path.c_str());
    return found;
}

}  // namespace

bool ScriptingCore::evaluateFile(const char* path, JSObject* globalObject, JSContext* cxArg) {
    if (path == nullptr) {
        return false;
    }
    // Without a VM both defaults are null, and the call fails before any file is looked up.
    JSContext* cx = cxArg != nullptr ? cxArg : _cx;
    JSObject* target = globalObject != nullptr ? globalObject : getGlobal();
    if (cx == nullptr || target == nullptr) {
        return false;
    }
    tessera::FileUtils* files = tessera::FileUtils::getInstance();
    const ScriptFiles scriptFiles = findScriptFiles(files, path);
    const std::string& fullPath = scriptFiles.source;

    // Rooted for the rest of the run, since compiling and executing can collect.
    JS::RootedObject global(cx, target);
    // Entered before decoding or compiling so that the script is made in the target's realm. On
    // return an outermost guard has reported and cleared the error; a nested one leaves it pending
    // for the calling script.
    ScriptCallGuard guard(cx, global);

    // The precompiled form wins whenever it checks and decodes; the script keeps the source's
    // full path as its name.
    JS::RootedScript script(cx);
    unsigned long size = 0;
    unsigned char* data = scriptFiles.precompiled.empty()
                              ? nullptr
                              : files->getFileData(scriptFiles.precompiled.c_str(), "rb", &size);
    if (data != nullptr) {
        script = jsc_decode(cx, data, size, fullPath.c_str());
        // The buffer belongs to the caller and is freed whether or not it decoded.
        delete[] data;
    }
    // Taken when there is no precompiled file, when it could not be read and when it was refused.
    if (!script) {
        JS::CompileOptions options(cx);
        options.setFileAndLine(fullPath.c_str(), 1);
        script = JS::CompileUtf8Path(cx, options, fullPath.c_str());
        if (!script) {
            return false;
        }
    }
    // The script's completion value is discarded; callers learn only whether it ran to the end.
    JS::RootedValue result(cx);
    bool ok = JS_ExecuteScript(cx, script, &result);
    if (!ok) {
        tessera::log("%s", "(evaluatedOK == JS_FALSE)");
    }
    return ok;
}

// -------------------------------------------------------------------------------------------------
// The host's globals

namespace {

bool JSB_core_garbageCollect(JSContext* cx, const JS::CallArgs& args) {
    JS_GC(cx);
    args.rval().setUndefined();
    return true;
}

bool JSB_core_dumpRoot(JSContext*, const JS::CallArgs& args) {
    args.rval().setUndefined();
    return true;
}

bool JSB_core_addGCRootObject(JSContext* cx, const JS::CallArgs& args) {
    // Returning false with no exception set stops the calling script silently, and script code
    // cannot catch it.
    if (args.length() != 1) {
        return false;
    }
    args.rval().setUndefined();
    if (args[0].isNull()) {
        return true;  // null is allowed and roots nothing
    }
    if (!args[0].isObject()) {
        JS_ReportErrorUTF8(cx, "%s", "addGCRootObject: the argument is not an object");
        return false;
    }
    // A failed allocation of the list node is caught here, because a C++ exception must not unwind
    // through the engine's frames.
    try {
        // No test for duplicates: an object added twice has two entries and stays rooted until it
        // is removed twice.
        s_scriptRoots.emplace_back(cx, &args[0].toObject());
    } catch (...) {
        script_log("%s", "something went wrong when setting an object to the root");
    }
    return true;
}

bool JSB_core_removeGCRootObject(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() != 1) {
        return false;
    }
    JS::RootedObject object(cx);
    // Null and undefined give a null object and remove nothing. A number or string gives a new
    // wrapper object, which matches no entry.
    if (!JS_ValueToObject(cx, args[0], &object)) {
        return false;
    }
    if (object) {
        for (auto it = s_scriptRoots.begin(); it != s_scriptRoots.end(); ++it) {
            // Compares identity, and the search stops at the first match, so one call undoes one
            // add.
            if (it->get() == object) {
                s_scriptRoots.erase(it);
                break;
            }
        }
    }
    args.rval().setUndefined();
    return true;
}

// Serves as both executeScript and require. It keeps no record of what has run, so requiring a
// file twice executes it twice, and the result is undefined, not something the file exports.
bool JSB_core_executeScript(JSContext* cx, const JS::CallArgs& args) {
    args.rval().setUndefined();
    if (args.length() == 0) {
        return true;
    }
    JS::RootedString pathString(cx, JS::ToString(cx, args[0]));
    if (!pathString) {
        return false;
    }
    JSStringWrapper path(pathString, cx);
    if (path.get() == nullptr) {
        JS_ReportErrorUTF8(cx, "%s", "Error processing arguments");
        return false;
    }
    ScriptingCore* host = ScriptingCore::getInstance();
    // The second argument counts only when there are exactly two and it is a string;
    // executeScript("a.js", 5) runs on the current global.
    if (args.length() == 2 && args[1].isString()) {
        JSStringWrapper name(args[1], cx);
        const char* key = name.get() ? name.get() : "";
        auto it = s_namedGlobals.find(key);
        if (it == s_namedGlobals.end() || !it->second || !it->second->get()) {
            JS_ReportErrorUTF8(cx, "Invalid global object: %s", key);
            return false;
        }
        return host->evaluateFile(path.get(), it->second->get(), cx);
    }
    // A false result goes back to the engine as this native's own failure, so an error inside the
    // file reaches the script that asked for it.
    return host->evaluateFile(path.get(), JS::CurrentGlobalOrNull(cx), cx);
}

bool JSB_core_log(JSContext* cx, const JS::CallArgs& args) {
    args.rval().setUndefined();
    if (args.length() == 0) {
        return true;
    }
    // Only the first argument is logged. The conversion can run the value's toString or throw, as
    // it does for a symbol, and then the call fails.
    JS::RootedString text(cx, JS::ToString(cx, args[0]));
    if (!text) {
        return false;
    }
    JS::UniqueChars utf8 = JS_EncodeStringToUTF8(cx, text);
    if (!utf8) {
        return false;
    }
    script_log("%s", utf8.get());
    return true;
}

bool JSB_core_getQudao(JSContext*, const JS::CallArgs& args) {
    // The distribution channel of this build.
    long long channel = os::Settings::instance().getInt(kChannelSetting, kDefaultChannel);
    args.rval().setInt32(static_cast<int32_t>(channel));
    return true;
}

// A pinned atom is not collected while the engine's runtime lives, and equal text gives the same
// string again, so repeated queries do not pile up copies.
bool returnPinnedString(JSContext* cx, const JS::CallArgs& args, const char* text) {
    JSString* string = JS_AtomizeAndPinString(cx, text);
    if (string == nullptr) {
        return false;
    }
    args.rval().setString(string);
    return true;
}

bool JSB_core_getPlatform(JSContext* cx, const JS::CallArgs& args) {
    return returnPinnedString(cx, args, "mobile");
}

bool JSB_core_getOS(JSContext* cx, const JS::CallArgs& args) {
    return returnPinnedString(cx, args, "ios");
}

bool JSB_core_getVersion(JSContext* cx, const JS::CallArgs& args) {
    char version[256];
    // Gives the engine's version, " - " and "0.3-beta"; snprintf cuts the text at 255 characters.
    std::snprintf(version, sizeof version, "%s - %s", tessera::tesseraVersion(), kBindingVersion);
    return returnPinnedString(cx, args, version);
}

bool JSB_core_restartVM(JSContext* cx, const JS::CallArgs& args) {
    JSB_PRECONDITION2(args.length() == 0, cx, false, "Invalid number of arguments in executeScript");
    // The running script still uses this VM: the restart happens once it has returned.
    ScriptingCore::getInstance()->requestRestart();
    args.rval().setUndefined();
    return true;
}

// Scripts can neither overwrite nor delete functions defined with either set of flags; the
// difference is whether for-in lists them.
constexpr unsigned kEnumReadOnlyPermanent = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;
constexpr unsigned kReadOnlyPermanent = JSPROP_READONLY | JSPROP_PERMANENT;

// Counted: the three platform queries take no argument.
template <jsb::Name Message, jsb::HandNative F>
constexpr JSNative noArguments = jsb::native<jsb::exactly<0, Message, F>>;

// The number in each entry is just the function's length property. Argument counts are checked,
// where they are, in the natives or their wrappers.
const JSFunctionSpec kJscFunctions[] = {
    JS_FN("garbageCollect", jsb::native<JSB_core_garbageCollect>, 0, kEnumReadOnlyPermanent),
    JS_FN("dumpRoot", jsb::native<JSB_core_dumpRoot>, 0, kEnumReadOnlyPermanent),
    JS_FN("addGCRootObject", jsb::native<JSB_core_addGCRootObject>, 1, kEnumReadOnlyPermanent),
    JS_FN("removeGCRootObject", jsb::native<JSB_core_removeGCRootObject>, 1, kEnumReadOnlyPermanent),
    JS_FN("executeScript", jsb::native<JSB_core_executeScript>, 1, kEnumReadOnlyPermanent),
    JS_FS_END,
};

// Hidden from enumeration except __restartVM. The parentheses around noArguments keep the comma
// between its template arguments from splitting the JS_FN macro's arguments.
const JSFunctionSpec kGlobalFunctions[] = {
    JS_FN("require", jsb::native<JSB_core_executeScript>, 1, kReadOnlyPermanent),
    JS_FN("log", jsb::native<JSB_core_log>, 0, kReadOnlyPermanent),
    JS_FN("executeScript", jsb::native<JSB_core_executeScript>, 1, kReadOnlyPermanent),
    JS_FN("forceGC", jsb::native<JSB_core_garbageCollect>, 0, kReadOnlyPermanent),
    JS_FN("getQudao", jsb::native<JSB_core_getQudao>, 0, kReadOnlyPermanent),
    JS_FN("__getPlatform",
          (noArguments<"Invalid number of arguments in __getPlatform", JSB_core_getPlatform>), 0,
          kReadOnlyPermanent),
    JS_FN("__getOS", (noArguments<"Invalid number of arguments in __getOS", JSB_core_getOS>), 0,
          kReadOnlyPermanent),
    JS_FN("__getVersion",
          (noArguments<"Invalid number of arguments in __getVersion", JSB_core_getVersion>), 0,
          kReadOnlyPermanent),
    JS_FN("__restartVM", jsb::native<JSB_core_restartVM>, 0, kEnumReadOnlyPermanent),
    JS_FS_END,
};

}  // namespace

// Has no return value: on a failed step it stops, and createVM reports whatever exception that
// step left pending.
void register_core_globals(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject cc(cx, jsb::namespace_object(cx, global, "cc"));
    if (!cc) {
        return;
    }
    JS::RootedValue value(cx);

    JS::RootedObject jsc(cx, JS_NewPlainObject(cx));
    if (!jsc) {
        return;
    }
    value.setObject(*jsc);
    // The object goes on the global before it has its functions; they are added to the same object
    // below, so scripts see them there. Unlike the functions, "__jsc__" is set as an ordinary
    // property.
    if (!JS_SetProperty(cx, global, "__jsc__", value)) {
        return;
    }
    if (!JS_DefineFunctions(cx, jsc, kJscFunctions)) {
        return;
    }
    JS_DefineFunctions(cx, global, kGlobalFunctions);
}

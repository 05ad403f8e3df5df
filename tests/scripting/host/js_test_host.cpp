// js_test_host FILE.js: runs a script test file in the real script host.
//
// The host starts as the client starts it, with the client's launch registrations (so every
// namespace the client has is there), adds the test globals, loads the assert library into the VM
// and then runs the file. Each test() call reports to the host,
// which prints a line per failure and, at the end, "N passed, N failed". The run loop runs until
// idle after the file, so work a script deferred (a VM restart) happens before the counts are
// taken. Script errors are sent to the engine log. Exit status: 0 only when at least one test ran,
// none failed and the file itself ran to its end.
#include <js/CallAndConstruct.h>
#include <js/Array.h>
#include <js/Conversions.h>
#include <js/GCAPI.h>
#include <js/PropertyAndElement.h>
#include <js/experimental/TypedData.h>
#include <jsapi.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "TesseraAudio/SimpleAudioEngine.h"
#include "TesseraAudio/linux/CDAudioManager.h"
#include "os/audio/Device.h"
#include "os/foundation/Log.h"
#include "os/foundation/Paths.h"
#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "os/gl/Context.h"
#include "projects/VorTa/Classes/ClientLaunch.h"
#include "projects/VorTa/Classes/LaunchRegistrations.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/js_manual_conversions.h"
#include "scripting/javascript/bindings/jsb_native.h"
#include "tessera/base/PoolManager.h"
#include "tessera/base/ScriptEngineManager.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tessera/platform/linux/EGLView.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/scheduler/Scheduler.h"
#include "tests/plugin/support/PluginTestGlobals.h"
#include "tests/support/fakes/FloodPeer.h"
#include "tests/support/fakes/HttpPeer.h"
#include "tests/scripting/host/platform_fakes.h"
#include "tests/support/fakes/WsPeer.h"

namespace {

int g_passed = 0;
int g_failed = 0;

// __testHost.report(name, passed, message)
bool reportResult(JSContext* cx, const JS::CallArgs& args) {
    std::string name, message;
    if (args.length() != 3 || !jsval_to_std_string(cx, args[0], &name) ||
        !jsval_to_std_string(cx, args[2], &message)) {
        JS_ReportErrorUTF8(cx, "%s", "__testHost.report(name, passed, message)");
        return false;
    }
    if (JS::ToBoolean(args[1])) {
        ++g_passed;
    } else {
        ++g_failed;
        std::printf("FAIL %s: %s\n", name.c_str(), message.c_str());
    }
    args.rval().setUndefined();
    return true;
}

// __testHost.fixture(name): the full path of a file in the scripting fixtures.
bool fixturePath(JSContext* cx, const JS::CallArgs& args) {
    std::string name;
    if (args.length() != 1 || !jsval_to_std_string(cx, args[0], &name)) {
        JS_ReportErrorUTF8(cx, "%s", "__testHost.fixture(name)");
        return false;
    }
    args.rval().set(std_string_to_jsval(cx, std::string(VORTA_SCRIPTING_FIXTURES) + "/" + name));
    return true;
}

// One frame without a screen: the director's scheduler, the run loop, the frame's pool.
void runFrame() {
    tessera::Director* director = tessera::Director::getInstance();
    director->getScheduler()->update(1.0f / 60);
    // A scene a test runs starts the director's own frame timer, which may fire while the run
    // loop is drained: it still enters scenes and draws, but adds no time, or a loaded machine
    // would step the scene by the real time since its last frame.
    director->setNextDeltaTimeZero(true);
    os::RunLoop::main().runUntilIdle();
    tessera::PoolManager::sharedPoolManager()->pop();
}

// __testHost.runFramesUntil(fn[, seconds]): frames until fn() is true, waiting for the network
// between them, at most `seconds` (10) of real time. Returns whether fn() became true.
bool runFramesUntil(JSContext* cx, const JS::CallArgs& args) {
    double seconds = 10;
    if (args.length() > 1 && !JS::ToNumber(cx, args[1], &seconds)) return false;
    JS::RootedValue fn(cx, args.get(0));
    JS::RootedValue result(cx);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (!JS::Call(cx, JS::UndefinedHandleValue, fn, JS::HandleValueArray::empty(), &result)) {
            return false;
        }
        if (JS::ToBoolean(result) || std::chrono::steady_clock::now() > deadline) break;
        runFrame();
        tessera::Director::getInstance()->setNextDeltaTimeZero(true);
        os::RunLoop::main().runUntil([] { return false; }, 0.002);
    }
    args.rval().setBoolean(JS::ToBoolean(result));
    return true;
}

// __testHost.frames(n): runs n frames.
bool runFrames(JSContext* cx, const JS::CallArgs& args) {
    int32_t count = 1;
    if (args.length() > 0 && !JS::ToInt32(cx, args[0], &count)) return false;
    for (int32_t i = 0; i < count; ++i) runFrame();
    args.rval().setUndefined();
    return true;
}

// The loopback peers, started on first use and kept for the run.
std::unique_ptr<vorta::test::HttpPeer> g_httpPeer;
std::unique_ptr<vorta::test::WsPeer> g_wsPeer;

// __testHost.httpPeer(): "http://127.0.0.1:<port>" of the HTTP peer.
bool httpPeer(JSContext* cx, const JS::CallArgs& args) {
    if (!g_httpPeer) g_httpPeer = std::make_unique<vorta::test::HttpPeer>();
    args.rval().set(std_string_to_jsval(cx, g_httpPeer->base()));
    return true;
}

// __testHost.wsPeer(): {echo, silent, refused} base URLs ("ws://127.0.0.1:<port>").
bool wsPeer(JSContext* cx, const JS::CallArgs& args) {
    if (!g_wsPeer) g_wsPeer = std::make_unique<vorta::test::WsPeer>();
    JS::RootedObject out(cx, JS_NewPlainObject(cx));
    if (!out) return false;
    auto url = [](int port) { return "ws://127.0.0.1:" + std::to_string(port); };
    JS::RootedValue value(cx);
    value = std_string_to_jsval(cx, url(g_wsPeer->echoPort()));
    if (!JS_SetProperty(cx, out, "echo", value)) return false;
    value = std_string_to_jsval(cx, url(g_wsPeer->silentPort()));
    if (!JS_SetProperty(cx, out, "silent", value)) return false;
    value = std_string_to_jsval(cx, url(vorta::test::closedLoopbackPort()));
    if (!JS_SetProperty(cx, out, "refused", value)) return false;
    args.rval().setObject(*out);
    return true;
}

// __testHost.floodPeer(): "http://127.0.0.1:<port>" of a peer whose replies never end.
std::unique_ptr<vorta::test::FloodPeer> g_floodPeer;
bool floodPeer(JSContext* cx, const JS::CallArgs& args) {
    if (!g_floodPeer) g_floodPeer = std::make_unique<vorta::test::FloodPeer>();
    args.rval().set(std_string_to_jsval(cx, g_floodPeer->base()));
    return true;
}

// __testHost.memory([resetPeak]): {now, peak} resident bytes of the process (the peak since the
// last reset).
bool residentMemory(JSContext* cx, const JS::CallArgs& args) {
    vorta::test::ResidentMemory memory = vorta::test::residentMemory(JS::ToBoolean(args.get(0)));
    JS::RootedObject out(cx, JS_NewPlainObject(cx));
    if (!out) return false;
    JS::RootedValue value(cx, JS::NumberValue(static_cast<double>(memory.now)));
    if (!JS_SetProperty(cx, out, "now", value)) return false;
    value.setNumber(static_cast<double>(memory.peak));
    if (!JS_SetProperty(cx, out, "peak", value)) return false;
    args.rval().setObject(*out);
    return true;
}

// __testHost.scriptLog(): the host's last script-log message ("" when none).
bool scriptLog(JSContext* cx, const JS::CallArgs& args) {
    const char* text = script_log_text();
    JSString* string = JS_NewStringCopyZ(cx, text ? text : "");
    if (!string) return false;
    args.rval().setString(string);
    return true;
}

// __testHost.setting(key, number): an override of a numeric setting for the run.
bool setSetting(JSContext* cx, const JS::CallArgs& args) {
    std::string key;
    double value = 0;
    if (args.length() != 2 || !jsval_to_std_string(cx, args[0], &key) || !JS::ToNumber(cx, args[1], &value)) {
        JS_ReportErrorUTF8(cx, "%s", "__testHost.setting(key, number)");
        return false;
    }
    os::Settings::instance().set(key, value);
    args.rval().setUndefined();
    return true;
}

// A file to run once the VM has restarted (__restartVM ends the running file's VM).
std::string g_continuation;

// __testHost.continueAfterRestart(name): runs the named fixture in the next VM.
bool continueAfterRestart(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() != 1 || !jsval_to_std_string(cx, args[0], &g_continuation)) {
        JS_ReportErrorUTF8(cx, "%s", "__testHost.continueAfterRestart(name)");
        return false;
    }
    args.rval().setUndefined();
    return true;
}

// __testHost.openView(): opens the client's GL view (headless unless "gl.mode" says otherwise)
// and gives it to the director, for tests that make textures or draw. True when it opened (or
// already was open).
// The view lives until the process ends, as the client's does.
tessera::CCEAGLView* g_view = nullptr;
bool openView(JSContext*, const JS::CallArgs& args) {
    if (g_view == nullptr && (g_view = vorta::openClientView()) != nullptr) {
        tessera::Director::getInstance()->setOpenGLView(tessera::EGLView::getInstance());
    }
    args.rval().setBoolean(g_view != nullptr);
    return true;
}

// __testHost.drawFrame(seconds): one frame of the open view: the director's scheduler steps by
// `seconds` (the frame clock; no real time passes), then the director draws the running scene
// without stepping again. The director's own frame timer is stopped first, so that from then on
// frames come only from these calls. False when no view is open.
bool drawFrame(JSContext* cx, const JS::CallArgs& args) {
    double seconds = 1.0 / 60;
    if (args.length() > 0 && !JS::ToNumber(cx, args[0], &seconds)) return false;
    if (g_view == nullptr) {
        args.rval().setBoolean(false);
        return true;
    }
    tessera::Director* director = tessera::Director::getInstance();
    director->stopAnimation();
    director->getScheduler()->update(static_cast<float>(seconds));
    director->setNextDeltaTimeZero(true);
    director->drawScene();
    os::RunLoop::main().runUntilIdle();
    tessera::PoolManager::sharedPoolManager()->pop();
    args.rval().setBoolean(true);
    return true;
}

// __testHost.readFrame(): the last drawn frame as {width, height, data} (RGBA bytes in a
// Uint8Array, top row first), or null when no view is open.
bool readFrame(JSContext* cx, const JS::CallArgs& args) {
    std::vector<std::uint8_t> rgba = vorta::readLastFrame(g_view);
    if (rgba.empty()) {
        args.rval().setNull();
        return true;
    }
    JS::RootedObject data(cx, JS_NewUint8Array(cx, rgba.size()));
    JS::RootedObject out(cx, JS_NewPlainObject(cx));
    if (!data || !out) return false;
    {
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        std::copy(rgba.begin(), rgba.end(), JS_GetUint8ArrayData(data, &shared, nogc));
    }
    JS::RootedValue value(cx, JS::Int32Value(g_view->context()->drawableWidth()));
    if (!JS_SetProperty(cx, out, "width", value)) return false;
    value.setInt32(g_view->context()->drawableHeight());
    if (!JS_SetProperty(cx, out, "height", value)) return false;
    value.setObject(*data);
    if (!JS_SetProperty(cx, out, "data", value)) return false;
    args.rval().setObject(*out);
    return true;
}

// __testHost.touch(phase, x, y): one finger's touch at the scene point (x, y) (points, origin
// bottom-left), phase "began", "moved", "ended" or "cancelled", delivered as the platform view
// delivers it: through the GL view to the director's touch dispatcher.
bool injectTouch(JSContext* cx, const JS::CallArgs& args) {
    std::string phase;
    double x = 0, y = 0;
    if (args.length() != 3 || !jsval_to_std_string(cx, args[0], &phase) || !JS::ToNumber(cx, args[1], &x) ||
        !JS::ToNumber(cx, args[2], &y)) {
        JS_ReportErrorUTF8(cx, "%s", "__testHost.touch(phase, x, y)");
        return false;
    }
    tessera::EGLView* view = tessera::EGLView::getInstance();
    tessera::Point ui = tessera::Director::getInstance()->convertToUI(
        tessera::Point(static_cast<float>(x), static_cast<float>(y)));
    const tessera::Rect& viewport = view->getViewportRect();
    intptr_t ids[] = {1};
    float xs[] = {ui.x * view->getScaleX() + viewport.origin.x};
    float ys[] = {ui.y * view->getScaleY() + viewport.origin.y};
    if (phase == "began") {
        view->handleTouchesBegin(1, ids, xs, ys);
    } else if (phase == "moved") {
        view->handleTouchesMove(1, ids, xs, ys);
    } else if (phase == "ended") {
        view->handleTouchesEnd(1, ids, xs, ys);
    } else if (phase == "cancelled") {
        view->handleTouchesCancel(1, ids, xs, ys);
    } else {
        JS_ReportErrorUTF8(cx, "%s", "__testHost.touch: phase began, moved, ended or cancelled");
        return false;
    }
    args.rval().setUndefined();
    return true;
}

// The log lines since the previous logLines() call (all of them still go to the output). Workers
// log too.
std::mutex g_logMutex;
std::vector<std::string> g_logLines;

void captureLogLines() {
    os::setLogSink([](os::LogStream stream, std::string_view line) {
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_logLines.emplace_back(line);
        std::FILE* out = stream == os::LogStream::Out ? stdout : stderr;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
    });
}

// __testHost.logLines(): those lines as an array of strings, then forgotten.
bool takeLogLines(JSContext* cx, const JS::CallArgs& args) {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        lines.swap(g_logLines);
    }
    JS::RootedObject array(cx, JS::NewArrayObject(cx, lines.size()));
    if (!array) return false;
    JS::RootedValue line(cx);
    for (size_t i = 0; i < lines.size(); ++i) {
        line = std_string_to_jsval(cx, lines[i]);
        if (!JS_SetElement(cx, array, static_cast<uint32_t>(i), line)) return false;
    }
    args.rval().setObject(*array);
    return true;
}

// __testHost.shrinkingGC(): a full collection that moves every movable object.
// __testHost.audio(): the loopback audio devices the audio engine opens from now on (kept for
// the run), and the folder of the test sounds. __testHost.audioLevel(seconds, "effects" | "music"):
// the RMS level of the next `seconds` of that mix.
std::unique_ptr<os::audio::LoopbackAudio> g_loopback;
bool startLoopbackAudio(JSContext* cx, const JS::CallArgs& args) {
    if (!g_loopback) g_loopback = std::make_unique<os::audio::LoopbackAudio>();
    args.rval().set(std_string_to_jsval(cx, std::string(VORTA_AUDIO_FIXTURES) + "/"));
    return true;
}
bool audioLevel(JSContext* cx, const JS::CallArgs& args) {
    double seconds = 0;
    std::string mix;
    if (!g_loopback || args.length() != 2 || !JS::ToNumber(cx, args[0], &seconds) ||
        !jsval_to_std_string(cx, args[1], &mix)) {
        JS_ReportErrorUTF8(cx, "%s", "__testHost.audioLevel(seconds, mix) after __testHost.audio()");
        return false;
    }
    const int frames = static_cast<int>(seconds * os::audio::LoopbackAudio::kFrequency);
    std::vector<int16_t> samples = mix == "music" ? g_loopback->renderMusic(frames) : g_loopback->renderEffects(frames);
    args.rval().setNumber(os::audio::measure(samples).rms());
    return true;
}

// __testHost.attempt(fn, self, args): calls fn with `this` self and the array args, and gives
// {outcome, value}: outcome 0 when it returned value, 1 when it threw (the exception is dropped),
// 2 when it failed without an exception, an error no script can catch.
bool attemptCall(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() != 3 || !args[2].isObject()) {
        JS_ReportErrorUTF8(cx, "%s", "__testHost.attempt(fn, self, args)");
        return false;
    }
    JS::RootedObject list(cx, &args[2].toObject());
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, list, &length)) return false;
    JS::RootedValueVector values(cx);
    JS::RootedValue value(cx);
    for (uint32_t i = 0; i < length; ++i) {
        if (!JS_GetElement(cx, list, i, &value) || !values.append(value)) return false;
    }
    JS::RootedValue result(cx);
    int outcome = 0;
    if (!JS::Call(cx, args[1], args[0], JS::HandleValueArray(values), &result)) {
        outcome = JS_IsExceptionPending(cx) ? 1 : 2;
        JS_ClearPendingException(cx);
    }
    JS::RootedObject out(cx, JS_NewPlainObject(cx));
    if (!out) return false;
    value.setInt32(outcome);
    if (!JS_SetProperty(cx, out, "outcome", value)) return false;
    if (outcome != 0) result.setUndefined();
    if (!JS_SetProperty(cx, out, "value", result)) return false;
    args.rval().setObject(*out);
    return true;
}

bool shrinkingGC(JSContext* cx, const JS::CallArgs& args) {
    JS::PrepareForFullGC(cx);
    JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
    args.rval().setUndefined();
    return true;
}

const JSFunctionSpec kTestHostFunctions[] = {
    JS_FN("report", jsb::native<reportResult>, 3, 0),
    JS_FN("fixture", jsb::native<fixturePath>, 1, 0),
    JS_FN("runFramesUntil", jsb::native<runFramesUntil>, 2, 0),
    JS_FN("frames", jsb::native<runFrames>, 1, 0),
    JS_FN("httpPeer", jsb::native<httpPeer>, 0, 0),
    JS_FN("wsPeer", jsb::native<wsPeer>, 0, 0),
    JS_FN("floodPeer", jsb::native<floodPeer>, 0, 0),
    JS_FN("memory", jsb::native<residentMemory>, 1, 0),
    JS_FN("scriptLog", jsb::native<scriptLog>, 0, 0),
    JS_FN("setting", jsb::native<setSetting>, 2, 0),
    JS_FN("continueAfterRestart", jsb::native<continueAfterRestart>, 1, 0),
    JS_FN("openView", jsb::native<openView>, 0, 0),
    JS_FN("logLines", jsb::native<takeLogLines>, 0, 0),
    JS_FN("shrinkingGC", jsb::native<shrinkingGC>, 0, 0),
    JS_FN("drawFrame", jsb::native<drawFrame>, 1, 0),
    JS_FN("readFrame", jsb::native<readFrame>, 0, 0),
    JS_FN("audio", jsb::native<startLoopbackAudio>, 0, 0),
    JS_FN("audioLevel", jsb::native<audioLevel>, 2, 0),
    JS_FN("touch", jsb::native<injectTouch>, 3, 0),
    JS_FN("attempt", jsb::native<attemptCall>, 3, 0),
    JS_FS_END,
};

// The test globals, after the client's own registrations.
void registerTestHost(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject testHost(cx, JS_NewPlainObject(cx));
    if (!testHost || !JS_DefineProperty(cx, global, "__testHost", testHost, JSPROP_READONLY) ||
        !JS_DefineFunctions(cx, testHost, kTestHostFunctions) || !registerPlatformFakes(cx, testHost)) {
        return;
    }
    if (!ScriptingCore::getInstance()->evaluateFile(VORTA_JS_ASSERT_LIBRARY)) {
        std::printf("FAIL the assert library did not load\n");
        ++g_failed;
    }
}

std::string absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') {
        return path;
    }
    char* cwd = realpath(".", nullptr);
    std::string full = std::string(cwd ? cwd : ".") + "/" + path;
    std::free(cwd);
    return full;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: js_test_host FILE.js\n");
        return 2;
    }
    std::string file = absolute(argv[1]);
    os::RunLoop::main().bindToCurrentThread();
    captureLogLines();
    // Tests and developers see script errors.
    os::Settings::instance().set("script.logToEngine", true);

    // Scripts find their neighbours and the fixtures by short names.
    tessera::FileUtils* files = tessera::FileUtils::getInstance();
    files->addSearchPath(file.substr(0, file.find_last_of('/')).c_str());
    files->addSearchPath(VORTA_SCRIPTING_FIXTURES);
    files->addSearchPath(VORTA_CCBI_FIXTURES);

    // The app's folders live in a fresh temporary folder unless the caller names one (a test
    // that runs two processes on one store does).
    std::string ownRoot;
    if (!os::Settings::instance().has("paths.deviceRoot")) {
        char pattern[] = "/tmp/vorta-js-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            ownRoot = pattern;
            os::Settings::instance().set("paths.deviceRoot", ownRoot);
        }
    }

    // The director's pool is the frame's pool.
    tessera::Director::getInstance();
    ScriptingCore* host = ScriptingCore::getInstance();
    // Every namespace the client has, in the client's order; then the test globals.
    for (RegistrationFunction registration : vorta::launchRegistrations()) {
        host->addRegistrationCallback(registration);
    }
    host->addRegistrationCallback(registerTestHost);
    host->addRegistrationCallback(plugin_test::registerPluginTestGlobals);
    if (!host->startVM()) {
        std::printf("0 passed, 1 failed\n");
        return 1;
    }
    tessera::ScriptEngineManager::getInstance()->setScriptEngine(host);

    bool ran = host->evaluateFile(file.c_str());
    if (!ran) {
        std::printf("FAIL %s did not run to its end\n", file.c_str());
        ++g_failed;
    }
    os::RunLoop::main().runUntilIdle();
    while (!g_continuation.empty()) {
        std::string next = std::string(VORTA_SCRIPTING_FIXTURES) + "/" + g_continuation;
        g_continuation.clear();
        if (!host->evaluateFile(next.c_str())) {
            std::printf("FAIL %s did not run to its end\n", next.c_str());
            ++g_failed;
        }
        os::RunLoop::main().runUntilIdle();
    }
    runFrame();

    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    std::fflush(stdout);
    tessera::ScriptEngineManager::destroyInstance();
    g_httpPeer.reset();
    g_wsPeer.reset();
    g_floodPeer.reset();
    stopPlatformFakes();
    if (g_loopback) {
        // The audio engine closes its devices before the loopback goes.
        TesseraAudio::SimpleAudioEngine::end();
        TesseraAudio::CDAudioManager::end();
        g_loopback.reset();
    }
    if (!ownRoot.empty()) std::filesystem::remove_all(ownRoot);
    return g_failed == 0 && g_passed > 0 ? 0 : 1;
}

// js_test_host FILE.js: runs a script test file in the real script host.
//
// The host starts as the client starts it, with the registration functions the tests need, loads
// the assert library into the VM and then runs the file. Each test() call reports to the host,
// which prints a line per failure and, at the end, "N passed, N failed". The run loop runs until
// idle after the file, so work a script deferred (a VM restart) happens before the counts are
// taken. Script errors are sent to the engine log. Exit status: 0 only when at least one test ran,
// none failed and the file itself ran to its end.
#include <js/CallArgs.h>
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>
#include <jsapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "os/foundation/Paths.h"
#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/js_manual_conversions.h"
#include "tessera/base/PoolManager.h"
#include "tessera/base/ScriptEngineManager.h"
#include "tessera/platform/FileUtils.h"

namespace {

int g_passed = 0;
int g_failed = 0;

// __testHost.report(name, passed, message)
bool reportResult(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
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
bool fixturePath(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string name;
    if (args.length() != 1 || !jsval_to_std_string(cx, args[0], &name)) {
        JS_ReportErrorUTF8(cx, "%s", "__testHost.fixture(name)");
        return false;
    }
    args.rval().set(std_string_to_jsval(cx, std::string(VORTA_SCRIPTING_FIXTURES) + "/" + name));
    return true;
}

void registerTestHost(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject testHost(cx, JS_NewPlainObject(cx));
    if (!testHost || !JS_DefineProperty(cx, global, "__testHost", testHost, JSPROP_READONLY) ||
        !JS_DefineFunction(cx, testHost, "report", reportResult, 3, 0) ||
        !JS_DefineFunction(cx, testHost, "fixture", fixturePath, 1, 0)) {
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
    // Tests and developers see script errors.
    os::Settings::instance().set("script.logToEngine", true);

    // Scripts find their neighbours and the fixtures by short names.
    tessera::FileUtils* files = tessera::FileUtils::getInstance();
    files->addSearchPath(file.substr(0, file.find_last_of('/')).c_str());
    files->addSearchPath(VORTA_SCRIPTING_FIXTURES);

    tessera::PoolManager::sharedPoolManager()->push();
    ScriptingCore* host = ScriptingCore::getInstance();
    host->addRegistrationCallback(registerTestHost);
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
    tessera::PoolManager::sharedPoolManager()->pop();

    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    std::fflush(stdout);
    tessera::ScriptEngineManager::destroyInstance();
    return g_failed == 0 && g_passed > 0 ? 0 : 1;
}

// The binding frame's call cost: one million node.setPosition(x, y) calls through a frame-bound
// native against one million calls of a plain script method doing the same two stores on a plain
// object, in the same VM and run. Prints both times and their ratio.
//
//   binding_bench [calls]
#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>
#include <jsapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "os/foundation/RunLoop.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/classes/jsb_tessera_classes.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/base/PoolManager.h"
#include "tessera/base/ScriptEngineManager.h"
#include "tessera/scene/Node.h"

namespace {

// setPosition(x, y) as the frame binds a two-number engine operation.
const JSFunctionSpec kSetPosition[] = {
    JSB_FN("setPosition", jsb::Overloaded, "js_tessera_Node_setPosition",
           jsb::pick<void(float, float)>(&tessera::Node::setPosition),
           jsb::pick<void(const tessera::Point&)>(&tessera::Node::setPosition)),
    JS_FS_END,
};

void registerSetPosition(JSContext* cx, JS::HandleObject) {
    JS::RootedObject proto(cx, jsb::prototype<tessera::Node>());
    if (proto) {
        JS_DefineFunctions(cx, proto, kSetPosition);
    }
}

// Runs `code` and returns its wall time in seconds (negative when it failed).
double timed(JSContext* cx, const std::string& code) {
    JS::CompileOptions options(cx);
    options.setFileAndLine("binding_bench.js", 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    if (!source.init(cx, code.data(), code.size(), JS::SourceOwnership::Borrowed)) {
        return -1;
    }
    JS::RootedValue result(cx);
    auto start = std::chrono::steady_clock::now();
    bool ok = JS::Evaluate(cx, options, source, &result);
    auto end = std::chrono::steady_clock::now();
    if (!ok) {
        JS_ClearPendingException(cx);
        return -1;
    }
    return std::chrono::duration<double>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    long calls = argc > 1 ? std::atol(argv[1]) : 0;  // other benchmarks' flags read as 0
    if (calls <= 0) {
        calls = 1000000;
    }
    os::RunLoop::main().bindToCurrentThread();
    tessera::PoolManager::sharedPoolManager()->push();
    ScriptingCore* host = ScriptingCore::getInstance();
    host->addRegistrationCallback(register_all_tessera);
    host->addRegistrationCallback(registerSetPosition);
    if (!host->startVM()) {
        std::fprintf(stderr, "the script VM did not start\n");
        return 1;
    }
    tessera::ScriptEngineManager::getInstance()->setScriptEngine(host);
    JSContext* cx = host->getContext();

    std::string n = std::to_string(calls);
    std::string setup =
        "var node = new cc.Node();"
        "var plain = { x: 0, y: 0, setPosition: function (x, y) { this.x = x; this.y = y; } };"
        "function viaNative(n) { for (var i = 0; i < n; ++i) node.setPosition(i, i + 0.5); }"
        "function viaScript(n) { for (var i = 0; i < n; ++i) plain.setPosition(i, i + 0.5); }"
        // Warm both paths up so the loops run compiled.
        "viaNative(20000); viaScript(20000);";
    if (timed(cx, setup) < 0) {
        std::fprintf(stderr, "the benchmark script failed\n");
        return 1;
    }
    double native = timed(cx, "viaNative(" + n + ")");
    double script = timed(cx, "viaScript(" + n + ")");
    if (native < 0 || script < 0 || timed(cx, "if (node.getPositionX() !== " + std::to_string(calls - 1) +
                                                  ") throw new Error('setPosition did not store')") < 0) {
        std::fprintf(stderr, "the benchmark script failed\n");
        return 1;
    }
    std::printf("%ld node.setPosition(x, y) calls: %.3f s (%.1f ns each)\n", calls, native,
                native * 1e9 / calls);
    std::printf("%ld plain script method calls:  %.3f s (%.1f ns each)\n", calls, script,
                script * 1e9 / calls);
    std::printf("ratio native / script: %.2f\n", script > 0 ? native / script : 0.0);

    tessera::PoolManager::sharedPoolManager()->pop();
    tessera::ScriptEngineManager::destroyInstance();
    return 0;
}

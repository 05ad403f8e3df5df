// The binding frame's call cost, in one VM and run, each against a plain script baseline:
//  setPosition      node.setPosition(x, y) through the shipped hand-written native
//                   vs an empty plain JSNative on the node called the same way (the floor of a
//                   native call: what is left is the native's own work)
//  frame setPosition  the same through a frame-bound native (defined as framedSetPosition)
//                   vs a plain script method doing the same two stores on a plain object
//  setPositionX+Y   node.setPositionX(x); node.setPositionY(y)
//                   vs the same plain method
//  subclass         setPosition on a NodeRGBA (a Node method on an object of a bound subclass)
//                   vs the same plain method
//  property write   the plain method's baseline itself against two plain property writes
//  Sprite.setPositionX  sprite.setPositionX(x): the node's method on a sprite, whose engine
//                   override moves its quad
//                   vs a plain script method storing x on a plain object
//  LabelTTF.setString   label.setString(text) with the label's own text: the string conversion
//                   and the engine's comparison, no rendering
//                   vs a plain script method storing the text
//  ... new text     the same with a new text per call, so the label renders it (informative:
//                   text rendering, not the binding, is what this costs)
// The sides' repetitions are interleaved, so that a shared machine's load falls on both alike;
// printed are the medians per call and their ratio, of wall time and of the thread's CPU time.
//
//   binding_bench [calls per repetition [path]]   (a path runs only the comparisons it names)
#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>
#include <js/String.h>
#include <js/Conversions.h>
#include <jsapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/CpuTime.h"
#include "os/foundation/RunLoop.h"
#include "os/gl/Context.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/classes/jsb_tessera_classes.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "scripting/javascript/bindings/manual/jsb_tessera_specifics.h"
#include "tessera/base/PoolManager.h"
#include "tessera/base/ScriptEngineManager.h"
#include "tessera/config/Configuration.h"
#include "tessera/scene/Node.h"

namespace {

// A native that does nothing: the floor of calling one.
bool emptyNative(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    return true;
}

// setPosition(x, y) as the frame binds a two-number engine operation, beside the shipped one.
const JSFunctionSpec kSetPosition[] = {
    JSB_FN("framedSetPosition", jsb::Overloaded, "js_tessera_Node_setPosition",
           jsb::pick<void(float, float)>(&tessera::Node::setPosition),
           jsb::pick<void(const tessera::Point&)>(&tessera::Node::setPosition)),
    JS_FN("emptyNative", emptyNative, 2, 0),
    JS_FS_END,
};

void registerSetPosition(JSContext* cx, JS::HandleObject) {
    JS::RootedObject proto(cx, jsb::prototype<tessera::Node>());
    if (proto) {
        JS_DefineFunctions(cx, proto, kSetPosition);
    }
}

// Runs `code` and returns its wall time in seconds (negative when it failed); its thread CPU time
// in seconds goes to `cpu` when given.
double timed(JSContext* cx, const std::string& code, double* cpu = nullptr) {
    JS::CompileOptions options(cx);
    options.setFileAndLine("binding_bench.js", 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    if (!source.init(cx, code.data(), code.size(), JS::SourceOwnership::Borrowed)) {
        return -1;
    }
    JS::RootedValue result(cx);
    const double cpuStart = bench::threadCpuMs();
    auto start = std::chrono::steady_clock::now();
    bool ok = JS::Evaluate(cx, options, source, &result);
    auto end = std::chrono::steady_clock::now();
    if (cpu) *cpu = (bench::threadCpuMs() - cpuStart) / 1e3;
    if (!ok) {
        JS::RootedValue exception(cx);
        if (JS_GetPendingException(cx, &exception)) {
            JS_ClearPendingException(cx);
            if (JSString* text = JS::ToString(cx, exception)) {
                JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, JS::RootedString(cx, text));
                if (chars) std::fprintf(stderr, "script error: %s\n", chars.get());
            }
        }
        JS_ClearPendingException(cx);
        return -1;
    }
    return std::chrono::duration<double>(end - start).count();
}

constexpr int kRepetitions = 11;

// The comparison to run alone (null: all).
const char* onlyPath = nullptr;

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Runs the two loops `engine(n)` and `baseline(n)` in turns and prints the medians; false when
// a script failed.
bool compare(JSContext* cx, const char* path, const std::string& engine, const std::string& baseline, long calls) {
    if (onlyPath != nullptr && std::strcmp(path, onlyPath) != 0) return true;
    std::string n = "(";
    n += std::to_string(calls);
    n += ")";
    std::vector<double> e, b, ce, cb;
    for (int r = 0; r < kRepetitions; ++r) {
        double cpuE = 0, cpuB = 0;
        double te = timed(cx, engine + n, &cpuE);
        double tb = timed(cx, baseline + n, &cpuB);
        if (te < 0 || tb < 0) return false;
        e.push_back(te);
        b.push_back(tb);
        ce.push_back(cpuE);
        cb.push_back(cpuB);
    }
    const double me = median(e), mb = median(b), mce = median(ce), mcb = median(cb);
    std::printf("%-20s engine %7.2f ns/call  baseline %7.2f ns/call  ratio %5.2f  (CPU %7.2f / %7.2f ns, ratio %5.2f)\n",
                path, me * 1e9 / calls, mb * 1e9 / calls, mb > 0 ? me / mb : 0.0, mce * 1e9 / calls,
                mcb * 1e9 / calls, mcb > 0 ? mce / mcb : 0.0);
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long calls = argc > 1 ? std::atol(argv[1]) : 0;  // other benchmarks' flags read as 0
    if (calls <= 0) {
        calls = 1000000;
    }
    if (argc > 2) onlyPath = argv[2];
    os::RunLoop::main().bindToCurrentThread();
    // Labels render their text into textures: a headless GL context, current for the run.
    os::gl::SurfaceConfig surface;
    std::unique_ptr<os::gl::Context> gl = os::gl::Context::createHeadless(surface);
    if (!gl || !gl->makeCurrent()) {
        std::fprintf(stderr, "no headless GL context\n");
        return 1;
    }
    tessera::Configuration::getInstance()->collectGLCapabilities();
    tessera::PoolManager::sharedPoolManager()->push();
    ScriptingCore* host = ScriptingCore::getInstance();
    host->addRegistrationCallback(register_all_tessera);
    // The hand-written natives the client ships over the tables' (setPosition among them).
    host->addRegistrationCallback(register_tessera_specifics);
    host->addRegistrationCallback(registerSetPosition);
    if (!host->startVM()) {
        std::fprintf(stderr, "the script VM did not start\n");
        return 1;
    }
    tessera::ScriptEngineManager::getInstance()->setScriptEngine(host);
    JSContext* cx = host->getContext();

    std::string setup =
        "var node = new cc.Node();"
        "var tinted = new cc.NodeRGBA();"
        "var plain = { x: 0, y: 0, setPosition: function (x, y) { this.x = x; this.y = y; } };"
        "function viaShipped(n) { for (var i = 0; i < n; ++i) node.setPosition(i, i + 0.5); }"
        "function viaEmpty(n) { for (var i = 0; i < n; ++i) node.emptyNative(i, i + 0.5); }"
        "function viaNative(n) { for (var i = 0; i < n; ++i) node.framedSetPosition(i, i + 0.5); }"
        "function viaNativeXY(n) { for (var i = 0; i < n; ++i) { node.setPositionX(i); node.setPositionY(i + 0.5); } }"
        "function viaSubclass(n) { for (var i = 0; i < n; ++i) tinted.framedSetPosition(i, i + 0.5); }"
        "function viaScript(n) { for (var i = 0; i < n; ++i) plain.setPosition(i, i + 0.5); }"
        "function viaWrites(n) { for (var i = 0; i < n; ++i) { plain.x = i; plain.y = i + 0.5; } }"
        "var sprite = new cc.Sprite();"
        "var plainSprite = { x: 0, setPositionX: function (x) { this.x = x; } };"
        "function spriteX(n) { for (var i = 0; i < n; ++i) sprite.setPositionX(i); }"
        "function plainSpriteX(n) { for (var i = 0; i < n; ++i) plainSprite.setPositionX(i); }"
        "var label = cc.LabelTTF.create('Score 1234', 'Arial', 24);"
        "var plainLabel = { text: '', setString: function (t) { this.text = t; } };"
        "var texts = ['Score 1234', 'Score 1235'];"
        "function labelSame(n) { for (var i = 0; i < n; ++i) label.setString(texts[0]); }"
        "function plainLabelSame(n) { for (var i = 0; i < n; ++i) plainLabel.setString(texts[0]); }"
        "function labelNew(n) { for (var i = 0; i < n; ++i) label.setString(texts[i & 1]); }"
        "function plainLabelNew(n) { for (var i = 0; i < n; ++i) plainLabel.setString(texts[i & 1]); }"
        // Warm every path up so the loops run compiled.
        "viaShipped(20000); viaEmpty(20000); viaNative(20000); viaNativeXY(20000); viaSubclass(20000); viaScript(20000); viaWrites(20000);"
        "spriteX(20000); plainSpriteX(20000); labelSame(20000); plainLabelSame(20000);"
        "labelNew(200); plainLabelNew(200);";
    if (timed(cx, setup) < 0) {
        std::fprintf(stderr, "the benchmark script failed\n");
        return 1;
    }
    std::printf("%ld calls per repetition, %d repetitions\n", calls, kRepetitions);
    bool ok = compare(cx, "setPosition", "viaShipped", "viaEmpty", calls) &&
              compare(cx, "frame setPosition", "viaNative", "viaScript", calls) &&
              compare(cx, "setPositionX+Y", "viaNativeXY", "viaScript", calls) &&
              compare(cx, "subclass", "viaSubclass", "viaScript", calls) &&
              compare(cx, "property write", "viaScript", "viaWrites", calls) &&
              compare(cx, "Sprite.setPositionX", "spriteX", "plainSpriteX", calls) &&
              compare(cx, "LabelTTF.setString", "labelSame", "plainLabelSame", calls) &&
              // Each call renders a text: far fewer of them.
              compare(cx, "... new text", "labelNew", "plainLabelNew", std::max(calls / 1000, 100L));
    const std::string last = std::to_string(calls - 1);
    if (!ok || (onlyPath == nullptr && timed(cx, "if (node.getPositionX() !== " + last + " || node.getPositionY() !== " + last +
                             " + 0.5 || sprite.getPositionX() !== " + last +
                             ") throw new Error('setPosition did not store')") < 0)) {
        std::fprintf(stderr, "the benchmark script failed\n");
        return 1;
    }

    tessera::PoolManager::sharedPoolManager()->pop();
    tessera::ScriptEngineManager::destroyInstance();
    gl.reset();
    return 0;
}

// A space of 1,000 bodies stepped from a script (space.step through the cp bindings) against the
// same space built and stepped in C++ through the physics layer. The step itself is native, so the
// aim is a ratio within 1.1. Both scenes are the same grid of balls falling onto a ground and
// piling up; the two run in turns, a batch of steps each, and the medians per step are compared.
#include <benchmark/benchmark.h>
#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>
#include <jsapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "extensions/physics_nodes/ChipmunkCompat.h"
#include "os/foundation/RunLoop.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/chipmunk/js_bindings_chipmunk_core.h"
#include "scripting/javascript/bindings/classes/jsb_tessera_classes.h"
#include "tessera/base/PoolManager.h"

namespace {

// Steps one scene through a JavaScript closure and an equal one through NativeScene, and compares
// the median time per step. The script is evaluated once and returns a function that keeps its
// space alive between calls. Each timed call runs a whole batch, so entering the script is paid
// once per ten steps, while space.step is called from the script for every step. The scenes are
// never reset, so both sides must take the same number of steps to be compared at the same stage
// of the pile.
constexpr int kBodies = 1000;
constexpr int kColumns = 40;
// An odd count gives the median a true middle value, the 21st of 41.
constexpr int kRepetitions = 41;
constexpr int kStepsPerBatch = 10;

// The gravity, iterations, masses, sizes and positions repeat those in NativeScene, so a change to
// one must be made in the other. The outer parentheses make the function an expression that main
// can call by appending its arguments.
const std::string kScript = R"(
(function (count, columns) {
    var space = new cp.Space();
    space.setGravity({x: 0, y: -100});
    space.setIterations(10);
    space.addStaticShape(new cp.SegmentShape(space.getStaticBody(), {x: -1000, y: 0}, {x: 1000, y: 0}, 1));
    for (var i = 0; i < count; ++i) {
        var body = space.addBody(new cp.Body(1, cp.momentForCircle(1, 0, 4, {x: 0, y: 0})));
        body.setPos({x: (i % columns) * 10 - columns * 5, y: 10 + Math.floor(i / columns) * 10});
        space.addShape(new cp.CircleShape(body, 4, {x: 0, y: 0}));
    }
    return function (steps) {
        for (var s = 0; s < steps; ++s) space.step(1 / 60);
    };
}))";

struct NativeScene {
    cpSpace* space = cp6::spaceNew();
    cpShape* ground = nullptr;
    std::vector<cpBody*> bodies;
    std::vector<cpShape*> shapes;
    NativeScene() {
        cp6::spaceSetGravity(space, cpv(0, -100));
        cp6::spaceSetIterations(space, 10);
        ground = cp6::segmentShapeNew(cpSpaceGetStaticBody(space), cpv(-1000, 0), cpv(1000, 0), 1);
        cp6::spaceAddStaticShape(space, ground);
        for (int i = 0; i < kBodies; ++i) {
            cpBody* body = *cp6::bodyNew(1, cpMomentForCircle(1, 0, 4, cpvzero));
            cp6::spaceAddBody(space, body);
            // Integer division does the work of Math.floor in the script. Ball 41 is in column 1
            // of row 1, so x = 10 - 200 = -190 and y = 10 + 10 = 20.
            cp6::bodySetPos(body, cpv((i % kColumns) * 10 - kColumns * 5, 10 + (i / kColumns) * 10));
            cpShape* shape = cp6::circleShapeNew(body, 4, cpvzero);
            cp6::spaceAddShape(space, shape);
            bodies.push_back(body);
            shapes.push_back(shape);
        }
    }
    // Everything leaves the space before being freed. Shapes go before the bodies they are
    // attached to, and the ground before the space that owns its static body.
    ~NativeScene() {
        cp6::spaceRemoveAll(space);
        for (cpShape* shape : shapes) cp6::shapeFree(shape);
        for (cpBody* body : bodies) cp6::bodyFree(body);
        cp6::shapeFree(ground);
        cp6::spaceFree(space);
    }
    void step(int steps) {
        for (int s = 0; s < steps; ++s) cp6::spaceStep(space, 1.0 / 60);
    }
};

template <class F>
double batch(F&& run) {
    // The steady clock cannot jump backwards. A batch of 5,000 us is returned as 500 us per step.
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
           kStepsPerBatch;
}

// Takes a copy because nth_element reorders it; the vector must not be empty.
double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    os::RunLoop::main().bindToCurrentThread();
    tessera::PoolManager::sharedPoolManager()->push();
    ScriptingCore* host = ScriptingCore::getInstance();
    host->addRegistrationCallback(register_all_tessera);  // cc, for the physics nodes' classes
    host->addRegistrationCallback(register_chipmunk_bindings);
    if (!host->startVM()) {
        std::fprintf(stderr, "the script VM did not start\n");
        return 1;
    }
    JSContext* cx = host->getContext();
    const std::string code = kScript + "(" + std::to_string(kBodies) + ", " + std::to_string(kColumns) + ")";
    JS::CompileOptions options(cx);
    options.setFileAndLine("physics_bench.js", 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    // Rooted so that garbage collection neither frees the function nor leaves a stale pointer to
    // it between batches.
    JS::RootedValue stepper(cx);
    // Borrowed means the source reads straight from code, which must outlive it. The tests run in
    // order, so evaluation happens only after a successful init, and the result must be an object
    // to be callable.
    if (!source.init(cx, code.data(), code.size(), JS::SourceOwnership::Borrowed) ||
        !JS::Evaluate(cx, options, source, &stepper) || !stepper.isObject()) {
        std::fprintf(stderr, "the benchmark script failed\n");
        return 1;
    }
    NativeScene native;
    JS::RootedValueArray<1> argv(cx);
    argv[0].setInt32(kStepsPerBatch);
    JS::RootedValue ignored(cx);
    JS::RootedObject global(cx, host->getGlobal());
    bool scriptOk = true;
    // The call stands before && so that it runs even after an earlier failure, and one failure
    // keeps scriptOk false.
    auto byScript = [&] { scriptOk = JS_CallFunctionValue(cx, global, stepper, argv, &ignored) && scriptOk; };
    auto inCpp = [&] { native.step(kStepsPerBatch); };
    batch(byScript);  // warm-up
    batch(inCpp);
    std::vector<double> s, c;
    for (int r = 0; r < kRepetitions; ++r) {
        s.push_back(batch(byScript));
        c.push_back(batch(inCpp));
    }
    // Checked once after the loop, since a failed call would time less than a full batch.
    if (!scriptOk) {
        std::fprintf(stderr, "the script's steps failed\n");
        return 1;
    }
    // Reading a position makes the native result count as used.
    benchmark::DoNotOptimize(cp6::bodyGetPos(native.bodies.front()));
    // Both values are microseconds per step; ms is the median of s, not milliseconds.
    const double ms = median(s), mc = median(c);
    std::printf("%d bodies: space.step from a script %.1f us/step, from C++ %.1f us/step\n", kBodies, ms, mc);
    std::printf("script steps / C++ steps, %d bodies: %.3f\n", kBodies, mc > 0 ? ms / mc : 0.0);
    host->shutDownVM();
    tessera::PoolManager::sharedPoolManager()->pop();
    return 0;
}

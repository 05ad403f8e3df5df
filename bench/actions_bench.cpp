// The per-frame cost of the action manager stepping 10,000 nodes, each running a RepeatForever of
// a move and its reverse, against a plain loop doing the same position arithmetic on 10,000
// structs; and the same 10,000 actions made by a script through the bindings (new cc.Sequence,
// initWithTwoActions, cc.RepeatForever.create, into a script's own cc.ActionManager) against
// those made in C++: once made, both run natively, so the aim is a ratio of 1. The sides run in
// turns, a batch of frames each, repeated: printed are the medians per frame and their ratios,
// which so hold on a loaded machine.
#include <benchmark/benchmark.h>
#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>
#include <jsapi.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/classes/jsb_tessera_classes.h"
#include "scripting/javascript/bindings/js_proxy.h"
#include "tessera/actions/ActionManager.h"
#include "tessera/actions/MoveBy.h"
#include "tessera/actions/RepeatForever.h"
#include "tessera/actions/Sequence.h"
#include "tessera/base/PoolManager.h"
#include "tessera/base/ScriptEngineManager.h"
#include "tessera/scene/Node.h"

namespace {

// The number of nodes: 10,000, or the first argument.
int kNodes = 10000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kMoveTime = 1.0f;
constexpr int kRepetitions = 15;
constexpr int kFramesPerBatch = 20;

// What each node's actions do per frame, written as one plain loop: the clock of the cycle, the
// half it is in, and the stacking position step of a move.
struct PlainMover {
    float x = 0.0f, y = 0.0f;
    float startX = 0.0f, startY = 0.0f;
    float previousX = 0.0f, previousY = 0.0f;
    float elapsed = 0.0f;
    int half = 0;
};

void plainFrame(std::vector<PlainMover>& movers) {
    for (PlainMover& m : movers) {
        m.elapsed += kFrame;
        if (m.elapsed >= 2.0f * kMoveTime) m.elapsed -= 2.0f * kMoveTime;
        const int half = m.elapsed < kMoveTime ? 0 : 1;
        if (half != m.half) {
            m.half = half;
            m.startX = m.previousX = m.x;
            m.startY = m.previousY = m.y;
        }
        const float t = (m.elapsed - static_cast<float>(half) * kMoveTime) / kMoveTime;
        const float sign = half == 0 ? 1.0f : -1.0f;
        m.startX += m.x - m.previousX;
        m.startY += m.y - m.previousY;
        m.x = m.previousX = m.startX + sign * 100.0f * t;
        m.y = m.previousY = m.startY + sign * 20.0f * t;
    }
    benchmark::ClobberMemory();
}

// Microseconds per frame of one batch.
double batch(const std::function<void()>& frame) {
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFramesPerBatch; ++f) frame();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
           kFramesPerBatch;
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The script's side: the same nodes and actions, made through the bindings into a manager of the
// script's own, which it returns.
const std::string kScriptedActions = R"(
(function (count) {
    var manager = new cc.ActionManager();
    for (var i = 0; i < count; ++i) {
        var move = cc.MoveBy.create(1, {x: 100, y: 20});
        var cycle = new cc.Sequence();
        cycle.initWithTwoActions(move, move.reverse());
        manager.addAction(cc.RepeatForever.create(cycle), new cc.Node(), false);
    }
    return manager;
}))";

// Runs the script and returns its manager, retained; null when the script failed.
tessera::ActionManager* scriptedManager(JSContext* cx) {
    const std::string code = kScriptedActions + "(" + std::to_string(kNodes) + ")";
    JS::CompileOptions options(cx);
    options.setFileAndLine("actions_bench.js", 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    JS::RootedValue result(cx);
    if (!source.init(cx, code.data(), code.size(), JS::SourceOwnership::Borrowed) ||
        !JS::Evaluate(cx, options, source, &result) || !result.isObject()) {
        JS_ClearPendingException(cx);
        return nullptr;
    }
    auto* manager = js_proxy_native_as<tessera::ActionManager>(js_proxy_for_jsobject(&result.toObject()));
    if (manager != nullptr) manager->retain();
    return manager;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::atoi(argv[1]) > 0) kNodes = std::atoi(argv[1]);
    os::RunLoop::main().bindToCurrentThread();
    tessera::PoolManager::sharedPoolManager()->push();
    ScriptingCore* host = ScriptingCore::getInstance();
    host->addRegistrationCallback(register_all_tessera);
    if (!host->startVM()) {
        std::fprintf(stderr, "the script VM did not start\n");
        return 1;
    }
    tessera::ScriptEngineManager::getInstance()->setScriptEngine(host);
    tessera::ActionManager* scripted = scriptedManager(host->getContext());
    if (scripted == nullptr) {
        std::fprintf(stderr, "the benchmark script failed\n");
        return 1;
    }

    auto* manager = new tessera::ActionManager();
    std::vector<tessera::Node*> nodes;
    nodes.reserve(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        tessera::Node* node = tessera::Node::create();
        node->retain();
        nodes.push_back(node);
        auto* move = tessera::MoveBy::create(kMoveTime, tessera::Point(100.0f, 20.0f));
        auto* cycle = tessera::Sequence::create(move, move->reverse(), nullptr);
        manager->addAction(tessera::RepeatForever::create(cycle), node, false);
    }
    tessera::PoolManager::sharedPoolManager()->pop();
    tessera::PoolManager::sharedPoolManager()->push();
    manager->update(0.0f);  // the first ticks
    scripted->update(0.0f);
    std::vector<PlainMover> movers(kNodes);

    auto managed = [&] { manager->update(kFrame); };
    auto byScript = [&] { scripted->update(kFrame); };
    auto plain = [&] { plainFrame(movers); };
    batch(managed);  // warm-up
    batch(byScript);
    batch(plain);
    std::vector<double> e, s, b;
    for (int r = 0; r < kRepetitions; ++r) {
        e.push_back(batch(managed));
        s.push_back(batch(byScript));
        b.push_back(batch(plain));
    }
    benchmark::DoNotOptimize(nodes.front()->getPosition());
    benchmark::DoNotOptimize(movers.front().x);
    const double me = median(e), ms = median(s), mb = median(b);
    std::printf("%d nodes: action manager %.1f us/frame, plain loop %.1f us/frame\n", kNodes, me, mb);
    std::printf("action manager frame / plain loop frame, %d nodes: %.1f\n", kNodes, mb > 0 ? me / mb : 0.0);
    std::printf("%d nodes: script-made actions %.1f us/frame, C++-made actions %.1f us/frame\n", kNodes, ms, me);
    std::printf("script-made actions frame / C++-made actions frame, %d nodes: %.2f\n", kNodes,
                me > 0 ? ms / me : 0.0);
    manager->release();
    for (tessera::Node* node : nodes) node->release();
    // The script's natives go while their VM is there to unpair them.
    scripted->release();
    tessera::PoolManager::sharedPoolManager()->pop();
    tessera::ScriptEngineManager::destroyInstance();
    return 0;
}

// The per-frame cost of the action manager stepping 10,000 nodes, each running a RepeatForever of
// a move and its reverse, against a plain loop doing the same position arithmetic on 10,000
// structs. Printed at the end as a ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tessera/actions/ActionManager.h"
#include "tessera/actions/MoveBy.h"
#include "tessera/actions/RepeatForever.h"
#include "tessera/actions/Sequence.h"
#include "tessera/base/PoolManager.h"
#include "tessera/scene/Node.h"

namespace {

constexpr int kNodes = 10000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kMoveTime = 1.0f;

void BM_ActionManagerFrame(benchmark::State& state) {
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
    manager->update(0.0f);  // the first ticks
    for (auto _ : state) manager->update(kFrame);
    benchmark::DoNotOptimize(nodes.front()->getPosition());
    manager->release();
    for (tessera::Node* node : nodes) node->release();
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_ActionManagerFrame)->Unit(benchmark::kMicrosecond);

// What each node's actions do per frame, written as one plain loop: the clock of the cycle, the
// half it is in, and the stacking position step of a move.
struct PlainMover {
    float x = 0.0f, y = 0.0f;
    float startX = 0.0f, startY = 0.0f;
    float previousX = 0.0f, previousY = 0.0f;
    float elapsed = 0.0f;
    int half = 0;
};

void BM_PlainLoopFrame(benchmark::State& state) {
    std::vector<PlainMover> movers(kNodes);
    for (auto _ : state) {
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
    benchmark::DoNotOptimize(movers.front().x);
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_PlainLoopFrame)->Unit(benchmark::kMicrosecond);

// Keeps the real time per iteration of every run, to print the ratio after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto managed = reporter.times.find("BM_ActionManagerFrame");
    const auto plain = reporter.times.find("BM_PlainLoopFrame");
    if (managed != reporter.times.end() && plain != reporter.times.end() && plain->second > 0.0) {
        std::printf("action manager frame / plain loop frame, %d nodes: %.1f\n", kNodes,
                    managed->second / plain->second);
    }
    return 0;
}

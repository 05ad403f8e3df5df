// The per-frame cost of the action manager stepping 10,000 nodes, each running a RepeatForever of
// a move and its reverse, against a plain loop doing the same position arithmetic on 10,000
// structs. The two sides run in turns, a batch of frames each, repeated: printed are the medians
// per frame and their ratio, which so holds on a loaded machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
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

}  // namespace

int main() {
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
    std::vector<PlainMover> movers(kNodes);

    auto managed = [&] { manager->update(kFrame); };
    auto plain = [&] { plainFrame(movers); };
    batch(managed);  // warm-up
    batch(plain);
    std::vector<double> e, b;
    for (int r = 0; r < kRepetitions; ++r) {
        e.push_back(batch(managed));
        b.push_back(batch(plain));
    }
    benchmark::DoNotOptimize(nodes.front()->getPosition());
    benchmark::DoNotOptimize(movers.front().x);
    const double me = median(e), mb = median(b);
    std::printf("%d nodes: action manager %.1f us/frame, plain loop %.1f us/frame\n", kNodes, me, mb);
    std::printf("action manager frame / plain loop frame, %d nodes: %.1f\n", kNodes, mb > 0 ? me / mb : 0.0);
    manager->release();
    for (tessera::Node* node : nodes) node->release();
    return 0;
}

// The scene graph at 1,000 / 10,000 / 50,000 children, each path against its plain C++ baseline
// in the same run, the two sides' repetitions interleaved so that a shared machine's load falls on
// both alike. Printed: the median of each side and their ratio (engine / baseline).
//  sort random z   adding N children with random z, then the sort (the first visit's)
//                  vs std::stable_sort of the same (z, arrival) keys
//  sort reversed   every child given the same z from the last to the first, then the sort
//                  vs std::stable_sort of the same keys
//  remove front    removing every child one at a time, first to last
//  remove back     the same, last to first
//                  vs std::vector::erase of the same elements (found with std::find)
//  remove random   removing every child one at a time in a random order
//                  vs std::vector::erase at the index each element is at (known beforehand)
//  schedule        scheduling N targets at random non-zero priorities
//                  vs std::multimap::emplace of the same priorities
//  visit idle      one visit of N children whose transforms are cached
//  visit moved     the same, every child moved before the visit
//                  vs a plain loop of N 4x4 matrix products
//  idle node       heap bytes per node made and left alone (no baseline: the figure itself)
//  removal growth  removing every child in a random order at 2,000 / 4,000 / 8,000 / 16,000
//                  children: the cost per child, and its ratio to the cost per child at 2,000
//                  (flat when removal does not grow with the child count); beside it, what
//                  only touching the same children in the same order costs (retain, clear the
//                  parent, release), the share the memory of that many nodes takes
//  front, read     the same, first to last, the list read after each removal
//  random, read    in a random order, the list read after every second removal
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>

#include <map>
#include <random>
#include <vector>

#include "tessera/base/Mat4.h"
#include "tessera/base/MatrixStack.h"
#include "tessera/base/PoolManager.h"
#include "tessera/scene/Node.h"
#include "tessera/scheduler/Scheduler.h"

using namespace tessera;

namespace {

constexpr int kRepetitions = 11;

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// One timed step with its untimed preparation.
struct Side {
    std::function<void()> prepare;
    std::function<void()> run;
};

double timeOnce(const Side& side) {
    if (side.prepare) side.prepare();
    auto start = std::chrono::steady_clock::now();
    side.run();
    benchmark::ClobberMemory();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void compare(const char* path, int n, const Side& engine, const Side& baseline) {
    std::vector<double> e, b;
    timeOnce(engine);  // warm-up
    timeOnce(baseline);
    for (int r = 0; r < kRepetitions; ++r) {
        e.push_back(timeOnce(engine));
        b.push_back(timeOnce(baseline));
    }
    double me = median(e), mb = median(b);
    std::printf("%-15s %6d  engine %9.3f ms  baseline %9.3f ms  ratio %6.2f\n", path, n, me, mb, me / mb);
    std::fflush(stdout);
}

struct Key {
    int z;
    int arrival;
};
bool keyBefore(const Key& x, const Key& y) { return x.z < y.z || (x.z == y.z && x.arrival < y.arrival); }

std::vector<Key> keysOf(Node* parent) {
    std::vector<Key> keys;
    for (unsigned int i = 0; i < parent->getChildrenCount(); ++i) {
        auto* child = static_cast<Node*>(parent->getChildren()->getObjectAtIndex(i));
        keys.push_back(Key{child->getZOrder(), child->getOrderOfArrival()});
    }
    return keys;
}

void scenario(int n) {
    std::mt19937 random(static_cast<unsigned>(n));
    std::vector<Node*> nodes;
    for (int i = 0; i < n; ++i) {
        Node* node = Node::create();
        node->retain();
        node->setPosition(static_cast<float>(i % 640), static_cast<float>(i % 960));
        nodes.push_back(node);
    }
    PoolManager::sharedPoolManager()->getCurrentPool()->clear();
    Node* parent = Node::create();
    parent->retain();
    PoolManager::sharedPoolManager()->getCurrentPool()->clear();
    auto refill = [&](bool randomZ) {
        parent->removeAllChildrenWithCleanup(false);
        for (Node* node : nodes) parent->addChild(node, randomZ ? static_cast<int>(random() % 1000) : 0);
    };
    std::vector<Key> keys;

    // ---- sorting ----
    Side sortRandom{[&] { refill(true); }, [&] { parent->sortAllChildren(); }};
    Side stableRandom{[&] {
                          refill(true);
                          keys = keysOf(parent);
                      },
                      [&] { std::stable_sort(keys.begin(), keys.end(), keyBefore); }};
    compare("sort random z", n, sortRandom, stableRandom);

    auto reverseAll = [&] {
        refill(false);
        parent->sortAllChildren();
        for (int i = n - 1; i >= 0; --i)
            parent->reorderChild(static_cast<Node*>(parent->getChildren()->getObjectAtIndex(static_cast<unsigned>(i))), 0);
    };
    Side sortReversed{reverseAll, [&] { parent->sortAllChildren(); }};
    Side stableReversed{[&] {
                            reverseAll();
                            keys = keysOf(parent);
                        },
                        [&] { std::stable_sort(keys.begin(), keys.end(), keyBefore); }};
    compare("sort reversed", n, sortReversed, stableReversed);

    // ---- removal ----
    std::vector<Object*> plain;
    auto plainFill = [&] { plain.assign(nodes.begin(), nodes.end()); };
    Side removeFront{[&] { refill(false); }, [&] {
                         for (Node* node : nodes) parent->removeChild(node, false);
                     }};
    Side eraseFront{plainFill, [&] {
                        for (Node* node : nodes) plain.erase(std::find(plain.begin(), plain.end(), node));
                    }};
    compare("remove front", n, removeFront, eraseFront);
    Side removeBack{[&] { refill(false); }, [&] {
                        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) parent->removeChild(*it, false);
                    }};
    Side eraseBack{plainFill, [&] {
                       for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
                           plain.erase(std::find(plain.begin(), plain.end(), *it));
                   }};
    compare("remove back", n, removeBack, eraseBack);
    std::vector<Node*> shuffled(nodes);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    // Where each element is when its turn comes, worked out once with the plain vector itself.
    std::vector<long> positions;
    plainFill();
    for (Node* node : shuffled) {
        auto it = std::find(plain.begin(), plain.end(), node);
        positions.push_back(it - plain.begin());
        plain.erase(it);
    }
    Side removeRandom{[&] { refill(false); }, [&] {
                          for (Node* node : shuffled) parent->removeChild(node, false);
                      }};
    Side eraseRandom{plainFill, [&] {
                         for (long position : positions) plain.erase(plain.begin() + position);
                     }};
    compare("remove random", n, removeRandom, eraseRandom);

    // ---- scheduling ----
    auto* scheduler = new Scheduler();
    std::vector<int> priorities(static_cast<size_t>(n));
    std::multimap<int, Object*> plainSchedule;
    auto drawPriorities = [&] {
        for (int& p : priorities) p = static_cast<int>(random() % 21) - 10;
        for (int& p : priorities)
            if (p == 0) p = 1;
    };
    Side schedule{[&] {
                      scheduler->unscheduleAll();
                      drawPriorities();
                  },
                  [&] {
                      for (int i = 0; i < n; ++i) scheduler->scheduleUpdateForTarget(nodes[static_cast<size_t>(i)], priorities[static_cast<size_t>(i)], false);
                  }};
    Side multimap{[&] {
                      plainSchedule.clear();
                      drawPriorities();
                  },
                  [&] {
                      for (int i = 0; i < n; ++i) plainSchedule.emplace(priorities[static_cast<size_t>(i)], nodes[static_cast<size_t>(i)]);
                  }};
    compare("schedule", n, schedule, multimap);
    scheduler->unscheduleAll();
    scheduler->release();

    // ---- visit ----
    refill(false);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    parent->visit();  // sorted, transforms cached
    std::vector<kmMat4> world(static_cast<size_t>(n)), local(static_cast<size_t>(n));
    kmMat4 top;
    kmMat4Identity(&top);
    for (int i = 0; i < n; ++i) {
        kmMat4Identity(&local[static_cast<size_t>(i)]);
        local[static_cast<size_t>(i)].mat[12] = static_cast<float>(i);
    }
    Side visitIdle{nullptr, [&] { parent->visit(); }};
    Side products{nullptr, [&] {
                      for (size_t i = 0; i < world.size(); ++i) {
                          const float* a = top.mat;
                          const float* b = local[i].mat;
                          for (int c = 0; c < 4; ++c)
                              for (int r = 0; r < 4; ++r)
                                  world[i].mat[r + 4 * c] = a[r] * b[4 * c] + a[r + 4] * b[4 * c + 1] +
                                                            a[r + 8] * b[4 * c + 2] + a[r + 12] * b[4 * c + 3];
                      }
                      benchmark::DoNotOptimize(world.data());
                  }};
    compare("visit idle", n, visitIdle, products);
    float shift = 0.0f;
    Side visitMoved{[&] {
                        shift += 1.0f;
                        for (Node* node : nodes) node->setPositionX(shift);
                    },
                    [&] { parent->visit(); }};
    compare("visit moved", n, visitMoved, products);

    parent->removeAllChildrenWithCleanup(false);
    parent->release();
    for (Node* node : nodes) node->release();
}

// Heap bytes of `count` nodes made outside any pool, per node.
void idleNodeBytes(int count) {
    std::vector<Node*> made;
    made.reserve(static_cast<size_t>(count));
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < count; ++i) {
        auto* node = new Node();
        node->init();
        made.push_back(node);
    }
    const size_t after = mallinfo2().uordblks;
    std::printf("%-15s %6d  %.0f B per node (sizeof %zu)\n", "idle node", count,
                static_cast<double>(after - before) / count, sizeof(Node));
    for (Node* node : made) node->release();
}

// Removing every child of a parent, per child, as the child count grows: in a random order, or
// with the list read between removals (`readEvery` removals, 0 for never) in the given order.
enum class Order { kRandom, kFront };
void removalGrowth(const char* row, Order removalOrder, int readEvery) {
    double base = 0.0;
    for (int n : {2000, 4000, 8000, 16000}) {
        std::mt19937 random(static_cast<unsigned>(n));
        std::vector<Node*> nodes;
        for (int i = 0; i < n; ++i) {
            Node* node = Node::create();
            node->retain();
            nodes.push_back(node);
        }
        Node* parent = Node::create();
        parent->retain();
        PoolManager::sharedPoolManager()->getCurrentPool()->clear();
        std::vector<Node*> order(nodes);
        std::vector<double> perChild;
        for (int r = 0; r < kRepetitions + 1; ++r) {
            for (Node* node : nodes) parent->addChild(node);
            if (removalOrder == Order::kRandom) std::shuffle(order.begin(), order.end(), random);
            auto start = std::chrono::steady_clock::now();
            int sinceRead = 0;
            for (Node* node : order) {
                parent->removeChild(node, false);
                if (readEvery > 0 && ++sinceRead == readEvery && parent->getChildrenCount() > 0) {
                    benchmark::DoNotOptimize(parent->getChildren()->getObjectAtIndex(0));
                    sinceRead = 0;
                }
            }
            // The count read back, as a caller looks at the list after removing.
            benchmark::DoNotOptimize(parent->getChildrenCount());
            const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
            if (r > 0) perChild.push_back(ns / n);  // the first is the warm-up
        }
        std::vector<double> touchPerChild;
        for (int r = 0; r < kRepetitions; ++r) {
            if (removalOrder == Order::kRandom) std::shuffle(order.begin(), order.end(), random);
            auto start = std::chrono::steady_clock::now();
            for (Node* node : order) {
                node->retain();
                node->setParent(nullptr);
                node->release();
            }
            const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
            touchPerChild.push_back(ns / n);
        }
        const double m = median(perChild);
        if (n == 2000) base = m;
        std::printf("%-15s %6d  %9.1f ns per child  ratio to 2,000 %6.2f  (touching them %.1f ns)\n", row, n, m,
                    m / base, median(touchPerChild));
        std::fflush(stdout);
        parent->release();
        for (Node* node : nodes) node->release();
    }
}

}  // namespace

int main() {
    removalGrowth("removal growth", Order::kRandom, 0);
    removalGrowth("front, read", Order::kFront, 1);
    removalGrowth("random, read", Order::kRandom, 2);
    for (int n : {1000, 10000, 50000}) scenario(n);
    idleNodeBytes(10000);
    return 0;
}

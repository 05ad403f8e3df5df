#pragma once
// Frames without a screen: one frame is the director's scheduler stepped by 1/60 s, then the
// frame's autorelease pool emptied, as the director's main loop does.
#include <chrono>
#include <functional>

#include "os/foundation/RunLoop.h"
#include "tessera/base/PoolManager.h"
#include "tessera/director/Director.h"
#include "tessera/scheduler/Scheduler.h"

namespace extensions_test {

inline void frame() {
    tessera::Director::getInstance()->getScheduler()->update(1.0f / 60);
    os::RunLoop::main().runUntilIdle();
    tessera::PoolManager::sharedPoolManager()->pop();
}

// Runs frames until `done` holds, waiting for the network between them, at most `seconds` of
// real time (a bound for a broken build, never a timing assumption). Returns done().
inline bool framesUntil(const std::function<bool()>& done, double seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return done();
        frame();
        os::RunLoop::main().runUntil([] { return false; }, 0.002);
    }
    return true;
}

}  // namespace extensions_test

#pragma once
// What the drawing benchmarks share: the headless surface with the director and a screen
// projection, and the interleaved per-frame timing of an engine side against a raw side.
#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "os/gl/Context.h"
#include "tessera/base/PoolManager.h"
#include "tessera/config/Configuration.h"
#include "tessera/director/Director.h"
#include "tests/support/screen/ScreenProjection.h"

namespace bench {

// A headless context and frame buffer of width x height, bound, with the director made, the GL
// capabilities collected and a projection of 0..width x 0..height in points. ok() is false when there is no headless GL.
class HeadlessScreen {
public:
    HeadlessScreen(int width, int height) {
        os::RunLoop::main().bindToCurrentThread();
        os::gl::SurfaceConfig config;
        config.width = width;
        config.height = height;
        context_ = os::gl::Context::createHeadless(config);
        if (!context_) {
            std::fprintf(stderr, "no headless GL\n");
            return;
        }
        framebuffer_ = std::make_unique<os::gl::Framebuffer>(width, height, 16, 0);
        framebuffer_->bind();
        glClearColor(0, 0, 0, 1);
        tessera::Director::getInstance();
        // Images load only once the GL capabilities are known (the GL view collects them).
        tessera::Configuration::getInstance()->collectGLCapabilities();
        vorta::test::loadScreenProjection(width, height);
    }
    bool ok() const { return context_ != nullptr; }

private:
    std::unique_ptr<os::gl::Context> context_;
    std::unique_ptr<os::gl::Framebuffer> framebuffer_;
};

// Median milliseconds per frame of `engine(f)` and `raw(f)`, their frames interleaved so that the
// load of a shared machine falls on both alike; each frame is cleared first and finished before
// its clock stops. The first `warmup` frames are not counted.
inline std::pair<double, double> perFrame(const std::function<void(int)>& engine, const std::function<void(int)>& raw,
                                          int warmup, int frames) {
    auto timed = [](const std::function<void(int)>& frame, int f) {
        auto start = std::chrono::steady_clock::now();
        glClear(GL_COLOR_BUFFER_BIT);
        frame(f);
        tessera::PoolManager::sharedPoolManager()->getCurrentPool()->clear();
        glFinish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> engineMs, rawMs;
    for (int f = 0; f < warmup + frames; ++f) {
        double e = timed(engine, f);
        double r = timed(raw, f);
        if (f < warmup) continue;
        engineMs.push_back(e);
        rawMs.push_back(r);
    }
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    return {median(engineMs), median(rawMs)};
}

}  // namespace bench

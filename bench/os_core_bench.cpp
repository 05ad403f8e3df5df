// Costs of the run loop's hand-over to the main thread and of one cleared headless frame.
#include <benchmark/benchmark.h>

#include "os/foundation/RunLoop.h"
#include "os/gl/Context.h"

namespace {

// Both benchmarks finish their work inside the timed loop, by draining the posted tasks or calling
// glFinish, so nothing queued spills into the next iteration.
void BM_PostAndDrain(benchmark::State& state) {
  auto& loop = os::RunLoop::main();
  long ran = 0;
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) loop.post([&ran] { ++ran; });
    loop.runUntilIdle();
  }
  benchmark::DoNotOptimize(ran);
  // Ten iterations of Arg(100) count as 1,000 items, making the rate per task, not per drain.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PostAndDrain)->Arg(1)->Arg(100);

void BM_HeadlessClearFrame(benchmark::State& state) {
  auto ctx = os::gl::Context::createHeadless(os::gl::SurfaceConfig{});
  // Without a context the error is reported before any GL call is made.
  if (!ctx) {
    state.SkipWithError("no headless GL");
    return;
  }
  os::gl::Framebuffer fb(640, 960, 16, 0);
  fb.bind();
  for (auto _ : state) {
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
  }
}
BENCHMARK(BM_HeadlessClearFrame);

}  // namespace

int main(int argc, char** argv) {
  os::RunLoop::main().bindToCurrentThread();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}

// Laying out a text view's body as long as the forum's new post allows (100,000 characters),
// wrapped at a phone-wide text view's width: one unbroken run, and words.
#include <benchmark/benchmark.h>

#include <string>

#include "os/ui/Canvas.h"

namespace {

void measure(benchmark::State& state, const std::string& text) {
  const os::ui::Font font = os::ui::Font::system(14);
  for (auto _ : state) benchmark::DoNotOptimize(os::ui::measureText(text, font, 264));
}

void BM_UnbrokenRun(benchmark::State& state) { measure(state, std::string(100000, 'c')); }

void BM_Words(benchmark::State& state) {
  std::string text;
  while (text.size() < 100000) text += "word ";
  measure(state, text);
}

}  // namespace

BENCHMARK(BM_UnbrokenRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Words)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// Loading a 1024 x 1024 PNG through the texture cache (read, decode, premultiply, upload) against
// libpng decoding the same file alone, and the ratio of the two.
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "os/foundation/Paths.h"
#include "os/gfx/ImageCodec.h"
#include "os/gl/Context.h"
#include "tessera/config/Configuration.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureCache.h"

namespace {

// Times two functions on one PNG, whose path is kept in g_path: libpngDecode only decodes it,
// while cacheLoad takes it through the texture cache into GL. Google Benchmark runs and reports
// both first, then secondsPerRun times them again for the printed ratio. The context must be
// current and the file written before either function runs.
std::string g_path;

// A picture with some detail (gradients, stripes, translucent areas), so it compresses like art.
std::string writeFixture() {
  const int size = 1024;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      // The casts keep the low byte, so large values wrap: at x = 300, y = 5 red is 297, stored as
      // 41.
      p[0] = static_cast<std::uint8_t>(x ^ y);
      p[1] = static_cast<std::uint8_t>((x * 3 + y) / 5);
      p[2] = static_cast<std::uint8_t>(((x / 16 + y / 16) % 2) * 200 + (x % 7));
      // The top half is opaque; the bottom half runs through all 256 alpha values, which gives
      // premultiplying something to change.
      p[3] = static_cast<std::uint8_t>(y < 512 ? 255 : (x + y) % 256);
    }
  std::string path = (std::filesystem::temp_directory_path() / "vorta_bench_1024.png").string();
  auto png = os::gfx::encodePngPixels(size, size, 4, rgba.data());
  os::writeFileAtomically(path, png.data(), png.size());
  return path;
}

void libpngDecode() {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  png_image_begin_read_from_file(&image, g_path.c_str());
  // Set after the header is read, since that step fills in the file's own format, and before
  // PNG_IMAGE_SIZE, which depends on it: 1024 x 1024 x 4 bytes here.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
  benchmark::DoNotOptimize(pixels.data());
}

void cacheLoad() {
  tessera::TextureCache* cache = tessera::TextureCache::getInstance();
  tessera::Texture2D* texture = cache->addImage(g_path.c_str());
  benchmark::DoNotOptimize(texture);
  // Waits for GL to finish, so the upload counts in the measured time.
  glFinish();
  // Empties the cache so that the next run loads the file again instead of finding the texture
  // already there.
  cache->removeAllTextures();
}

void BM_LibpngDecode(benchmark::State& state) {
  for (auto _ : state) libpngDecode();
}
BENCHMARK(BM_LibpngDecode)->Unit(benchmark::kMillisecond);

void BM_TextureCacheAddImage(benchmark::State& state) {
  for (auto _ : state) cacheLoad();
}
BENCHMARK(BM_TextureCacheAddImage)->Unit(benchmark::kMillisecond);

// Gives the mean of the timed runs, not a median; the first call stays outside the clock, and runs
// must be above zero.
template <typename F>
double secondsPerRun(F f, int runs) {
  f();  // warm
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

}  // namespace

int main(int argc, char** argv) {
  auto ctx = os::gl::Context::createHeadless(os::gl::SurfaceConfig{});
  if (!ctx) {
    std::fprintf(stderr, "no headless GL\n");
    return 1;
  }
  ctx->makeCurrent();
  tessera::Configuration::getInstance()->collectGLCapabilities();
  g_path = writeFixture();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const double png = secondsPerRun(libpngDecode, 10);
  const double cache = secondsPerRun(cacheLoad, 10);
  std::printf("texture cache load / libpng decode of the same 1024x1024 PNG: %.2f (%.1f ms / %.1f ms)\n",
              cache / png, cache * 1000, png * 1000);
  // Done while ctx is still alive, because deleting GL textures needs their context.
  tessera::TextureCache::destroyInstance();
  std::filesystem::remove(g_path);
  return 0;
}

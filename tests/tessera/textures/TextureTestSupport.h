#pragma once
// Pieces shared by the texture tests: a headless frame buffer with a pixel projection, a GL
// context with the engine's configuration and shaders, and small encoded images made in memory.
#include <GLES2/gl2.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "os/gfx/ImageCodec.h"
#include "tessera/config/Configuration.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/shaders/ccGLStateCache.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TestSupport.h"
#include "tests/support/engine/ScopedAutoreleasePool.h"
#include "tests/support/screen/ScreenProjection.h"

namespace texture_test {

// A frame buffer of `frameWidth` x `frameHeight` with an orthographic projection in pixels (origin
// bottom left), the GL capabilities read and the built-in shaders loaded.
class TextureGLTest : public vorta::test::HeadlessGLTest {
protected:
    int frameWidth() const override { return 64; }
    int frameHeight() const override { return 64; }
    void SetUp() override {
        HeadlessGLTest::SetUp();
        tessera::ccGLInvalidateStateCache();
        tessera::Configuration::getInstance()->collectGLCapabilities();
        vorta::test::loadScreenProjection(frameWidth(), frameHeight());
        tessera::ccGLBlendFunc(GL_ONE, GL_ZERO);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override {
        pool.drain();
        tessera::ShaderCache::destroyInstance();
        tessera::Configuration::destroyInstance();
        tessera::ccGLInvalidateStateCache();
        HeadlessGLTest::TearDown();
    }

    vorta::test::ScopedAutoreleasePool pool;
};

// The RGBA pixels of a w x h image whose pixel (x, y) is f(x, y).
template <typename F>
std::vector<std::uint8_t> makePixels(int w, int h, F f) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::array<std::uint8_t, 4> p = f(x, y);
            std::copy(p.begin(), p.end(), out.begin() + (static_cast<std::size_t>(y) * w + x) * 4);
        }
    return out;
}

// Writes `pixels` (RGBA) as a PNG file and returns its path.
inline std::string writePngFile(const vorta::test::TempDir& dir, const std::string& name, int w, int h,
                                const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> png = os::gfx::encodePngPixels(w, h, 4, pixels.data());
    return dir.write(name, std::string(png.begin(), png.end()));
}

}  // namespace texture_test

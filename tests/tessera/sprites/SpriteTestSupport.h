#pragma once
// Shared pieces of the sprite tests: textures made from a pixel function, a screen projection for
// drawing nodes straight into the headless frame buffer, and quad inspection.
#include <functional>
#include <string>

#include "tessera/base/Create.h"
#include "tessera/base/Retained.h"
#include "tessera/config/Configuration.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TexturedQuad.h"
#include "tests/support/HeadlessGL.h"
#include "tests/tessera/scene/DirectorFixture.h"

namespace sprite_test {

using vorta::test::Rgba;

// An RGBA8888 texture (not premultiplied); pixel(x, y) with y = 0 the top row. Autoreleased.
tessera::Texture2D* makeTexture(int width, int height, const std::function<Rgba(int, int)>& pixel);
// A texture of one colour.
tessera::Texture2D* solidTexture(int width, int height, Rgba color = {255, 255, 255, 255});

// Projection 0..width x 0..height (points = pixels), identity model-view, full viewport, cleared black.
void beginScreen(int width, int height);

// A quad whose top-left x is `id`, to tell quads apart.
tessera::TexturedQuad markedQuad(float id);
inline float mark(const tessera::TexturedQuad& quad) { return quad.tl.vertices.x; }

// The fixture of every sprite test: a director and the headless 640x960 frame buffer.
class SpriteFixture : public scene_test::DirectorFixture {
protected:
    // Images load only up to the GL's maximum texture size, which the GL view collects.
    void SetUp() override {
        DirectorFixture::SetUp();
        tessera::Configuration::getInstance()->collectGLCapabilities();
    }
    // The frame buffer's pixel at GL coordinates (origin bottom-left).
    ::testing::AssertionResult glPixelNear(int x, int y, Rgba expected, int tolerance = 2) {
        return vorta::test::pixelNear(gl(), x, gl().height() - 1 - y, expected, tolerance);
    }
};

}  // namespace sprite_test

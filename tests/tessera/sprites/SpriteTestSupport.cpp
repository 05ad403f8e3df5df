/*
 * Builds autoreleased textures from a pixel function, sets up a black screen with a known
 * projection, and makes recognisable quads. A solid colour is just a constant pixel function, so
 * both kinds of texture take the same raw RGBA path.
 */
#include "tests/tessera/sprites/SpriteTestSupport.h"

#include <GLES2/gl2.h>

#include <vector>

#include "tessera/shaders/ccGLStateCache.h"
#include "tests/support/screen/ScreenProjection.h"

using namespace tessera;

namespace sprite_test {

Texture2D* makeTexture(int width, int height, const std::function<Rgba(int, int)>& pixel) {
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba c = pixel(x, y);
            bytes.insert(bytes.end(), c.begin(), c.end());
        }
    }
    // The texture is autoreleased, so a caller that needs it for longer must retain it.
    auto* texture = newAutoreleased<Texture2D>();
    texture->initWithData(bytes.data(), Texture2D::PixelFormat::RGBA8888, static_cast<unsigned int>(width),
                          static_cast<unsigned int>(height),
                          Size(static_cast<float>(width), static_cast<float>(height)));
    return texture;
}

Texture2D* solidTexture(int width, int height, Rgba color) {
    return makeTexture(width, height, [color](int, int) { return color; });
}

void beginScreen(int width, int height) {
    vorta::test::loadScreenProjection(width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

TexturedQuad markedQuad(float id) {
    // The other fields are zeroed, so a quad with id 0 equals an empty one.
    TexturedQuad quad{};
    quad.tl.vertices.x = id;
    return quad;
}

}  // namespace sprite_test

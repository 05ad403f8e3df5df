#pragma once
// The vertex data of every batched drawing: texture atlases, sprites, particles and tile layers.
// A quad's corners are always in the order top-left, bottom-left, top-right, bottom-right.
#include <type_traits>

#include "tessera/base/Color.h"

namespace tessera {

struct Vertex3F {
    float x, y, z;
};

// Texture coordinates; v = 0 is the top row of the image.
struct Tex2F {
    float u, v;
};

struct QuadVertex {
    Vertex3F vertices;
    Color4B colors;
    Tex2F texCoords;
};

struct TexturedQuad {
    QuadVertex tl;
    QuadVertex bl;
    QuadVertex tr;
    QuadVertex br;
};

static_assert(sizeof(QuadVertex) == 24 && sizeof(TexturedQuad) == 96, "the GL vertex layout");
static_assert(std::is_trivially_copyable_v<TexturedQuad>, "quads are moved as bytes");

}  // namespace tessera

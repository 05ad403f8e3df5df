#pragma once
// The 20-byte vertex of the untextured shapes and the progress timer, as handed to GL: position
// (two floats), colour (four bytes), texture coordinate (two floats).
#include "tessera/base/Color.h"

namespace tessera {

struct ColoredTexVertex {
    float x, y;
    Color4B color;
    float u, v;
};
static_assert(sizeof(ColoredTexVertex) == 20);

}  // namespace tessera

#pragma once
// Immediate-mode solid shapes in one colour, drawn at once with the uniform-colour program. The
// clipping node clears its stencil layer with a full-screen rectangle drawn this way.
#include "tessera/base/Color.h"
#include "tessera/base/Point.h"

namespace tessera {

// Takes the program from the shader cache on first use only.
void initDrawingPrimitives();
// Drops the program; the next use takes it from the cache again.
void releaseDrawingPrimitives();
// A convex polygon, drawn as a fan straight from `points`.
void drawSolidPolygon(const Point* points, unsigned int count, Color4F color);
// The axis-aligned rectangle with the corners `origin` and `destination`.
void drawSolidRect(Point origin, Point destination, Color4F color);

}  // namespace tessera

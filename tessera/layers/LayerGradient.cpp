/*
 * Turns two colours and a direction into four corner colours, which the inherited draw then blends
 * across the rectangle. Each setter stores its field and calls updateColor, which recomputes all
 * the corners. The start colour is the layer's own colour, but the start opacity is a separate
 * field, and the layer's opacity scales both ends.
 */
#include "tessera/layers/LayerGradient.h"

#include <cmath>

#include "tessera/base/Create.h"

namespace tessera {

LayerGradient* LayerGradient::create() { return makeAutoreleased<LayerGradient>(); }

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return create(start, end, Point(0.0f, -1.0f));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Point& vector) {
    return keptAfterInit<LayerGradient>(
        static_cast<bool (LayerGradient::*)(const Color4B&, const Color4B&, const Point&)>(
            &LayerGradient::initWithColor),
        start, end, vector);
}

bool LayerGradient::init() { return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255), Point(0.0f, -1.0f)); }

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end) {
    return initWithColor(start, end, Point(0.0f, -1.0f));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Point& vector) {
    // The gradient fields first, so that the colour layer's first colour pass is already ours.
    _endColor = Color3B(end.r, end.g, end.b);
    _endOpacity = end.a;
    _startOpacity = start.a;
    _alongVector = vector;
    _compressedInterpolation = true;
    // Passes 255 because the start alpha is already in _startOpacity; passing start.a would apply
    // it twice to the start and also fade the end.
    LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255));
    return true;
}

void LayerGradient::setEndColor(const Color3B& color) {
    _endColor = color;
    updateColor();
}

void LayerGradient::setStartOpacity(uint8_t opacity) {
    _startOpacity = opacity;
    updateColor();
}

void LayerGradient::setEndOpacity(uint8_t opacity) {
    _endOpacity = opacity;
    updateColor();
}

void LayerGradient::setVector(const Point& vector) {
    _alongVector = vector;
    updateColor();
}

void LayerGradient::setCompressedInterpolation(bool compressed) {
    _compressedInterpolation = compressed;
    updateColor();
}

// The base call first fills the corners with the flat layer colour, which is what remains when the
// vector has no length and so gives no direction.
void LayerGradient::updateColor() {
    LayerColor::updateColor();
    float h = std::sqrt(_alongVector.x * _alongVector.x + _alongVector.y * _alongVector.y);
    if (h == 0.0f) return;
    const float c = 1.4142135f;
    float ux = _alongVector.x / h;
    float uy = _alongVector.y / h;
    // Rescales the direction so that |ux| + |uy| equals c, the square root of 2. The weights below
    // then run exactly from 0 to 1 at any angle.
    if (_compressedInterpolation) {
        float h2 = 1.0f / (std::fabs(ux) + std::fabs(uy));
        ux *= h2 * c;
        uy *= h2 * c;
    }
    float opacityf = _displayedOpacity / 255.0f;
    Color4F s(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
              _startOpacity * opacityf / 255.0f);
    Color4F e(_endColor.r / 255.0f, _endColor.g / 255.0f, _endColor.b / 255.0f, _endOpacity * opacityf / 255.0f);
    const float twoC = 2.828427f;
    // Weight of the start colour per corner: 1 is all start, 0 all end. Vector (0, -1) compressed
    // gives uy = -1.414, so the bottom corners get 0 and the top ones 1. Uncompressed, uy stays -1
    // and they get about 0.15 and 0.85.
    const float t[4] = {(c + ux + uy) / twoC, (c - ux + uy) / twoC, (c + ux - uy) / twoC, (c - ux - uy) / twoC};
    for (int i = 0; i < 4; ++i) {
        _squareColors[i] = Color4F(e.r + (s.r - e.r) * t[i], e.g + (s.g - e.g) * t[i], e.b + (s.b - e.b) * t[i],
                                   e.a + (s.a - e.a) * t[i]);
    }
}

}  // namespace tessera

#pragma once
// A node that fills its own rectangle with one colour by clearing it through the GL scissor: the
// client's first drawing node, until textured nodes exist.
#include "tessera/base/Color.h"
#include "tessera/scene/Node.h"

namespace vorta {

class ScissorRectNode : public tessera::Node {
public:
    // A node of `size` filled with `color`.
    static ScissorRectNode* create(const tessera::Size& size, const tessera::Color4B& color);

    void draw() override;

    const tessera::Color4B& getFillColor() const { return _fillColor; }
    void setFillColor(const tessera::Color4B& color) { _fillColor = color; }

private:
    tessera::Color4B _fillColor;
};

}  // namespace vorta

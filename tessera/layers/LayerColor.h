#pragma once
// A solid, optionally translucent rectangle of the layer's content size, drawn as one triangle
// strip with per-vertex colours. Corners: 0 (0,0), 1 (w,0), 2 (0,h), 3 (w,h).
#include "tessera/base/Color.h"
#include "tessera/layers/LayerRGBA.h"
#include "tessera/textures/TextureProtocol.h"

namespace tessera {

// One corner position in points, handed to GL as two packed floats.
struct SquareVertex {
    float x, y;
};

class LayerColor : public LayerRGBA, public BlendProtocol {
public:
    LayerColor();

    static LayerColor* create();
    static LayerColor* create(const Color4B& color, float width, float height);
    // Always the layer.
    static LayerColor* create(const Color4B& color);

    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);
    // Full window; true whatever the sized form said.
    bool initWithColor(const Color4B& color);

    void changeWidthAndHeight(float width, float height);
    void changeWidth(float width);
    void changeHeight(float height);

    void setContentSize(const Size& size) override;
    void draw() override;
    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }

    const SquareVertex* getSquareVertices() const { return _squareVertices; }
    const Color4F* getSquareColors() const { return _squareColors; }

protected:
    // The corner colours from the displayed colour and opacity.
    virtual void updateColor();

    BlendFunc _blendFunc;
    SquareVertex _squareVertices[4];
    Color4F _squareColors[4];
};

}  // namespace tessera

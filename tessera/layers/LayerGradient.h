#pragma once
// A colour layer whose corner colours run from the start colour (the layer's own) to the end
// colour along a direction vector. Compressed interpolation stretches the gradient so both colours
// are reached inside the rectangle whatever the angle.
#include "tessera/base/Point.h"
#include "tessera/layers/LayerColor.h"

namespace tessera {

class LayerGradient : public LayerColor {
public:
    static LayerGradient* create();
    // Vector (0, -1): the start colour at the top. Both always return the layer.
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Point& vector);

    bool init() override;
    bool initWithColor(const Color4B& start, const Color4B& end);
    bool initWithColor(const Color4B& start, const Color4B& end, const Point& vector);

    const Color3B& getStartColor() const { return _realColor; }
    void setStartColor(const Color3B& color) { setColor(color); }
    const Color3B& getEndColor() const { return _endColor; }
    void setEndColor(const Color3B& color);
    uint8_t getStartOpacity() const { return _startOpacity; }
    void setStartOpacity(uint8_t opacity);
    uint8_t getEndOpacity() const { return _endOpacity; }
    void setEndOpacity(uint8_t opacity);
    const Point& getVector() const { return _alongVector; }
    void setVector(const Point& vector);
    bool isCompressedInterpolation() const { return _compressedInterpolation; }
    void setCompressedInterpolation(bool compressed);

protected:
    void updateColor() override;

private:
    Color3B _endColor;
    uint8_t _startOpacity = 255;
    uint8_t _endOpacity = 255;
    Point _alongVector{0.0f, -1.0f};
    bool _compressedInterpolation = true;
};

}  // namespace tessera

#pragma once
// Shows part of a sprite according to a percentage: a radial sweep around a centre point, or a bar
// growing from a point along chosen axes. It does not draw the sprite: it builds its own vertices,
// interpolated from the sprite's quad, and draws them with the sprite's texture, colour and blend.
#include <vector>

#include "tessera/base/Point.h"
#include "tessera/base/Retained.h"
#include "tessera/draw/ColoredTexVertex.h"
#include "tessera/scene/NodeRGBA.h"

namespace tessera {

class Sprite;

class ProgressTimer : public NodeRGBA {
public:
    enum class Type { RADIAL = 0, BAR = 1 };

    ProgressTimer();
    ~ProgressTimer() override;

    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    float getPercentage() const { return _percentage; }
    // Clamped to [0, 100]; a new value rebuilds the vertices.
    void setPercentage(float percentage);
    const Point& getMidpoint() const { return _midpoint; }
    // Clamped to the unit square; no rebuild.
    void setMidpoint(const Point& midpoint);
    const Point& getBarChangeRate() const { return _barChangeRate; }
    void setBarChangeRate(const Point& rate) { _barChangeRate = rate; }
    Type getType() const { return _type; }
    // A change discards the vertices until the next percentage change.
    void setType(Type type);
    bool isReverseDirection() const { return _reverseDirection; }
    void setReverseDirection(bool reverse);
    Sprite* getSprite() const { return _sprite; }
    // Takes the sprite's content size; discards the vertices.
    void setSprite(Sprite* sprite);

    // Colour and opacity are the sprite's.
    void setColor(const Color3B& color) override;
    const Color3B& getColor() const override;
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const override;

    void draw() override;

    const std::vector<ColoredTexVertex>& getVertexData() const { return _vertexData; }

private:
    void updateProgress();
    void buildRadialVertices();
    void buildBarVertices();
    void applySpriteColor();
    Point texCoordAt(Point alpha) const;
    Point vertexAt(Point alpha) const;
    Point cornerAt(int index) const;
    // Both the position and the texture coordinate of the unit-square point.
    void setVertex(size_t index, Point alpha);

    Type _type = Type::RADIAL;
    Point _midpoint;
    Point _barChangeRate;
    float _percentage = 0.0f;
    Retained<Sprite> _sprite;
    std::vector<ColoredTexVertex> _vertexData;
    bool _reverseDirection = false;
};

}  // namespace tessera

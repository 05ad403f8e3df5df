#pragma once
// A fading textured ribbon behind a moving point. The node stays at its parent's origin: setting
// its position feeds the head of the ribbon instead. Every frame it fades the stored points, drops
// the dead ones, appends the head when it has moved far enough, and keeps a triangle strip of two
// vertices per point.
#include <GLES2/gl2.h>

#include <vector>

#include "tessera/base/BlendFunc.h"
#include "tessera/base/Color.h"
#include "tessera/base/Point.h"
#include "tessera/base/Retained.h"
#include "tessera/scene/NodeRGBA.h"
#include "tessera/textures/TextureProtocol.h"

namespace tessera {

class MotionStreak : public NodeRGBA, public TextureProtocol {
public:
    MotionStreak();
    ~MotionStreak() override;

    // minSeg -1 stands for stroke / 5.
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color, const char* imagePath);
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);
    bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, const char* imagePath);
    bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);

    // Moves the head of the ribbon; the node itself stays where it is.
    using NodeRGBA::setPosition;
    void setPosition(const Point& position) override;
    // The colour of every point, each keeping its alpha.
    void tintWithColor(const Color3B& color);
    // Drops every point at once.
    void reset();

    Texture2D* getTexture() const override { return _texture; }
    void setTexture(Texture2D* texture) override;
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }

    bool isFastMode() const { return _fastMode; }
    void setFastMode(bool fastMode) { _fastMode = fastMode; }
    bool isStartingPositionInitialized() const { return _startingPositionInitialized; }
    void setStartingPositionInitialized(bool initialized) { _startingPositionInitialized = initialized; }

    // Opacity has no meaning for a ribbon whose points fade on their own.
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override;

    void update(float delta) override;
    void draw() override;

    unsigned int getMaxPoints() const { return _maxPoints; }
    unsigned int getPointCount() const { return _nuPoints; }
    // Squared, as compared.
    float getMinSeg() const { return _minSeg; }
    const Point* getPoints() const { return _pointVertexes.data(); }
    const float* getPointStates() const { return _pointState.data(); }
    // Two per point.
    const Point* getVertices() const { return _vertices.data(); }
    // Eight bytes per point: the two vertices' r, g, b, a.
    const GLubyte* getColors() const { return _colorPointer.data(); }
    // Two (u, v) pairs per point.
    const GLfloat* getTexCoords() const { return _texCoords.data(); }

private:
    bool _fastMode = false;
    bool _startingPositionInitialized = false;
    Retained<Texture2D> _texture;
    BlendFunc _blendFunc;
    Point _positionR;
    float _stroke = 0.0f;
    float _fadeDelta = 0.0f;
    float _minSeg = 0.0f;
    unsigned int _maxPoints = 0;
    unsigned int _nuPoints = 0;
    unsigned int _previousNuPoints = 0;
    std::vector<Point> _pointVertexes;
    std::vector<float> _pointState;
    std::vector<Point> _vertices;
    std::vector<GLubyte> _colorPointer;
    std::vector<GLfloat> _texCoords;
};

}  // namespace tessera

/*
 * Draws part of a sprite, as a pie slice or a bar, according to a percentage. Shapes are worked
 * out in a unit square, from (0, 0) at the bottom left to (1, 1) at the top right, and setVertex()
 * maps each point to a position and a texture coordinate. setPercentage() rebuilds the vertices
 * and draw() sends them with the sprite's texture and blend function. Rebuilds reuse existing
 * vertices, so setters that change the layout empty the list; nothing is drawn then until the next
 * rebuild.
 */
#include "tessera/misc/ProgressTimer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>

#include "tessera/base/Create.h"
#include "tessera/base/DrawCallCount.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/shaders/ccGLStateCache.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/textures/Texture2D.h"

namespace tessera {

namespace {

// The unit square's corners packed two bits each: clockwise from the top right, or read from the
// other end, counter-clockwise from the top left.
constexpr unsigned int kCornerBits = 0x4b;
constexpr float kTwoPi = 6.2831855f;

float clampToUnit(float value) { return std::min(1.0f, std::max(0.0f, value)); }

// Each axis has its own weight, so a point of the unit square lands at the matching point of the
// rectangle.
Point lerp(Point a, Point b, Point alpha) {
    return Point(a.x * (1 - alpha.x) + b.x * alpha.x, a.y * (1 - alpha.y) + b.y * alpha.y);
}

}  // namespace

ProgressTimer::ProgressTimer() = default;

ProgressTimer::~ProgressTimer() = default;

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return makeAutoreleased<ProgressTimer>(&ProgressTimer::initWithSprite, sprite);
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setPercentage(0.0f);
    _vertexData.clear();
    setAnchorPoint(Point(0.5f, 0.5f));
    _type = Type::RADIAL;
    _reverseDirection = false;
    setMidpoint(Point(0.5f, 0.5f));
    _barChangeRate = Point(1, 1);
    setSprite(sprite);
    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    return true;
}

void ProgressTimer::setPercentage(float percentage) {
    if (_percentage == percentage) return;
    _percentage = std::min(100.0f, std::max(0.0f, percentage));
    updateProgress();
}

void ProgressTimer::setMidpoint(const Point& midpoint) { _midpoint = Point(clampToUnit(midpoint.x), clampToUnit(midpoint.y)); }

void ProgressTimer::setType(Type type) {
    if (type == _type) return;
    // A fan and a bar give the same slots different meanings, so old vertices cannot be reused.
    _vertexData.clear();
    _type = type;
}

void ProgressTimer::setReverseDirection(bool reverse) {
    if (reverse == _reverseDirection) return;
    _reverseDirection = reverse;
    // Corner order and a bar's vertex count (4 or 8) depend on the direction; the empty list makes
    // the builders write everything again.
    _vertexData.clear();
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == _sprite) return;
    _sprite = sprite;
    if (sprite) setContentSize(sprite->getContentSize());
    _vertexData.clear();
}

// The colour is kept in the sprite and copied to the vertices at once. Without a sprite the call
// is dropped.
void ProgressTimer::setColor(const Color3B& color) {
    if (!_sprite) return;
    _sprite->setColor(color);
    applySpriteColor();
}

const Color3B& ProgressTimer::getColor() const { return _sprite ? _sprite->getColor() : NodeRGBA::getColor(); }

void ProgressTimer::setOpacity(uint8_t opacity) {
    if (!_sprite) return;
    _sprite->setOpacity(opacity);
    applySpriteColor();
}

uint8_t ProgressTimer::getOpacity() const { return _sprite ? _sprite->getOpacity() : NodeRGBA::getOpacity(); }

Point ProgressTimer::texCoordAt(Point alpha) const {
    if (!_sprite) return Point(0, 0);
    const TexturedQuad& quad = _sprite->getQuad();
    const Point min(quad.bl.texCoords.u, quad.bl.texCoords.v);
    const Point max(quad.tr.texCoords.u, quad.tr.texCoords.v);
    // A rotated texture rectangle has its axes swapped: (1, 0) is looked up as (0, 1). Positions
    // need no swap.
    if (_sprite->isTextureRectRotated()) alpha = Point(alpha.y, alpha.x);
    return lerp(min, max, alpha);
}

Point ProgressTimer::vertexAt(Point alpha) const {
    if (!_sprite) return Point(0, 0);
    const TexturedQuad& quad = _sprite->getQuad();
    const Point min(quad.bl.vertices.x, quad.bl.vertices.y);
    const Point max(quad.tr.vertices.x, quad.tr.vertices.y);
    return lerp(min, max, alpha);
}

// Each corner takes two bits, y below x. Index 1 reads bits 3 and 2 for (1, 0), the bottom right;
// reversed, it reads bits 5 and 4 for (0, 0), the bottom left.
Point ProgressTimer::cornerAt(int index) const {
    if (index < 0 || index > 3) return Point(0, 0);
    const int xBit = _reverseDirection ? 7 - 2 * index : 2 * index + 1;
    const int yBit = _reverseDirection ? 6 - 2 * index : 2 * index;
    return Point(static_cast<float>((kCornerBits >> xBit) & 1), static_cast<float>((kCornerBits >> yBit) & 1));
}

// Leaves the colour alone, so both builders end with applySpriteColor(). The list has to be sized
// beforehand.
void ProgressTimer::setVertex(size_t index, Point alpha) {
    const Point position = vertexAt(alpha), tex = texCoordAt(alpha);
    ColoredTexVertex& v = _vertexData[index];
    v.x = position.x;
    v.y = position.y;
    v.u = tex.x;
    v.v = tex.y;
}

void ProgressTimer::applySpriteColor() {
    if (!_sprite || _vertexData.empty()) return;
    const Color4B color = _sprite->getQuad().tl.colors;
    for (ColoredTexVertex& v : _vertexData) v.color = color;
}

void ProgressTimer::updateProgress() {
    switch (_type) {
        case Type::RADIAL:
            buildRadialVertices();
            break;
        case Type::BAR:
            buildBarVertices();
            break;
    }
}

// Builds a fan: midpoint, twelve o'clock, the corners already passed, then the point where the
// hand meets the border. At 25 percent, forwards and centred, the hand meets the right edge at (1,
// 0.5); only corner (1, 1) is passed, so the fan has 1 + 3 = 4 vertices.
void ProgressTimer::buildRadialVertices() {
    if (!_sprite) return;
    const float alpha = _percentage / 100.0f;
    const float angle = kTwoPi * (_reverseDirection ? alpha : 1 - alpha);
    const Point topMid(_midpoint.x, 1);
    const Point percentagePt = topMid.rotateByAngle(_midpoint, angle);

    int index = 0;
    Point hit;
    // At both ends the hand points straight up, so the angle cannot tell them apart: 0 passes no
    // corner, 1 passes all four and needs 7 vertices.
    if (alpha == 0.0f) {
        hit = topMid;
        index = 0;
    } else if (alpha == 1.0f) {
        hit = topMid;
        index = 4;
    } else {
        float minT = 3.4028235e38f;
        for (int i = 0; i <= 4; ++i) {
            // Edge i joins corner i to the one before it, so a hand on edge i has passed corners 0
            // to i - 1.
            const int pIndex = (i + 3) % 4;
            Point edgeA = cornerAt(i % 4);
            Point edgeB = cornerAt(pIndex);
            // The top edge is split where twelve o'clock meets it: i = 0 is the piece after the
            // split, i = 4 the piece before it.
            if (i == 0) edgeB = edgeA * _midpoint.x + edgeB * (1 - _midpoint.x);
            if (i == 4) edgeA = edgeA * _midpoint.x + edgeB * (1 - _midpoint.x);
            float s = 0, t = 0;
            if (!Point::isLineIntersect(edgeA, edgeB, _midpoint, percentagePt, &s, &t)) continue;
            if ((i == 0 || i == 4) && !(s >= 0 && s <= 1)) continue;
            // A negative t lies behind the midpoint. From inside the square, the nearest line
            // ahead belongs to the edge being hit; only the two top pieces share a line and need
            // the check on s.
            if (t >= 0 && t < minT) {
                minT = t;
                index = i;
            }
        }
        hit = _midpoint + (percentagePt - _midpoint) * minT;
    }

    const size_t count = static_cast<size_t>(index) + 3;
    // While the hand stays on one edge, the count holds and only the last vertex moves.
    const bool sameCount = count == _vertexData.size();
    if (!sameCount) {
        _vertexData.assign(count, ColoredTexVertex{});
        setVertex(0, _midpoint);
        setVertex(1, topMid);
        for (int i = 0; i < index; ++i) setVertex(static_cast<size_t>(i) + 2, cornerAt(i));
    }
    setVertex(count - 1, hit);
    // The sprite's colour may have been set on the sprite itself since the last rebuild.
    applySpriteColor();
}

void ProgressTimer::buildBarVertices() {
    if (!_sprite) return;
    const float alpha = _percentage / 100.0f;
    // Half the bar's size. Rate 1 follows the percentage and rate 0 keeps the full extent: at 30
    // percent, rate (1, 0) gives (0.15, 0.5).
    const Point offset =
        Point((1 - _barChangeRate.x) + alpha * _barChangeRate.x, (1 - _barChangeRate.y) + alpha * _barChangeRate.y) *
        0.5f;
    Point min = _midpoint - offset, max = _midpoint + offset;
    // Keep the rectangle inside the unit square, x first.
    auto keepInside = [](float& low, float& high) {
        // Shifting instead of cutting keeps the length: a midpoint at 0 with offset 0.15 gives
        // -0.15 to 0.15, moved to 0 to 0.3.
        if (low < 0) {
            high += -low;
            low = 0;
        }
        if (high > 1) {
            low -= high - 1;
            high = 1;
        }
    };
    keepInside(min.x, max.x);
    keepInside(min.y, max.y);

    if (!_reverseDirection) {
        if (_vertexData.empty()) _vertexData.assign(4, ColoredTexVertex{});
        setVertex(0, Point(min.x, max.y));
        setVertex(1, Point(min.x, min.y));
        setVertex(2, Point(max.x, max.y));
        setVertex(3, Point(max.x, min.y));
    } else {
        // Reversed, two strips run from the left border to min.x and from max.x to the right
        // border. The vertices on the borders do not move, so they are written once.
        if (_vertexData.empty()) {
            _vertexData.assign(8, ColoredTexVertex{});
            setVertex(0, Point(0, 1));
            setVertex(1, Point(0, 0));
            setVertex(6, Point(1, 1));
            setVertex(7, Point(1, 0));
        }
        setVertex(2, Point(min.x, max.y));
        setVertex(3, Point(min.x, min.y));
        setVertex(4, Point(max.x, max.y));
        setVertex(5, Point(max.x, min.y));
    }
    applySpriteColor();
}

void ProgressTimer::draw() {
    if (_vertexData.empty() || !_sprite || !_shaderProgram) return;
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    const BlendFunc& blend = _sprite->getBlendFunc();
    ccGLBlendFunc(blend.src, blend.dst);
    ccGLEnableVertexAttribs(kVertexAttribFlag_PosColorTex);
    Texture2D* texture = _sprite->getTexture();
    ccGLBindTexture2D(texture ? texture->getName() : 0);

    // The fields are interleaved: each pointer starts at its own field and steps over a whole
    // vertex.
    constexpr GLsizei stride = sizeof(ColoredTexVertex);
    const auto* base = reinterpret_cast<const char*>(_vertexData.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(ColoredTexVertex, x));
    glVertexAttribPointer(kVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(ColoredTexVertex, u));
    glVertexAttribPointer(kVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(ColoredTexVertex, color));

    const auto count = static_cast<GLsizei>(_vertexData.size());
    if (_type == Type::RADIAL) {
        glDrawArrays(GL_TRIANGLE_FAN, 0, count);
    } else if (!_reverseDirection) {
        glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
    } else {
        // One strip of eight would also fill the gap between the two parts. The second draw call
        // is counted here, the first below.
        glDrawArrays(GL_TRIANGLE_STRIP, 0, count / 2);
        glDrawArrays(GL_TRIANGLE_STRIP, 4, count / 2);
        ++drawCallCount;
    }
    ++drawCallCount;
}

}  // namespace tessera

/*
 * Keeps a list of points, oldest first, whose life runs down from 1 to 0, and turns it into a
 * triangle strip. setPosition() only records the head; update() ages and compacts the points,
 * appends the head and refreshes the geometry; draw() sends the arrays as they stand.
 * initWithFade() sizes these parallel arrays, so moving a point to another slot has to move its
 * state, position, vertices and colours alike.
 */
#include "tessera/misc/MotionStreak.h"

#include <limits>

#include "tessera/base/Create.h"
#include "tessera/base/DrawCallCount.h"
#include "tessera/base/Log.h"
#include "tessera/base/PolylineOutline.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/shaders/ccGLStateCache.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureCache.h"

namespace tessera {

namespace {

using InitWithPath = bool (MotionStreak::*)(float, float, float, const Color3B&, const char*);
using InitWithTexture = bool (MotionStreak::*)(float, float, float, const Color3B&, Texture2D*);

// Left squared to spare a square root; _minSeg is squared to match.
float squaredDistance(Point a, Point b) {
    const Point d = a - b;
    return d.x * d.x + d.y * d.y;
}

}  // namespace

MotionStreak::MotionStreak() : _blendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA} {}

MotionStreak::~MotionStreak() = default;

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   const char* imagePath) {
    return keptAfterInit<MotionStreak>(static_cast<InitWithPath>(&MotionStreak::initWithFade), fade, minSeg, stroke,
                                       color, imagePath);
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    return keptAfterInit<MotionStreak>(static_cast<InitWithTexture>(&MotionStreak::initWithFade), fade, minSeg, stroke,
                                       color, texture);
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, const char* imagePath) {
    Texture2D* texture = imagePath ? TextureCache::getInstance()->addImage(imagePath) : nullptr;
    return initWithFade(fade, minSeg, stroke, color, texture);
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    // The point buffers are sized from fade x 60: a negative fade or one beyond an int would
    // wrap that count (and NaN has none).
    if (!(fade >= 0.0f) || fade * 60.0f >= static_cast<float>(std::numeric_limits<int>::max() - 2)) {
        log("motion streak: a fade of %g seconds is refused", static_cast<double>(fade));
        return false;
    }
    // The qualified call matters: the override would record the origin as the head instead of
    // placing the node.
    Node::setPosition(Point(0, 0));
    setAnchorPoint(Point(0, 0));
    ignoreAnchorPointForPosition(true);
    _startingPositionInitialized = false;
    _positionR = Point(0, 0);
    _fastMode = true;
    // With stroke 10, -1 becomes a distance of 2, stored as 4.
    if (minSeg == -1.0f) minSeg = stroke / 5.0f;
    _minSeg = minSeg * minSeg;
    _stroke = stroke;
    // With fade 0.5, a frame of 0.1 s costs a point 0.1 * 2 = 0.2 of its life.
    _fadeDelta = 1.0f / fade;
    // Fade 0.5 gives 30 + 2 = 32 points. Once they are used up, update() appends nothing until a
    // point dies.
    _maxPoints = static_cast<unsigned int>(static_cast<int>(fade * 60.0f) + 2);
    _nuPoints = 0;
    _previousNuPoints = 0;
    _pointState.assign(_maxPoints, 0.0f);
    _pointVertexes.assign(_maxPoints, Point());
    _vertices.assign(static_cast<size_t>(_maxPoints) * 2, Point());
    _texCoords.assign(static_cast<size_t>(_maxPoints) * 4, 0.0f);
    _colorPointer.assign(static_cast<size_t>(_maxPoints) * 8, 0);

    _blendFunc = BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    setTexture(texture);
    setColor(color);
    scheduleUpdate();
    return true;
}

void MotionStreak::setPosition(const Point& position) {
    _startingPositionInitialized = true;
    _positionR = position;
}

// setColor() serves the points still to come; the loop repaints the two vertices of each stored
// one.
void MotionStreak::tintWithColor(const Color3B& color) {
    setColor(color);
    for (unsigned int i = 0; i < _nuPoints * 2; ++i) {
        _colorPointer[i * 4] = color.r;
        _colorPointer[i * 4 + 1] = color.g;
        _colorPointer[i * 4 + 2] = color.b;
    }
}

// _previousNuPoints can stay: texture coordinates depend only on the number of points, so they
// still fit when that number returns.
void MotionStreak::reset() { _nuPoints = 0; }

void MotionStreak::setTexture(Texture2D* texture) { _texture = texture; }

void MotionStreak::setOpacity(uint8_t) {}

uint8_t MotionStreak::getOpacity() const { return 0; }

void MotionStreak::setOpacityModifyRGB(bool) {}

bool MotionStreak::isOpacityModifyRGB() const { return false; }

void MotionStreak::update(float delta) {
    if (!_startingPositionInitialized) return;
    delta *= _fadeDelta;

    // Fade every point and close the gaps of the dead ones in the same pass.
    unsigned int mov = 0;
    // mov counts the dead points passed so far: with points 0 and 1 dead, point 2 moves to slot 0.
    // The target is never ahead of the source, so no unread point is overwritten.
    for (unsigned int i = 0; i < _nuPoints; ++i) {
        _pointState[i] -= delta;
        if (_pointState[i] <= 0) {
            ++mov;
            continue;
        }
        const unsigned int newIdx = i - mov;
        if (mov > 0) {
            _pointState[newIdx] = _pointState[i];
            _pointVertexes[newIdx] = _pointVertexes[i];
            _vertices[newIdx * 2] = _vertices[i * 2];
            _vertices[newIdx * 2 + 1] = _vertices[i * 2 + 1];
            // Bytes 3 and 7, the alphas, are left out because they are set from the point's life
            // just below.
            for (unsigned int b : {0u, 1u, 2u, 4u, 5u, 6u}) _colorPointer[newIdx * 8 + b] = _colorPointer[i * 8 + b];
        }
        const auto alpha = static_cast<GLubyte>(static_cast<int>(_pointState[newIdx] * 255.0f));
        _colorPointer[newIdx * 8 + 3] = alpha;
        _colorPointer[newIdx * 8 + 7] = alpha;
    }
    _nuPoints -= mov;

    // Append the head when it has moved far enough from the newest two points.
    bool append = false;
    if (_nuPoints < _maxPoints) {
        if (_nuPoints == 0) {
            append = true;
        } else {
            // With a minimum distance of 2, _minSeg is 4: the head waits while it is closer than 2
            // to the newest point, or closer than about 2.83 (the root of 8) to the one before.
            const bool nearNewest = squaredDistance(_pointVertexes[_nuPoints - 1], _positionR) < _minSeg;
            const bool nearSecond =
                _nuPoints != 1 && squaredDistance(_pointVertexes[_nuPoints - 2], _positionR) < _minSeg * 2;
            append = !nearNewest && !nearSecond;
        }
    }
    if (append) {
        _pointVertexes[_nuPoints] = _positionR;
        _pointState[_nuPoints] = 1.0f;
        const Color3B& color = getDisplayedColor();
        const GLubyte bytes[8] = {color.r, color.g, color.b, 255, color.r, color.g, color.b, 255};
        for (int b = 0; b < 8; ++b) _colorPointer[_nuPoints * 8 + b] = bytes[b];
        if (_fastMode && _nuPoints > 0) {
            // _nuPoints is still the new point's index here. From the third point on, only the new
            // one is outlined; the second outlines both, since the first was skipped when it was
            // added.
            if (_nuPoints >= 2)
                line_to_polygon_vertices(_pointVertexes.data(), _stroke, _vertices.data(), _nuPoints, 1);
            else
                line_to_polygon_vertices(_pointVertexes.data(), _stroke, _vertices.data(), 0, 2);
        }
        ++_nuPoints;
    }
    if (!_fastMode) line_to_polygon_vertices(_pointVertexes.data(), _stroke, _vertices.data(), 0, _nuPoints);

    // The texture runs along the ribbon, oldest point at v = 0, and across it from u = 0 to 1.
    if (_nuPoints > 0 && _nuPoints != _previousNuPoints) {
        // Four points get v = 0, 0.25, 0.5 and 0.75, so v stops short of 1.
        const float d = 1.0f / static_cast<float>(_nuPoints);
        for (unsigned int i = 0; i < _nuPoints; ++i) {
            const float v = d * static_cast<float>(i);
            _texCoords[i * 4] = 0;
            _texCoords[i * 4 + 1] = v;
            _texCoords[i * 4 + 2] = 1;
            _texCoords[i * 4 + 3] = v;
        }
        _previousNuPoints = _nuPoints;
    }
}

void MotionStreak::draw() {
    // One point gives two vertices, too few for a triangle.
    if (_nuPoints <= 1 || !_shaderProgram) return;
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    ccGLEnableVertexAttribs(kVertexAttribFlag_PosColorTex);
    ccGLBlendFunc(_blendFunc.src, _blendFunc.dst);
    ccGLBindTexture2D(_texture ? _texture->getName() : 0);
    // With no buffer bound, GL takes the pointers below as client memory addresses rather than
    // buffer offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, _vertices.data());
    glVertexAttribPointer(kVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, _texCoords.data());
    glVertexAttribPointer(kVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, _colorPointer.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(_nuPoints * 2));
    ++drawCallCount;
}

}  // namespace tessera

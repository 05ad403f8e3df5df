#pragma once
// A node that collects dots, segments and polygons as triangles in one growable vertex buffer and
// draws them all in a single call with the distance program. Each vertex's texture coordinate is
// an offset in the unit disc; the fragment shader keeps only what lies within distance 1, which
// rounds dots and segment caps.
#include <GLES2/gl2.h>

#include "tessera/base/BlendFunc.h"
#include "tessera/base/Color.h"
#include "tessera/base/Point.h"
#include "tessera/draw/ColoredTexVertex.h"
#include "tessera/scene/Node.h"

namespace tessera {

class DrawNode : public Node {
public:
    DrawNode();
    ~DrawNode() override;

    static DrawNode* create();
    bool init() override;
    void draw() override;

    void drawDot(Point center, float radius, Color4F color);
    void drawSegment(Point from, Point to, float radius, Color4F color);
    // Below two vertices nothing is appended.
    void drawPolygon(const Point* vertices, unsigned int count, Color4F fillColor, float borderWidth,
                     Color4F borderColor);
    // Forgets every shape; the capacity and the GL objects stay.
    void clear();

    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }

    int getVertexCount() const { return _bufferCount; }
    int getVertexCapacity() const { return _bufferCapacity; }
    const ColoredTexVertex* getVertices() const { return _buffer; }
    GLuint getVertexBuffer() const { return _vbo; }

private:
    void ensureCapacity(int count);
    void render();
    void append(Point position, Color4B color, Point texCoord);

    GLuint _vao = 0;
    GLuint _vbo = 0;
    int _bufferCapacity = 0;
    int _bufferCount = 0;
    ColoredTexVertex* _buffer = nullptr;
    BlendFunc _blendFunc;
    bool _dirty = false;
};

}  // namespace tessera

/*
 * Turns shapes into triangles in a client array that grows as needed, uploads it when it has
 * changed and draws it in one call. A shape method first reserves room for its exact vertex count,
 * then appends without further checks and marks the data dirty; render() uploads only under that
 * mark. Colour travels with each vertex, so shapes of different colours share the call. init() has
 * to run before any drawing, since it makes the buffer object and the attribute layout that
 * render() relies on.
 */
#include "tessera/draw/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include "os/gl/Context.h"
#include "tessera/base/Create.h"
#include "tessera/base/DrawCallCount.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/shaders/ccGLStateCache.h"

namespace tessera {

namespace {

// A quarter turn counter-clockwise: (1, 0) becomes (0, 1), so the result points to the left of the
// direction of travel.
Point perp(Point v) { return Point(-v.y, v.x); }

// A zero vector gives (1, 0) instead of a division by zero. A segment whose ends coincide
// therefore still has a direction, and its two caps form a round dot.
Point normalize(Point v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length == 0 ? Point(1, 0) : v / length;
}

float dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

constexpr BlendFunc kPremultipliedBlend{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};

}  // namespace

DrawNode::DrawNode() : _blendFunc(kPremultipliedBlend) {}

DrawNode::~DrawNode() {
    std::free(_buffer);
    _buffer = nullptr;
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) {
        if (auto remove = os::gl::extensions().deleteVertexArrays) remove(1, &_vao);
        ccGLBindVAO(0);
    }
}

DrawNode* DrawNode::create() { return makeAutoreleased<DrawNode>(); }

bool DrawNode::init() {
    if (!Node::init()) return false;
    _blendFunc = kPremultipliedBlend;
    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionLengthTexureColor));
    ensureCapacity(512);

    if (auto generate = os::gl::extensions().genVertexArrays) generate(1, &_vao);
    ccGLBindVAO(_vao);
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_bufferCapacity) * sizeof(ColoredTexVertex), _buffer,
                 GL_STREAM_DRAW);
    // With a vertex array bound, these calls record the layout together with the buffer bound now,
    // so render() binds the array and sets no pointers. The colour bytes are normalised: 255
    // reaches the shader as 1.0.
    constexpr GLsizei stride = sizeof(ColoredTexVertex);
    glEnableVertexAttribArray(kVertexAttrib_Position);
    glVertexAttribPointer(kVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ColoredTexVertex, x)));
    glEnableVertexAttribArray(kVertexAttrib_Color);
    glVertexAttribPointer(kVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(ColoredTexVertex, color)));
    glEnableVertexAttribArray(kVertexAttrib_TexCoords);
    glVertexAttribPointer(kVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ColoredTexVertex, u)));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ccGLBindVAO(0);
    _dirty = true;
    return true;
}

// Makes room for `count` more vertices, growing by the present capacity or by `count`, whichever
// is larger. With 510 of 512 used, a dot needs 516 and the capacity becomes 1024; an empty buffer
// of 512 asked for 600 becomes 1112. Growth may move the block, so pointers from getVertices() do
// not outlast it.
void DrawNode::ensureCapacity(int count) {
    if (_bufferCount + count <= _bufferCapacity) return;
    int capacity = _bufferCapacity + std::max(_bufferCapacity, count);
    // Kept apart from _buffer until it is known to be good: when realloc fails the old block is
    // still valid and still owned by the node.
    void* grown = std::realloc(_buffer, static_cast<size_t>(capacity) * sizeof(ColoredTexVertex));
    if (!grown) throw std::bad_alloc();
    _buffer = static_cast<ColoredTexVertex*>(grown);
    _bufferCapacity = capacity;
}

// Checks no bounds; the caller has already reserved the room with ensureCapacity().
void DrawNode::append(Point position, Color4B color, Point texCoord) {
    _buffer[_bufferCount++] = ColoredTexVertex{position.x, position.y, color, texCoord.x, texCoord.y};
}

void DrawNode::render() {
    if (_dirty) {
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        // The whole capacity, so the buffer object keeps the size of the client buffer.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_bufferCapacity) * sizeof(ColoredTexVertex), _buffer,
                     GL_STREAM_DRAW);
        _dirty = false;
    }
    ccGLBindVAO(_vao);
    glDrawArrays(GL_TRIANGLES, 0, _bufferCount);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ++drawCallCount;
}

void DrawNode::draw() {
    if (!_shaderProgram) return;
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    ccGLBlendFunc(_blendFunc.src, _blendFunc.dst);
    render();
}

// Two triangles form the square around the circle. Its corners carry offsets of length 1.41,
// beyond the shader's limit of 1, so only the inscribed disc of the given radius remains.
void DrawNode::drawDot(Point center, float radius, Color4F color) {
    ensureCapacity(6);
    const Color4B c(color);
    const float r = radius;
    const Point a(center.x - r, center.y - r), b(center.x - r, center.y + r), cc(center.x + r, center.y + r),
        d(center.x + r, center.y - r);
    append(a, c, Point(-1, -1));
    append(b, c, Point(-1, 1));
    append(cc, c, Point(1, 1));
    append(a, c, Point(-1, -1));
    append(cc, c, Point(1, 1));
    append(d, c, Point(1, -1));
    _dirty = true;
}

void DrawNode::drawSegment(Point from, Point to, float radius, Color4F color) {
    ensureCapacity(18);
    const Color4B c(color);
    const Point a = from, b = to;
    const Point n = normalize(perp(b - a));
    // Points from b back to a, so subtracting tw at b and adding it at a both lead outward. From
    // (0, 0) to (10, 0) with radius 2, n is (0, 1) and t is (-1, 0): p0 is (12, -2), p1 (12, 2),
    // p6 (-2, -2) and p7 (-2, 2). The square ends are then rounded by the shader.
    const Point t = perp(n);
    const Point nw = n * radius, tw = t * radius;
    const Point p0 = b - (nw + tw), p1 = b + (nw - tw), p2 = b - nw, p3 = b + nw;
    const Point p4 = a - nw, p5 = a + nw, p6 = a - (nw - tw), p7 = a + (nw + tw);
    // Three vertices a line, one triangle each.
    // clang-format off
    const Point triangles[18][2] = {
        // the cap beyond b
        {p0, -(n + t)}, {p1, n - t}, {p2, -n},
        {p3, n}, {p1, n - t}, {p2, -n},
        // the body
        {p3, n}, {p4, -n}, {p2, -n},
        {p3, n}, {p4, -n}, {p5, n},
        // the cap beyond a
        {p6, t - n}, {p4, -n}, {p5, n},
        {p6, t - n}, {p7, n + t}, {p5, n},
    };
    // clang-format on
    for (const auto& vertex : triangles) append(vertex[0], c, vertex[1]);
    _dirty = true;
}

void DrawNode::drawPolygon(const Point* verts, unsigned int count, Color4F fillColor, float borderWidth,
                           Color4F borderColor) {
    if (!verts || count < 2) return;
    struct Extrusion {
        Point offset;
        Point n;
    };
    std::vector<Extrusion> extrude(count);
    for (unsigned int i = 0; i < count; ++i) {
        const Point prev = verts[(i + count - 1) % count], cur = verts[i], next = verts[(i + 1) % count];
        const Point m1 = normalize(perp(cur - prev));
        const Point m2 = normalize(perp(next - cur));
        // Scales the sum of the two edge normals so that moving a corner by `offset` shifts both
        // its edges by exactly one unit. At a right angle the dot product is 0 and normals (-1, 0)
        // and (0, 1) give (-1, 1); on a straight run it is 1 and the offset is the normal itself.
        // The offsets point out of the polygon when its vertices run clockwise.
        const float f = static_cast<float>(1.0 / (static_cast<double>(dot(m1, m2)) + 1.0));
        extrude[i] = Extrusion{(m1 + m2) * f, m2};
    }
    const bool outline = borderColor.a > 0 && borderWidth > 0;
    // Three vertices for each of the count - 2 fan triangles and six for each edge: a square takes
    // 6 + 24 = 30.
    const int total = 9 * static_cast<int>(count) - 6;
    ensureCapacity(total);

    const Color4B fill(fillColor);
    // Without a border the fill draws back half a unit, to just where the fringe of the same half
    // width begins, so the two meet without overlapping.
    const float inset = outline ? 0.0f : 0.5f;
    for (unsigned int i = 0; i + 2 < count; ++i) {
        append(verts[0] - extrude[0].offset * inset, fill, Point(0, 0));
        append(verts[i + 1] - extrude[i + 1].offset * inset, fill, Point(0, 0));
        append(verts[i + 2] - extrude[i + 2].offset * inset, fill, Point(0, 0));
    }

    const Color4B border(borderColor);
    const float width = outline ? borderWidth : 0.5f;
    const Color4B edgeColor = outline ? border : fill;
    // One quad of two triangles per edge; the modulo joins the last vertex to the first.
    // Neighbouring quads use the same corner offsets, which leaves no gap at the joins.
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned int j = (i + 1) % count;
        const Point n0 = extrude[i].n;
        const Point innerI = verts[i] - extrude[i].offset * width, innerJ = verts[j] - extrude[j].offset * width;
        const Point outerI = verts[i] + extrude[i].offset * width, outerJ = verts[j] + extrude[j].offset * width;
        // A border is a band with disc offsets across it; the unbordered fringe fades only outward.
        const Point inner = outline ? -n0 : Point(0, 0);
        append(innerI, edgeColor, inner);
        append(innerJ, edgeColor, inner);
        append(outerJ, edgeColor, n0);
        append(innerI, edgeColor, inner);
        append(outerI, edgeColor, n0);
        append(outerJ, edgeColor, n0);
    }
    _dirty = true;
}

void DrawNode::clear() {
    _bufferCount = 0;
    _dirty = true;
}

}  // namespace tessera

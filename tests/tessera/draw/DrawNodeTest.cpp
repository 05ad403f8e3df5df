// DrawNode and the immediate-mode primitives: the vertices each shape appends, the buffer's growth
// and upload, and what they draw on the headless surface.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>

#include "tessera/base/DrawCallCount.h"
#include "tessera/base/MatrixStack.h"
#include "tessera/draw/DrawNode.h"
#include "tessera/draw/DrawingPrimitives.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

using namespace tessera;
using namespace sprite_test;

namespace {

// Shapes are added to a node, and the tests read back the vertices they appended, the size of its
// GL buffer or the pixels it paints. Adding a shape only fills the vertex array in memory; the
// buffer object catches up at the next draw, so checks on GL state or pixels come after a draw or
// a visit. Pixel checks first call beginScreen, which sets up the surface that later draws land
// on. The draw counter is a global that keeps running, so tests compare it with a value saved
// beforehand. The last test leaves the node out and draws straight through the immediate-mode
// functions and the matrix stacks.
class DrawNodeTest : public SpriteFixture {};

const Color4F kRed(1, 0, 0, 1);
const Color4F kGreen(0, 1, 0, 1);

// Asks GL itself for the size of the node's buffer object, so it reports what was last uploaded
// rather than what the node holds in memory. It leaves no array buffer bound, so a caller must not
// rely on an earlier binding.
GLint uploadedBytes(const DrawNode* node) {
    GLint size = 0;
    glBindBuffer(GL_ARRAY_BUFFER, node->getVertexBuffer());
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return size;
}

// A dot takes 6 vertices, so 85 dots make 510 and still fit in 512. The 86th needs 516, which
// doubles the capacity to 1024. Each vertex is 20 bytes: four floats for position and disc offset,
// and four colour bytes.
TEST_F(DrawNodeTest, BufferGrowsGeometricallyAndTheNextDrawUploadsTheWholeCapacity) {
    DrawNode* node = DrawNode::create();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getVertexCapacity(), 512);
    EXPECT_EQ(node->getVertexCount(), 0);
    for (int i = 0; i < 85; ++i) node->drawDot(Point(10, 10), 2, kRed);
    EXPECT_EQ(node->getVertexCount(), 510);
    EXPECT_EQ(node->getVertexCapacity(), 512);
    node->drawDot(Point(10, 10), 2, kRed);
    EXPECT_EQ(node->getVertexCount(), 516);
    EXPECT_EQ(node->getVertexCapacity(), 1024);
    EXPECT_EQ(uploadedBytes(node), 512 * 20);  // not yet uploaded
    beginScreen(gl().width(), gl().height());
    unsigned int calls = drawCallCount;
    node->draw();
    EXPECT_EQ(drawCallCount, calls + 1);
    EXPECT_EQ(uploadedBytes(node), 1024 * 20);
    // Clearing keeps the capacity; a draw after it issues a call of no vertices and paints nothing.
    node->clear();
    EXPECT_EQ(node->getVertexCount(), 0);
    EXPECT_EQ(node->getVertexCapacity(), 1024);
    // The surface has to be started afresh here, because the earlier draw left a red dot at (10,
    // 10) that would hide whether this one paints.
    beginScreen(gl().width(), gl().height());
    node->draw();
    EXPECT_EQ(drawCallCount, calls + 2);
    EXPECT_TRUE(glPixelNear(10, 10, {0, 0, 0, 255}));
}

// For two or more points, a polygon appends 3 * (n - 2) fill vertices and 6 per edge: n = 3 gives
// 3 + 18 = 21, and n = 2 gives 0 + 12 = 12. Without a border the edge triangles are still there,
// as a fringe in the fill colour.
TEST_F(DrawNodeTest, ShapesAppendTheirVerticesTable) {
    const Point triangle[3] = {Point(0, 0), Point(100, 0), Point(0, 100)};
    struct Case {
        const char* name;
        void (*draw)(DrawNode*, const Point*);
        int vertices;
    };
    const Case cases[] = {
        {"a dot is two triangles", [](DrawNode* n, const Point*) { n->drawDot(Point(5, 5), 3, kRed); }, 6},
        {"a segment is six triangles",
         [](DrawNode* n, const Point*) { n->drawSegment(Point(0, 0), Point(9, 0), 2, kRed); }, 18},
        {"a bordered triangle: one fill and six border triangles",
         [](DrawNode* n, const Point* t) { n->drawPolygon(t, 3, kRed, 2, kGreen); }, 21},
        {"an unbordered triangle keeps the count",
         [](DrawNode* n, const Point* t) { n->drawPolygon(t, 3, kRed, 0, kGreen); }, 21},
        {"two vertices: four edge triangles",
         [](DrawNode* n, const Point* t) { n->drawPolygon(t, 2, kRed, 1, kGreen); }, 12},
        {"one vertex appends nothing", [](DrawNode* n, const Point* t) { n->drawPolygon(t, 1, kRed, 1, kGreen); }, 0},
        {"no vertices append nothing", [](DrawNode* n, const Point* t) { n->drawPolygon(t, 0, kRed, 1, kGreen); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node for each case, so the count starts at zero and holds that shape alone.
        DrawNode* node = DrawNode::create();
        c.draw(node, triangle);
        EXPECT_EQ(node->getVertexCount(), c.vertices);
    }
}

// Channels are scaled by 255 and cut, not rounded: 0.999 gives 254.7 and becomes 254, 0.5 gives
// 127.5 and becomes 127. Rounding would give 255 and 128.
TEST_F(DrawNodeTest, ColoursBecomeTruncatedBytes) {
    DrawNode* node = DrawNode::create();
    node->drawDot(Point(0, 0), 1, Color4F(0.999f, 0.5f, 1.0f, 0.0f));
    const Color4B& c = node->getVertices()[0].color;
    EXPECT_EQ(c, Color4B(254, 127, 255, 0));
}

// A segment with equal ends has no direction to take a normal from, and dividing by its zero
// length would spoil every coordinate.
TEST_F(DrawNodeTest, SegmentOfOnePointIsADiscAroundIt) {
    DrawNode* node = DrawNode::create();
    node->drawSegment(Point(50, 60), Point(50, 60), 4, kRed);
    ASSERT_EQ(node->getVertexCount(), 18);
    // n falls back to (1, 0): every vertex lies on the 8x8 square around the point, and the disc
    // offset of each is its position relative to the centre in radius units.
    for (int i = 0; i < 18; ++i) {
        const ColoredTexVertex& v = node->getVertices()[i];
        SCOPED_TRACE(i);
        EXPECT_LE(std::fabs(v.x - 50), 4.0f);
        EXPECT_LE(std::fabs(v.y - 60), 4.0f);
        EXPECT_FLOAT_EQ((v.x - 50) / 4, v.u);
        EXPECT_FLOAT_EQ((v.y - 60) / 4, v.v);
    }
    beginScreen(gl().width(), gl().height());
    node->draw();
    EXPECT_TRUE(glPixelNear(50, 60, {255, 0, 0, 255}));
    // Pixel centres decide coverage: (50, 63) is sampled at (50.5, 63.5), about 3.5 from the
    // centre and inside radius 4, while (46, 56) is about 4.9 away.
    EXPECT_TRUE(glPixelNear(50, 63, {255, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(53, 60, {255, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(46, 56, {0, 0, 0, 255}));  // the square's corner is outside the disc
}

TEST_F(DrawNodeTest, PolygonFillBorderAndFringe) {
    // Clockwise, so the edge normals point outward.
    const Point square[4] = {Point(10, 10), Point(10, 30), Point(30, 30), Point(30, 10)};
    DrawNode* bordered = DrawNode::create();
    bordered->drawPolygon(square, 4, kRed, 2, kGreen);
    // Four points give two fill triangles and four edges of two triangles each: 6 + 24 = 30. The
    // fill comes first, so the border begins at index 6 and is painted over the fill where they
    // overlap.
    ASSERT_EQ(bordered->getVertexCount(), 30);
    const ColoredTexVertex* v = bordered->getVertices();
    // The fill sits on the vertices themselves; the mitre of a right angle is (+-1, +-1).
    EXPECT_FLOAT_EQ(v[0].x, 10);
    EXPECT_FLOAT_EQ(v[0].y, 10);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i].color, Color4B(255, 0, 0, 255));
    for (int i = 6; i < 30; ++i) EXPECT_EQ(v[i].color, Color4B(0, 255, 0, 255));
    // First edge (10,10)->(10,30): normal (-1,0); inner corner (12,12), outer corner of its end (8,32).
    EXPECT_FLOAT_EQ(v[6].x, 12);
    // The border width of 2 is applied to both sides of the outline: (10, 10) + 2 * (1, 1) is the
    // inner corner (12, 12), and (10, 30) + 2 * (-1, 1) is the outer one (8, 32).
    EXPECT_FLOAT_EQ(v[6].y, 12);
    EXPECT_FLOAT_EQ(v[6].u, 1);  // -n0
    EXPECT_FLOAT_EQ(v[8].x, 8);
    EXPECT_FLOAT_EQ(v[8].y, 32);
    EXPECT_FLOAT_EQ(v[8].u, -1);

    DrawNode* plain = DrawNode::create();
    plain->drawPolygon(square, 4, kRed, 2, Color4F(0, 1, 0, 0));  // a clear border is no border
    const ColoredTexVertex* p = plain->getVertices();
    EXPECT_FLOAT_EQ(p[0].x, 10.5f);  // inset by half a unit
    EXPECT_FLOAT_EQ(p[0].y, 10.5f);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(p[i].color, Color4B(255, 0, 0, 255));
    EXPECT_FLOAT_EQ(p[6].u, 0);  // inner fringe vertex
    EXPECT_FLOAT_EQ(p[6].v, 0);
    // The fringe reaches half a unit outside the outline, from (10, 30) to (9.5, 30.5), as far as
    // the fill was drawn in.
    EXPECT_FLOAT_EQ(p[8].x, 9.5f);
    EXPECT_FLOAT_EQ(p[8].y, 30.5f);

    beginScreen(gl().width(), gl().height());
    bordered->draw();
    EXPECT_TRUE(glPixelNear(20, 20, {255, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(9, 20, {0, 255, 0, 255}));
    EXPECT_TRUE(glPixelNear(5, 20, {0, 0, 0, 255}));
}

TEST_F(DrawNodeTest, DotCentreHasItsColourAndItsQuadCornerStaysClear) {
    DrawNode* node = DrawNode::create();
    node->drawDot(Point(100, 200), 10, Color4F(0, 0, 1, 1));
    beginScreen(gl().width(), gl().height());
    node->draw();
    EXPECT_TRUE(glPixelNear(100, 200, {0, 0, 255, 255}));
    // The dot's square spans 90 to 110 by 190 to 210, so both pixels lie within it, but their
    // centres are about 12 from the middle, beyond the radius of 10.
    EXPECT_TRUE(glPixelNear(91, 191, {0, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(108, 208, {0, 0, 0, 255}));
}

// The dot is stored around the node's own origin, and visit applies the position. A clear pixel at
// (0, 0) shows that the vertices were not drawn untransformed.
TEST_F(DrawNodeTest, NodeDrawsThroughTheSceneWithItsPosition) {
    DrawNode* node = DrawNode::create();
    node->drawDot(Point(0, 0), 5, kGreen);
    node->setPosition(Point(40, 50));
    beginScreen(gl().width(), gl().height());
    node->visit();
    EXPECT_TRUE(glPixelNear(40, 50, {0, 255, 0, 255}));
    EXPECT_TRUE(glPixelNear(0, 0, {0, 0, 0, 255}));
}

TEST_F(DrawNodeTest, SolidRectUnderIdentityMatricesFillsTheViewport) {
    beginScreen(gl().width(), gl().height());
    // With both matrices at identity, coordinates are clip coordinates, so (-1, -1) to (1, 1)
    // spans the whole viewport whatever its size.
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    unsigned int calls = drawCallCount;
    drawSolidRect(Point(-1, -1), Point(1, 1), Color4F(1, 1, 1, 1));
    EXPECT_EQ(drawCallCount, calls + 1);
    const int w = gl().width() - 1, h = gl().height() - 1;
    for (auto [x, y] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}, {w / 2, h / 2}}) {
        EXPECT_TRUE(glPixelNear(x, y, {255, 255, 255, 255})) << x << "," << y;
    }
    // After a release the program comes from the cache again.
    releaseDrawingPrimitives();
    // The triangle is given in screen units, so the identity matrices from above must be replaced
    // first. Its slanted side is x + y = 20, which puts (3, 3) inside and (18, 18) outside.
    beginScreen(gl().width(), gl().height());
    const Point tri[3] = {Point(0, 0), Point(20, 0), Point(0, 20)};
    drawSolidPolygon(tri, 3, Color4F(1, 0, 0, 1));
    EXPECT_TRUE(glPixelNear(3, 3, {255, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(18, 18, {0, 0, 0, 255}));
}

}  // namespace

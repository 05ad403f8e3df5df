// The grabber and the two grids: capture texture and mesh layout, the size rules, the accessors'
// bounds, flipping and reuse, and a node drawn through an active grid on the headless surface.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tessera/base/Create.h"
#include "tessera/base/DrawCallCount.h"
#include "tessera/base/MatrixStack.h"
#include "tessera/effects/Grabber.h"
#include "tessera/effects/Grid3D.h"
#include "tessera/effects/TiledGrid3D.h"
#include "tessera/scene/Node.h"
#include "tessera/sprites/Sprite.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

using namespace tessera;
using namespace sprite_test;

namespace {

class GridTest : public SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        director->onDesignResolutionChanged(Size(640, 960));
    }
};

bool sameVertex(const Vertex3F& a, const Vertex3F& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST_F(GridTest, WindowGridCapturesIntoThePowerOfTwoTextureAndMeshesItsContent) {
    Grid3D* grid = Grid3D::create(Size(10, 10));
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->isActive());
    Texture2D* texture = grid->getTexture();
    EXPECT_EQ(texture->getPixelsWide(), 1024u);
    EXPECT_EQ(texture->getPixelsHigh(), 1024u);
    EXPECT_TRUE(texture->getContentSizeInPixels().equals(Size(640, 960)));
    EXPECT_TRUE(grid->getStep().equals(Point(64, 96)));
    EXPECT_EQ(grid->getVertices().size(), 121u * 3);
    EXPECT_EQ(grid->getTexCoordinates().size(), 121u * 2);
    EXPECT_EQ(grid->getIndices().size(), 600u);
    EXPECT_TRUE(sameVertex(grid->baseVertex(Point(0, 0)), {0, 0, 0}));
    EXPECT_TRUE(sameVertex(grid->baseVertex(Point(10, 10)), {640, 960, 0}));
    EXPECT_TRUE(sameVertex(grid->baseVertex(Point(3, 2)), {192, 192, 0}));
    // Point (10, 0) is index 10 * 11: the right edge of the content, 640 / 1024 across.
    EXPECT_FLOAT_EQ(grid->getTexCoordinates()[110 * 2], 0.625f);
    EXPECT_FLOAT_EQ(grid->getTexCoordinates()[120 * 2 + 1], 960.0f / 1024);
    // Cell (0, 0): a, b, d, b, c, d with a = 0, b = 11, c = 12, d = 1; cell (1, 0) starts at 6.
    const std::vector<GLushort> first(grid->getIndices().begin(), grid->getIndices().begin() + 12);
    EXPECT_EQ(first, (std::vector<GLushort>{0, 11, 1, 11, 12, 1, 11, 22, 12, 22, 23, 12}));

    // The grabber's frame buffer holds the texture as its colour attachment.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, grid->getGrabber()->getFramebuffer());
    GLint attached = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                          &attached);
    EXPECT_EQ(static_cast<GLuint>(attached), texture->getName());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

TEST_F(GridTest, SizesAreWholeNumbersOfAtLeastOneWithinTheIndexRange) {
    Texture2D* texture = solidTexture(8, 8);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        bool tiled;
        Size size;
        bool accepted;
        Size kept;
    };
    const Case cases[] = {
        {"fractions are truncated", false, Size(2.7f, 3.9f), true, Size(2, 3)},
        {"below one column", false, Size(0.5f, 3), false, {}},
        {"no rows", true, Size(3, 0), false, {}},
        {"negative", false, Size(-2, 2), false, {}},
        {"not a number", false, Size(nan, 2), false, {}},
        {"255 x 255 cells: 65,536 points", false, Size(255, 255), true, Size(255, 255)},
        {"256 x 255 cells: 65,792 points", false, Size(256, 255), false, {}},
        {"128 x 128 tiles: 65,536 vertices", true, Size(128, 128), true, Size(128, 128)},
        {"129 x 128 tiles", true, Size(129, 128), false, {}},
        {"a huge side", true, Size(1e30f, 1), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridBase* grid = c.tiled ? static_cast<GridBase*>(TiledGrid3D::create(c.size, texture, false))
                                 : static_cast<GridBase*>(Grid3D::create(c.size, texture, false));
        ASSERT_EQ(grid != nullptr, c.accepted);
        if (grid) {
            EXPECT_TRUE(grid->getGridSize().equals(c.kept));
        }
    }
    // A refused new size keeps the old one; an accepted one waits for the next rebuild.
    Grid3D* grid = Grid3D::create(Size(4, 4), texture, false);
    grid->setGridSize(Size(0, 4));
    EXPECT_TRUE(grid->getGridSize().equals(Size(4, 4)));
    grid->setGridSize(Size(5.5f, 6));
    EXPECT_TRUE(grid->getGridSize().equals(Size(5, 6)));
    EXPECT_EQ(grid->getIndices().size(), 4u * 4 * 6);
    // Blitting before the rebuild would read past the mesh: it draws nothing.
    unsigned int calls = drawCallCount;
    grid->blit();
    EXPECT_EQ(drawCallCount, calls);
    grid->calculateVertexPoints();
    EXPECT_EQ(grid->getIndices().size(), 5u * 6 * 6);
    grid->blit();
    EXPECT_EQ(drawCallCount, calls + 1);
    EXPECT_EQ(Grid3D::create(Size(2, 2), nullptr, false), nullptr);
}

TEST_F(GridTest, AccessorsStayWithinTheGrid) {
    Texture2D* texture = solidTexture(64, 64);
    Grid3D* grid = Grid3D::create(Size(4, 2), texture, false);
    const std::vector<GLfloat> before = grid->getVertices();
    for (Point outside : {Point(5, 0), Point(0, 3), Point(-1, 0), Point(4.5f, 0)}) {
        grid->setVertex(outside, {1, 2, 3});
        EXPECT_TRUE(sameVertex(grid->baseVertex(outside), {0, 0, 0}));
    }
    EXPECT_EQ(grid->getVertices(), before);
    grid->setVertex(Point(4, 2), {7, 8, 9});
    EXPECT_FLOAT_EQ(grid->getVertices()[(4 * 3 + 2) * 3], 7);
    EXPECT_TRUE(sameVertex(grid->baseVertex(Point(4, 2)), {64, 64, 0}));

    TiledGrid3D* tiles = TiledGrid3D::create(Size(4, 2), texture, false);
    const std::vector<GLfloat> tilesBefore = tiles->getVertices();
    const Quad3 moved{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}};
    for (Point outside : {Point(4, 0), Point(0, 2), Point(-0.5f, 0)}) {
        tiles->setTile(outside, moved);
        EXPECT_TRUE(sameVertex(tiles->baseTile(outside).tr, {0, 0, 0}));
    }
    EXPECT_EQ(tiles->getVertices(), tilesBefore);
    // Tile (3, 1) is the last quad: bottom-left, bottom-right, top-left, top-right.
    const Quad3 last = tiles->baseTile(Point(3, 1));
    EXPECT_TRUE(sameVertex(last.bl, {48, 32, 0}));
    EXPECT_TRUE(sameVertex(last.br, {64, 32, 0}));
    EXPECT_TRUE(sameVertex(last.tl, {48, 64, 0}));
    EXPECT_TRUE(sameVertex(last.tr, {64, 64, 0}));
    tiles->setTile(Point(3, 1), moved);
    EXPECT_FLOAT_EQ(tiles->getVertices()[7 * 12 + 9], 4);
    EXPECT_EQ(tiles->getIndices().size(), 8u * 6);
    const std::vector<GLushort> second(tiles->getIndices().begin() + 6, tiles->getIndices().begin() + 12);
    EXPECT_EQ(second, (std::vector<GLushort>{4, 5, 6, 5, 6, 7}));
}

TEST_F(GridTest, FlippingRebuildsOnlyOnAChangeAndReuseCopiesAsOftenAsAsked) {
    // A 64 x 64 canvas whose content is the lower 64 x 48.
    auto* texture = newAutoreleased<Texture2D>();
    ASSERT_TRUE(texture->initWithData(nullptr, Texture2D::PixelFormat::RGBA8888, 64, 64, Size(64, 48)));
    for (bool tiled : {false, true}) {
        SCOPED_TRACE(tiled ? "tiled" : "shared vertices");
        GridBase* grid = tiled ? static_cast<GridBase*>(TiledGrid3D::create(Size(2, 2), texture, false))
                               : static_cast<GridBase*>(Grid3D::create(Size(2, 2), texture, false));
        auto vertices = [&] { return grid->getVertices(); };
        auto texCoords = [&] { return grid->getTexCoordinates(); };
        auto move = [&](float x) {
            if (tiled)
                static_cast<TiledGrid3D*>(grid)->setTile(Point(0, 0), {{x, 0, 0}, {x, 0, 0}, {x, 0, 0}, {x, 0, 0}});
            else
                static_cast<Grid3D*>(grid)->setVertex(Point(0, 0), {x, 0, 0});
        };
        auto base = [&] {
            return tiled ? static_cast<TiledGrid3D*>(grid)->baseTile(Point(0, 0)).bl.x
                         : static_cast<Grid3D*>(grid)->baseVertex(Point(0, 0)).x;
        };
        // Unflipped, the first point (0, 0) samples v = 0; a point of the top row samples 48 / 64.
        EXPECT_FLOAT_EQ(texCoords()[1], 0);
        move(5);
        grid->setTextureFlipped(false);
        EXPECT_FLOAT_EQ(vertices()[0], 5);  // unchanged value: no rebuild
        grid->setTextureFlipped(true);
        EXPECT_FLOAT_EQ(vertices()[0], 0);  // rebuilt undistorted
        EXPECT_FLOAT_EQ(texCoords()[1], 48.0f / 64);

        move(7);
        grid->reuse();
        EXPECT_FLOAT_EQ(base(), 0);  // reuseGrid 0
        grid->setReuseGrid(2);
        grid->reuse();
        EXPECT_FLOAT_EQ(base(), 7);
        move(9);
        grid->reuse();
        EXPECT_FLOAT_EQ(base(), 9);
        EXPECT_EQ(grid->getReuseGrid(), 0);
        move(11);
        grid->reuse();
        EXPECT_FLOAT_EQ(base(), 9);
    }
}

// A 64 x 64 window: a parent node whose red child covers the left half is captured through a grid
// of 2 x 1 cells; moving the middle column of points widens the left cell's picture.
class GridDrawTest : public GridTest {
protected:
    int frameWidth() const override { return 64; }
    int frameHeight() const override { return 64; }
    void SetUp() override {
        SpriteFixture::SetUp();
        director->onDesignResolutionChanged(Size(64, 64));
        director->setProjection(Director::kProjection2D);
        glViewport(0, 0, 64, 64);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

TEST_F(GridDrawTest, AnActiveGridDrawsTheNodeThroughItsMesh) {
    Node* parent = Node::create();
    Sprite* red = Sprite::createWithTexture(solidTexture(32, 64, {255, 0, 0, 255}));
    red->setAnchorPoint(Point(0, 0));
    parent->addChild(red);
    Grid3D* grid = Grid3D::create(Size(2, 1));
    ASSERT_NE(grid, nullptr);
    parent->setGrid(grid);
    EXPECT_EQ(parent->getGrid(), grid);
    grid->setActive(true);

    unsigned int calls = drawCallCount;
    parent->visit();
    EXPECT_EQ(drawCallCount, calls + 2);  // the sprite into the texture, the mesh onto the screen
    EXPECT_TRUE(glPixelNear(16, 32, {255, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(40, 32, {0, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(48, 32, {0, 0, 0, 255}));
    // The capture ran on its own frame buffer and gave the screen's binding and clear colour back.
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[3], 1.0f);

    grid->setVertex(Point(1, 0), {48, 0, 0});
    grid->setVertex(Point(1, 1), {48, 64, 0});
    glClear(GL_COLOR_BUFFER_BIT);
    parent->visit();
    EXPECT_TRUE(glPixelNear(16, 32, {255, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(40, 32, {255, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(56, 32, {0, 0, 0, 255}));

    // Switched off, the node draws directly again.
    grid->setActive(false);
    glViewport(0, 0, 64, 64);
    glClear(GL_COLOR_BUFFER_BIT);
    calls = drawCallCount;
    parent->visit();
    EXPECT_EQ(drawCallCount, calls + 1);
    EXPECT_TRUE(glPixelNear(16, 32, {255, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(40, 32, {0, 0, 0, 255}));
}

TEST_F(GridDrawTest, AGridNeverInitialisedLetsItsNodeDrawAsItIs) {
    // Grids made by their constructor alone (scripts make them so) have no texture to capture into.
    for (GridBase* grid : {static_cast<GridBase*>(newAutoreleased<Grid3D>()),
                           static_cast<GridBase*>(newAutoreleased<TiledGrid3D>()),
                           newAutoreleased<GridBase>()}) {
        Node* parent = Node::create();
        Sprite* red = Sprite::createWithTexture(solidTexture(32, 64, {255, 0, 0, 255}));
        red->setAnchorPoint(Point(0, 0));
        parent->addChild(red);
        parent->setGrid(grid);
        grid->setActive(true);
        glClear(GL_COLOR_BUFFER_BIT);
        parent->visit();
        EXPECT_TRUE(glPixelNear(16, 32, {255, 0, 0, 255}));
        EXPECT_TRUE(glPixelNear(48, 32, {0, 0, 0, 255}));
        grid->beforeDraw();
        grid->afterDraw(parent);
        grid->blit();
        EXPECT_EQ(grid->getTexture(), nullptr);
    }
}

TEST_F(GridDrawTest, TilesMoveApart) {
    Node* parent = Node::create();
    Sprite* green = Sprite::createWithTexture(solidTexture(64, 64, {0, 255, 0, 255}));
    green->setAnchorPoint(Point(0, 0));
    parent->addChild(green);
    TiledGrid3D* grid = TiledGrid3D::create(Size(2, 2));
    parent->setGrid(grid);
    grid->setActive(true);
    // The bottom-left tile slides 8 up: a gap opens below it.
    Quad3 tile = grid->baseTile(Point(0, 0));
    for (Vertex3F* v : {&tile.bl, &tile.br, &tile.tl, &tile.tr}) v->y += 8;
    grid->setTile(Point(0, 0), tile);
    parent->visit();
    EXPECT_TRUE(glPixelNear(16, 4, {0, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(48, 4, {0, 255, 0, 255}));
    EXPECT_TRUE(glPixelNear(16, 20, {0, 255, 0, 255}));
}

}  // namespace

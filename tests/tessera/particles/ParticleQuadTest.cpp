// Quad particles and the particle batch node: the index pattern, the corners and colours of a quad,
// texture coordinates, pool resizing, the atlas ranges of batched systems, one draw call for a
// whole batch, and particles drawn into the headless frame buffer.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <vector>

#include "tessera/base/Array.h"
#include "tessera/base/DrawCallCount.h"
#include "tessera/director/Director.h"
#include "tessera/effects/Grid3D.h"
#include "tessera/particles/ParticleBatchNode.h"
#include "tessera/particles/ParticleSystemQuad.h"
#include "tessera/scene/Node.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureAtlas.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/particles/ParticleTestSupport.h"

using namespace tessera;
using namespace particle_test;
using sprite_test::beginScreen;
using sprite_test::solidTexture;

namespace {

// Checks how particles become textured quads, first in a system's own arrays and then in the atlas
// shared by a batch node. The tests emit by calling update by hand, then compare vertices, colour
// bytes, atlas indexes, draw call counts or pixels with numbers worked out from the particle's
// size and position. The second fixture builds on the first and adds the batch: there a child
// writes into the atlas range that starts at its atlas index, and ranges shift as children come,
// go or change order. Both rely on a content scale of 1, where points and pixels are the same.
class ParticleQuadTest : public ParticleFixture {
protected:
    void SetUp() override {
        ParticleFixture::SetUp();
        director->setContentScaleFactor(1);
        texture = solidTexture(4, 4);
    }
    // A textured system whose particles are alike: one per 0.1 s, size 20, opaque red, no motion.
    ParticleSystemQuad* redSystem(unsigned int total, Point position = Point(100, 100)) {
        // makeSteady comes first so that the size and colours set after it are the ones that hold.
        // With one particle per 0.1 s, n updates of 0.1 give n particles as long as the pool has
        // room.
        ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(total);
        makeSteady(system);
        system->setStartSize(20);
        system->setStartColor(Color4F(1, 0, 0, 1));
        system->setEndColor(Color4F(1, 0, 0, 1));
        system->setTexture(texture);
        system->setPosition(position);
        return system;
    }
    Particle particle(float size, float rotation, Color4F color = Color4F(1, 1, 1, 1)) {
        // The empty braces zero the fields that are not set below, so no test depends on stray
        // memory.
        Particle p{};
        p.size = size;
        p.rotation = rotation;
        p.color = color;
        return p;
    }

    Texture2D* texture = nullptr;
};

TEST_F(ParticleQuadTest, EveryQuadIsTwoTrianglesInTheFixedIndexPattern) {
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(3);
    ASSERT_NE(system, nullptr);
    // A quad has four vertices and six indices, so quad i adds 4 * i to the pattern 0, 1, 2, 3, 2,
    // 1. Its two triangles share the edge between vertices 1 and 2.
    const std::vector<GLushort> expected = {0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5, 8, 9, 10, 11, 10, 9};
    EXPECT_EQ(std::vector<GLushort>(system->getIndices(), system->getIndices() + 18), expected);
    EXPECT_EQ(ParticleSystemQuad::create()->getTotalParticles(), 150u);
}

TEST_F(ParticleQuadTest, AQuadHasItsCornersAroundTheParticleAndTurnsWithIt) {
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(1);
    Particle p = particle(10, 0);
    // The position passed in is the centre, and half the size of 10 goes to each side: 100 - 5 =
    // 95 and 50 + 5 = 55.
    system->updateQuadWithParticle(&p, Point(100, 50));
    const TexturedQuad& q = system->getQuads()[0];
    EXPECT_EQ(q.tl.vertices.x, 95.0f);
    EXPECT_EQ(q.tl.vertices.y, 55.0f);
    EXPECT_EQ(q.bl.vertices.x, 95.0f);
    EXPECT_EQ(q.bl.vertices.y, 45.0f);
    EXPECT_EQ(q.tr.vertices.x, 105.0f);
    EXPECT_EQ(q.tr.vertices.y, 55.0f);
    EXPECT_EQ(q.br.vertices.x, 105.0f);
    EXPECT_EQ(q.br.vertices.y, 45.0f);

    // Positive rotation turns clockwise: the top left corner's offset (-5, 5) becomes (5, 5),
    // which lands at (105, 55).
    p.rotation = 90;
    system->updateQuadWithParticle(&p, Point(100, 50));
    // q refers to the system's own quad, so it shows the rewritten corners. The rotation goes
    // through sine and cosine, hence the tolerance.
    EXPECT_NEAR(q.tl.vertices.x, 105.0f, 1e-4);
    EXPECT_NEAR(q.tl.vertices.y, 55.0f, 1e-4);
    EXPECT_NEAR(q.br.vertices.x, 95.0f, 1e-4);
    EXPECT_NEAR(q.br.vertices.y, 45.0f, 1e-4);
}

TEST_F(ParticleQuadTest, ColourBytesArePremultipliedOnlyWithOpacityModifyRGB) {
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(1);
    Particle p = particle(2, 0, Color4F(1, 0.5f, 0, 0.5f));
    system->setOpacityModifyRGB(true);
    system->updateQuadWithParticle(&p, Point(0, 0));
    // Red is 1 * 0.5 * 255 = 127.5, cut to 127, and green is 0.5 * 0.5 * 255 = 63.75, cut to 63.
    // Fractions are dropped, not rounded.
    EXPECT_EQ(system->getQuads()[0].br.colors, Color4B(127, 63, 0, 127));
    system->setOpacityModifyRGB(false);
    system->updateQuadWithParticle(&p, Point(0, 0));
    // Without the flag the colour stays unmultiplied, so red is the full 255 and alpha alone
    // carries the half opacity.
    EXPECT_EQ(system->getQuads()[0].tl.colors, Color4B(255, 127, 0, 127));
}

TEST_F(ParticleQuadTest, TextureCoordinatesFollowTheRectInPixels) {
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(2);
    // A 16 by 16 rectangle of a 64 by 32 texture ends at 16 / 64 = 0.25 and 16 / 32 = 0.5. No
    // particle exists yet: the coordinates are written for the whole pool, so emission need not
    // touch them.
    system->setTextureWithRect(solidTexture(64, 32), Rect(0, 0, 16, 16));
    for (unsigned int i = 0; i < 2; ++i) {
        const TexturedQuad& q = system->getQuads()[i];
        EXPECT_EQ(q.tl.texCoords.u, 0.0f);
        EXPECT_EQ(q.tl.texCoords.v, 0.0f);
        EXPECT_EQ(q.br.texCoords.u, 0.25f);
        EXPECT_EQ(q.br.texCoords.v, 0.5f);
        EXPECT_EQ(q.bl.texCoords.v, 0.5f);
        EXPECT_EQ(q.tr.texCoords.u, 0.25f);
    }
    // Dropping the texture keeps the coordinates.
    system->setTexture(nullptr);
    EXPECT_EQ(system->getTexture(), nullptr);
    EXPECT_EQ(system->getQuads()[1].br.texCoords.u, 0.25f);
}

TEST_F(ParticleQuadTest, ASmallerPoolKeepsTheArraysAndALargerOneWipesThem) {
    ParticleSystemQuad* system = redSystem(10);
    for (int i = 0; i < 4; ++i) system->update(0.1f);
    ASSERT_EQ(system->getParticleCount(), 4u);
    const TexturedQuad* quads = system->getQuads();

    // Shrinking lowers the limit but keeps the memory: the quad pointer and the allocated count of
    // 10 stay, and the four live particles remain until the next update.
    system->setTotalParticles(6);
    EXPECT_EQ(system->getTotalParticles(), 6u);
    EXPECT_EQ(system->getAllocatedParticles(), 10u);
    EXPECT_EQ(system->getQuads(), quads);
    EXPECT_EQ(system->getParticleCount(), 4u);
    system->update(0.0f);  // reset: every old particle dies
    EXPECT_EQ(system->getParticleCount(), 0u);

    // Brings live particles back, so that the count of zero after growing shows that the larger
    // pool starts empty.
    for (int i = 0; i < 3; ++i) system->update(0.1f);
    system->setTotalParticles(40);
    EXPECT_EQ(system->getTotalParticles(), 40u);
    EXPECT_EQ(system->getAllocatedParticles(), 40u);
    EXPECT_EQ(system->getParticleCount(), 0u);
    // The fourth index of a quad names its fourth vertex; for the last quad, entry 237 must be
    // 159. This shows that the index pattern was extended to the new size.
    EXPECT_EQ(system->getIndices()[39 * 6 + 3], 39 * 4 + 3);
    // The new quads sample the same texture rectangle as before.
    EXPECT_EQ(system->getQuads()[39].br.texCoords.u, 1.0f);
    EXPECT_EQ(system->getQuads()[39].br.texCoords.v, 1.0f);
}

TEST_F(ParticleQuadTest, AStandaloneSystemDrawsItsParticlesInOneCall) {
    ParticleSystemQuad* system = redSystem(5, Point(200, 300));
    for (int i = 0; i < 3; ++i) system->update(0.1f);
    beginScreen(gl().width(), gl().height());
    // The counter is shared and keeps running, so the tests compare differences and not absolute
    // values.
    unsigned int before = drawCallCount;
    system->visit();
    EXPECT_EQ(drawCallCount - before, 1u);
    EXPECT_TRUE(glPixelNear(200, 300, {255, 0, 0, 255}));
    // A size of 20 covers 190 to 210 across and 290 to 310 up, so (207, 293) lies inside near a
    // corner and (215, 300) just outside.
    EXPECT_TRUE(glPixelNear(207, 293, {255, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(215, 300, {0, 0, 0, 255}));

    // Without a texture there is nothing to draw.
    ParticleSystemQuad* bare = ParticleSystemQuad::createWithTotalParticles(5);
    makeSteady(bare);
    // Gives the untextured system time to emit, so that an empty pool is not the reason for the
    // unchanged draw count.
    bare->update(0.1f);
    before = drawCallCount;
    bare->visit();
    EXPECT_EQ(drawCallCount, before);
}

// Adds a batch node that shares the fixture's texture. The base set-up has to run first because it
// makes that texture. The starting size of 16 is small on purpose for the tests below: pools of 10
// and 20 already need 30 quads, so the atlas has to grow.
class ParticleBatchNodeTest : public ParticleQuadTest {
protected:
    void SetUp() override {
        ParticleQuadTest::SetUp();
        batch = ParticleBatchNode::createWithTexture(texture, 16);
    }
    // The cast is unchecked and holds because these tests add nothing but quad systems to the
    // batch.
    ParticleSystemQuad* child(unsigned int index) {
        return static_cast<ParticleSystemQuad*>(batch->getChildren()->getObjectAtIndex(index));
    }
    // Fetches the array anew on each call, since adding a child can make the atlas larger; a
    // reference kept across such a call could point at old memory.
    TexturedQuad& atlasQuad(int index) { return batch->getTextureAtlas()->getQuads()[index]; }

    ParticleBatchNode* batch = nullptr;
};

TEST_F(ParticleBatchNodeTest, ASystemBehindTheOthersTakesTheStartOfTheAtlas) {
    ParticleSystemQuad* a = redSystem(10);
    ParticleSystemQuad* b = redSystem(20);
    batch->addChild(a, 0);
    batch->addChild(b, 0);
    EXPECT_EQ(a->getAtlasIndex(), 0u);
    // Ranges are sized by the pool and not by the live particles, so b starts at 10 although a has
    // emitted nothing.
    EXPECT_EQ(b->getAtlasIndex(), 10u);
    EXPECT_EQ(a->getQuads(), nullptr);  // the quads live in the atlas now
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 30);
    // The z values serve as marks: no update runs in this test, so they show where the existing
    // quads were moved.
    atlasQuad(0).tl.vertices.z = 7;   // a's first quad
    atlasQuad(10).tl.vertices.z = 8;  // b's first quad

    ParticleSystemQuad* c = redSystem(5);
    // The lower z puts c first, and its five slots push a from 0 to 5 and b from 10 to 15.
    batch->addChild(c, -1);
    EXPECT_EQ(child(0), c);
    EXPECT_EQ(c->getAtlasIndex(), 0u);
    EXPECT_EQ(a->getAtlasIndex(), 5u);
    EXPECT_EQ(b->getAtlasIndex(), 15u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 35);
    EXPECT_EQ(atlasQuad(5).tl.vertices.z, 7.0f);
    EXPECT_EQ(atlasQuad(15).tl.vertices.z, 8.0f);
    // Slot 0 held the mark 7 before; zero shows that nothing of a was left behind in c's range.
    EXPECT_EQ(atlasQuad(0).tl.vertices.z, 0.0f);
    EXPECT_EQ(atlasQuad(0).br.texCoords.u, 1.0f);  // c's own quads were copied in
}

TEST_F(ParticleBatchNodeTest, ReorderingMovesTheChildsQuadsAndRewritesThem) {
    ParticleSystemQuad* a = redSystem(4, Point(10, 10));
    ParticleSystemQuad* b = redSystem(6, Point(50, 50));
    batch->addChild(a, 0);
    batch->addChild(b, 1);
    a->update(0.1f);
    ASSERT_EQ(a->getParticleCount(), 1u);
    EXPECT_EQ(atlasQuad(0).tl.vertices.x, 0.0f);  // (10, 10) + (0, 0) - 10
    atlasQuad(4).tl.vertices.z = 9;               // b's first quad

    batch->reorderChild(a, 0);  // the same z: nothing
    EXPECT_EQ(child(0), a);

    // b now takes slots 0 to 5 and a takes 6 to 9, so the mark set in slot 4 must turn up in slot
    // 0.
    batch->reorderChild(a, 2);
    EXPECT_EQ(child(0), b);
    EXPECT_EQ(child(1), a);
    EXPECT_EQ(a->getZOrder(), 2);
    EXPECT_EQ(b->getAtlasIndex(), 0u);
    EXPECT_EQ(a->getAtlasIndex(), 6u);
    EXPECT_EQ(atlasQuad(0).tl.vertices.z, 9.0f);
    // a's live particle was written again at once into its new range.
    EXPECT_EQ(atlasQuad(6).tl.vertices.x, 0.0f);
    // The right edge is 10 + 10 = 20. It tells more than the left edge, whose expected 0 would
    // also be found in an empty quad.
    EXPECT_EQ(atlasQuad(6).br.vertices.x, 20.0f);
}

TEST_F(ParticleBatchNodeTest, ThreeSystemsAreOneDrawCallAndDrawWhereTheyAre) {
    const Point places[] = {Point(100, 100), Point(300, 100), Point(500, 100)};
    for (const Point& place : places) batch->addChild(redSystem(5, place));
    for (unsigned int i = 0; i < 3; ++i) {
        // Two particles in each pool of five leave unused slots between the ranges, and these must
        // not split the draw or show on the screen.
        for (int f = 0; f < 2; ++f) child(i)->update(0.1f);
    }
    beginScreen(gl().width(), gl().height());
    unsigned int before = drawCallCount;
    batch->visit();
    EXPECT_EQ(drawCallCount - before, 1u);
    for (const Point& place : places) {
        EXPECT_TRUE(glPixelNear(static_cast<int>(place.x), static_cast<int>(place.y), {255, 0, 0, 255}));
    }
    EXPECT_TRUE(glPixelNear(200, 100, {0, 0, 0, 255}));
}

// An active grid on the batch takes its particles into the grid's texture and draws them through
// the mesh: here a mesh slid 200 to the right.
TEST_F(ParticleBatchNodeTest, AnActiveGridDrawsTheBatchThroughItsMesh) {
    // Matching the design size to the frame buffer makes one point one pixel, so the slide of 200
    // can be read directly from the screen.
    director->onDesignResolutionChanged(Size(static_cast<float>(gl().width()), static_cast<float>(gl().height())));
    director->setProjection(Director::kProjection2D);
    batch->addChild(redSystem(5, Point(100, 100)));
    for (int f = 0; f < 2; ++f) child(0)->update(0.1f);
    Grid3D* grid = Grid3D::create(Size(1, 1));
    ASSERT_NE(grid, nullptr);
    batch->setGrid(grid);
    grid->setActive(true);
    // A grid of one cell has these four corners. Moving them all by the same amount slides the
    // picture without stretching it.
    for (Point corner : {Point(0, 0), Point(1, 0), Point(0, 1), Point(1, 1)}) {
        Vertex3F v = grid->baseVertex(corner);
        v.x += 200;
        grid->setVertex(corner, v);
    }
    glViewport(0, 0, gl().width(), gl().height());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned int before = drawCallCount;
    batch->visit();
    EXPECT_EQ(drawCallCount - before, 2u);  // the particles into the texture, the mesh onto the screen
    // The particles at x = 100 appear at 300. Black at the old place shows that they were not
    // drawn straight to the screen as well.
    EXPECT_TRUE(glPixelNear(300, 100, {255, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(100, 100, {0, 0, 0, 255}));
}

TEST_F(ParticleBatchNodeTest, ADyingParticlesSlotIsCollapsedAndSwappedWithTheLastOne) {
    ParticleSystemQuad* a = redSystem(4, Point(10, 10));
    batch->addChild(a);
    for (int i = 0; i < 3; ++i) a->update(0.1f);
    ASSERT_EQ(a->getParticleCount(), 3u);
    a->getParticles()[0].timeToLive = 0.01f;
    // With emission stopped, no new particle can take the freed slot before it is inspected.
    a->stopSystem();
    a->update(0.02f);
    // The dead particle's quad is collapsed, the last particle keeps writing to its own quad, and
    // the freed record takes the dead slot.
    EXPECT_EQ(atlasQuad(0).tr.vertices.x, 0.0f);
    EXPECT_EQ(atlasQuad(0).tr.vertices.y, 0.0f);
    // The record moved forward keeps atlas slot 2, and the freed record gets slot 0. Swapping the
    // two indexes keeps every slot of the range owned by exactly one record, so a later particle
    // can reuse it.
    EXPECT_EQ(a->getParticles()[0].atlasIndex, 2u);
    EXPECT_EQ(a->getParticles()[2].atlasIndex, 0u);
    EXPECT_EQ(atlasQuad(2).tr.vertices.x, 20.0f);
}

TEST_F(ParticleBatchNodeTest, AFinishedSystemRemovesItselfAndGetsItsOwnQuadsBack) {
    ParticleSystemQuad* a = redSystem(3);
    ParticleSystemQuad* b = redSystem(2);
    batch->addChild(a);
    batch->addChild(b);
    Retained<ParticleSystemQuad> keep(a);
    a->setLife(0.15f);
    a->setDuration(0.05f);
    a->setAutoRemoveOnFinish(true);
    // This step emits, ages the new particle to 0.05 s of remaining life and passes the duration
    // of 0.05, so the emitter stops. The next 0.1 s kills the particle and triggers the removal.
    a->update(0.1f);
    ASSERT_FALSE(a->isActive());
    a->update(0.1f);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    // b moves from slot 3 to 0 as the three slots of a are closed up.
    EXPECT_EQ(b->getAtlasIndex(), 0u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 2);
    EXPECT_EQ(a->getBatchNode(), nullptr);
    ASSERT_NE(a->getQuads(), nullptr);
    EXPECT_EQ(a->getTexture(), texture);
}

TEST_F(ParticleBatchNodeTest, IndexesPastTheChildrenOrTheCapacityDoNothingButLog) {
    batch->addChild(redSystem(3));
    // Capturing has to start before the two calls that are expected to log.
    vorta::test::ScopedLogCapture logs;
    batch->removeChildAtIndex(5, true);
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    EXPECT_TRUE(logs.contains("removeChildAtIndex"));
    batch->disableParticle(1000);
    EXPECT_TRUE(logs.contains("disableParticle"));
    // A valid index still works after the rejected calls.
    batch->removeChildAtIndex(0, true);
    EXPECT_EQ(batch->getChildrenCount(), 0u);
}

TEST_F(ParticleBatchNodeTest, TheFirstChildGivesItsBlendPairAndTexturesAdaptIt) {
    ParticleSystemQuad* a = redSystem(2);
    a->setBlendAdditive(true);
    batch->addChild(a);
    // The batch was made with a texture that is not premultiplied and takes over the additive pair
    // of its first child.
    EXPECT_EQ(batch->getBlendFunc(), (BlendFunc{GL_SRC_ALPHA, GL_ONE}));
    ParticleBatchNode* other = ParticleBatchNode::createWithTexture(nullptr);
    EXPECT_EQ(other->getBlendFunc(), (BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
    // The default pair suits premultiplied colours; a straight texture changes the source factor
    // to GL_SRC_ALPHA, so that alpha is applied during blending.
    other->setTexture(texture);  // not premultiplied
    EXPECT_EQ(other->getBlendFunc(), (BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(other->getTexture(), texture);
}

}  // namespace

// The motion streak: capacity and segment rules, fading and compaction, colours and texture
// coordinates as vertex data, and one ribbon drawn on the headless surface.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tessera/base/Create.h"
#include "tessera/base/DrawCallCount.h"
#include "tessera/misc/MotionStreak.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

using namespace tessera;
using namespace sprite_test;

namespace {

class MotionStreakTest : public SpriteFixture {
protected:
    MotionStreak* makeStreak(float fade = 0.5f, float minSeg = -1, float stroke = 10) {
        return MotionStreak::create(fade, minSeg, stroke, Color3B(255, 0, 0), solidTexture(4, 4));
    }
    static void step(MotionStreak* streak, Point head) {
        streak->setPosition(head);
        streak->update(1.0f / 60);
    }
};

TEST_F(MotionStreakTest, CapacitySegmentRuleAndTheUnmovedNode) {
    MotionStreak* streak = makeStreak();
    EXPECT_EQ(streak->getMaxPoints(), 32u);
    EXPECT_FLOAT_EQ(streak->getMinSeg(), 4);  // (10 / 5) squared
    EXPECT_EQ(MotionStreak::create(1, 3, 10, Color3B(), solidTexture(4, 4))->getMinSeg(), 9);
    EXPECT_TRUE(streak->isFastMode());

    // Idle until the first position; the node itself never moves.
    streak->update(1.0f / 60);
    EXPECT_EQ(streak->getPointCount(), 0u);
    step(streak, Point(0, 0));
    EXPECT_TRUE(streak->getPosition().equals(Point(0, 0)));
    EXPECT_EQ(streak->getPointCount(), 1u);
    streak->update(1.0f / 60);
    streak->update(1.0f / 60);
    EXPECT_EQ(streak->getPointCount(), 1u);  // the head did not move
    step(streak, Point(2, 0));               // exactly 2 away: not below the minimum
    EXPECT_EQ(streak->getPointCount(), 2u);
    step(streak, Point(0, 2));  // far enough from the newest, within sqrt(8) of the one before
    EXPECT_EQ(streak->getPointCount(), 2u);
    step(streak, Point(4, 0));
    EXPECT_EQ(streak->getPointCount(), 3u);
    EXPECT_TRUE(streak->getPosition().equals(Point(0, 0)));
    EXPECT_TRUE(streak->getPoints()[2].equals(Point(4, 0)));

    // Two vertices per point, a stroke apart across the line, centred on the point.
    for (unsigned int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Point a = streak->getVertices()[2 * i], b = streak->getVertices()[2 * i + 1];
        EXPECT_NEAR(std::fabs(a.y - b.y), 10, 1e-4);
        EXPECT_NEAR((a.x + b.x) / 2, streak->getPoints()[i].x, 1e-4);
        EXPECT_NEAR((a.y + b.y) / 2, 0, 1e-4);
    }
    // Texture coordinates run along the ribbon: v = i / 3, u = 0 and 1 across.
    const GLfloat* tex = streak->getTexCoords();
    for (unsigned int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(tex[i * 4], 0);
        EXPECT_FLOAT_EQ(tex[i * 4 + 1], i / 3.0f);
        EXPECT_FLOAT_EQ(tex[i * 4 + 2], 1);
        EXPECT_FLOAT_EQ(tex[i * 4 + 3], i / 3.0f);
    }
}

TEST_F(MotionStreakTest, AFadeWhosePointCountWouldWrapIsRefused) {
    vorta::test::ScopedLogCapture log;
    for (float fade : {-1.0f, std::nanf(""), std::numeric_limits<float>::infinity(), 4e7f}) {
        SCOPED_TRACE(fade);
        MotionStreak* streak = newAutoreleased<MotionStreak>();
        EXPECT_FALSE(streak->initWithFade(fade, -1, 10, Color3B(255, 0, 0), solidTexture(4, 4)));
        EXPECT_EQ(streak->getMaxPoints(), 0u);
        // Still usable as a node that draws nothing.
        step(streak, Point(5, 5));
        step(streak, Point(50, 5));
        EXPECT_EQ(streak->getPointCount(), 0u);
        streak->draw();
        // create hands out the streak whatever its init said.
        EXPECT_EQ(MotionStreak::create(fade, -1, 10, Color3B(), solidTexture(4, 4))->getMaxPoints(), 0u);
    }
    EXPECT_TRUE(log.contains("motion streak: a fade of -1 seconds is refused"));
    // A fade of 0 still makes the smallest ribbon.
    EXPECT_EQ(makeStreak(0)->getMaxPoints(), 2u);
}

TEST_F(MotionStreakTest, PointsFadeDieAndTheRestCloseUp) {
    MotionStreak* streak = makeStreak();
    step(streak, Point(0, 0));   // state 1
    step(streak, Point(10, 0));  // first at 1 - 1/30
    step(streak, Point(20, 0));
    ASSERT_EQ(streak->getPointCount(), 3u);
    // The first point has aged two frames: about (1 - 2/30) * 255 = 238 in both alpha bytes.
    EXPECT_NEAR(streak->getColors()[3], 238, 1);
    EXPECT_EQ(streak->getColors()[3], streak->getColors()[7]);
    EXPECT_EQ(streak->getColors()[16 + 3], 255);  // the newest keeps its full alpha until it ages
    const Point secondVertex = streak->getVertices()[2];

    // Lives left: 28/30, 29/30, 1. Taking 28.5/30 ends the first point only.
    streak->update(0.475f);
    ASSERT_EQ(streak->getPointCount(), 2u);
    EXPECT_TRUE(streak->getPoints()[0].equals(Point(10, 0)));
    EXPECT_TRUE(streak->getVertices()[0].equals(secondVertex));
    EXPECT_EQ(streak->getColors()[0], 255);  // red moved along with it
    EXPECT_EQ(streak->getColors()[3], static_cast<int>(streak->getPointStates()[0] * 255.0f));
    EXPECT_NEAR(streak->getPointStates()[0], 0.5f / 30, 1e-4);

    // The fade time elapses: the old points die and only the unmoved head starts again, which
    // is no ribbon: nothing is drawn.
    streak->update(0.5f);
    ASSERT_EQ(streak->getPointCount(), 1u);
    EXPECT_EQ(streak->getPointStates()[0], 1.0f);
    const unsigned int calls = drawCallCount;
    streak->draw();
    EXPECT_EQ(drawCallCount, calls);

    // The arrays never grow: at 32 points new heads are skipped.
    MotionStreak* full = makeStreak();
    for (int i = 0; i < 40; ++i) {
        full->setPosition(Point(static_cast<float>(i) * 10, 0));
        full->update(0.0f);
    }
    EXPECT_EQ(full->getPointCount(), 32u);
    full->reset();
    EXPECT_EQ(full->getPointCount(), 0u);
}

TEST_F(MotionStreakTest, TintKeepsAlphaNewPointsTakeTheColourOpacityIsNone) {
    MotionStreak* streak = makeStreak();
    step(streak, Point(0, 0));
    step(streak, Point(10, 0));
    const GLubyte alpha = streak->getColors()[3];
    streak->tintWithColor(Color3B(0, 200, 50));
    for (int p = 0; p < 2; ++p) {
        for (int v = 0; v < 2; ++v) {
            const GLubyte* c = streak->getColors() + p * 8 + v * 4;
            EXPECT_EQ(c[0], 0);
            EXPECT_EQ(c[1], 200);
            EXPECT_EQ(c[2], 50);
        }
    }
    EXPECT_EQ(streak->getColors()[3], alpha);
    step(streak, Point(20, 0));
    EXPECT_EQ(streak->getColors()[16 + 1], 200);
    EXPECT_EQ(streak->getColors()[16 + 3], 255);

    streak->setOpacity(100);
    EXPECT_EQ(streak->getOpacity(), 0);
    streak->setOpacityModifyRGB(true);
    EXPECT_FALSE(streak->isOpacityModifyRGB());
}

TEST_F(MotionStreakTest, RibbonDrawsAlongThePath) {
    MotionStreak* streak = MotionStreak::create(2, -1, 10, Color3B(0, 255, 0), solidTexture(4, 4));
    for (int x = 20; x <= 100; x += 10) step(streak, Point(static_cast<float>(x), 50));
    ASSERT_EQ(streak->getPointCount(), 9u);
    beginScreen(gl().width(), gl().height());
    const unsigned int calls = drawCallCount;
    streak->visit();
    EXPECT_EQ(drawCallCount, calls + 1);
    // Near the head the points are nearly opaque green; well off the line nothing is drawn.
    EXPECT_TRUE(glPixelNear(95, 50, {0, 255, 0, 255}, 12));
    EXPECT_TRUE(glPixelNear(60, 52, {0, 255, 0, 255}, 12));
    EXPECT_TRUE(glPixelNear(60, 70, {0, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(130, 50, {0, 0, 0, 255}));
}

}  // namespace

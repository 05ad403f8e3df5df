// The eleven presets: their numbers, their blend pairs with the shared texture, the texture made
// once, the explosion that removes itself, and a fire drawn into the headless frame buffer.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <functional>
#include <string>

#include "tessera/particles/ParticleExamples.h"
#include "tessera/scene/Node.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureCache.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/particles/ParticleTestSupport.h"

using namespace tessera;
using namespace particle_test;

namespace {

// Checks the particle presets against a table of expected settings, then follows a few of them
// through emission, removal and drawing. The set-up sets a 640 by 960 design resolution and keeps
// the resulting window size in win, from which the expected positions are computed. Presets are
// therefore created inside the test bodies, after that resolution is in place. Nothing runs on a
// clock here: the tests call update with a chosen step, and the drawing test reads pixels back
// after the last frame.
class ParticlePresetTest : public ParticleFixture {
protected:
    void SetUp() override {
        ParticleFixture::SetUp();
        // The phone's design resolution, as the GL view would report it.
        director->onDesignResolutionChanged(Size(640, 960));
        win = director->getWinSize();
    }
    Size win;
};

// One row of the table. A duration of -1 means the emitter has no end; the explosion's 0.1 is the
// one finite value.
struct PresetCase {
    const char* name;
    std::function<ParticleSystemQuad*()> create;
    unsigned int pool;
    float duration;
    Point gravity;
    float speed, speedVar, angle, angleVar, radialAccel, tangentialAccel;
    // Position as shares of the window plus points: (w * px + ax, h * py + ay).
    float px, ax, py, ay;
    // For most rows the rate is pool divided by life, for example 200 / 4 = 50 for the galaxy. The
    // explosion divides its pool by its duration instead, and snow and rain have fixed rates of 10
    // and 20.
    float life, lifeVar, rate;
    bool additive;
    float startSize, startSizeVar;
    Color4F startColor, endColor;
};

// Gives the differently typed create functions one common signature, so that they fit in a single
// table. The lambda captures nothing, and the preset is built when the row is visited, not when
// the table is filled.
template <typename P>
std::function<ParticleSystemQuad*()> maker() {
    return [] { return P::create(); };
}

TEST_F(ParticlePresetTest, EveryPresetFillsItsDescription) {
    // clang-format off
    const PresetCase cases[] = {
        {"fire", maker<ParticleFire>(), 250, -1, {0, 0}, 60, 20, 90, 10, 0, 0, 0.5f, 0, 0, 60, 3, 0.25f, 250 / 3.0f,
         true, 54, 10, {0.76f, 0.25f, 0.12f, 1}, {0, 0, 0, 1}},
        {"fireworks", maker<ParticleFireworks>(), 1500, -1, {0, -90}, 180, 50, 90, 20, 0, 0, 0.5f, 0, 0.5f, 0, 3.5f,
         1, 1500 / 3.5f, false, 8, 2, {0.5f, 0.5f, 0.5f, 1}, {0.1f, 0.1f, 0.1f, 0.2f}},
        {"sun", maker<ParticleSun>(), 350, -1, {0, 0}, 20, 5, 90, 360, 0, 0, 0.5f, 0, 0.5f, 0, 1, 0.5f, 350, true, 30,
         10, {0.76f, 0.25f, 0.12f, 1}, {0, 0, 0, 1}},
        {"galaxy", maker<ParticleGalaxy>(), 200, -1, {0, 0}, 60, 10, 90, 360, -80, 80, 0.5f, 0, 0.5f, 0, 4, 1, 50,
         true, 37, 10, {0.12f, 0.25f, 0.76f, 1}, {0, 0, 0, 1}},
        {"flower", maker<ParticleFlower>(), 250, -1, {0, 0}, 80, 10, 90, 360, -60, 15, 0.5f, 0, 0.5f, 0, 4, 1, 62.5f,
         true, 30, 10, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 1}},
        {"meteor", maker<ParticleMeteor>(), 150, -1, {-200, 200}, 15, 5, 90, 360, 0, 0, 0.5f, 0, 0.5f, 0, 2, 1, 75,
         true, 60, 10, {0.2f, 0.4f, 0.7f, 1}, {0, 0, 0, 1}},
        {"spiral", maker<ParticleSpiral>(), 500, -1, {0, 0}, 150, 0, 90, 0, -380, 45, 0.5f, 0, 0.5f, 0, 12, 0,
         500 / 12.0f, false, 20, 0, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}},
        {"explosion", maker<ParticleExplosion>(), 700, 0.1f, {0, 0}, 70, 40, 90, 360, 0, 0, 0.5f, 0, 0.5f, 0, 5, 2,
         700 / 0.1f, false, 15, 10, {0.7f, 0.1f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 0}},
        {"smoke", maker<ParticleSmoke>(), 200, -1, {0, 0}, 25, 10, 90, 5, 0, 0, 0.5f, 0, 0, 0, 4, 1, 50, false, 60, 10,
         {0.8f, 0.8f, 0.8f, 1}, {0, 0, 0, 1}},
        {"snow", maker<ParticleSnow>(), 700, -1, {0, -1}, 5, 1, -90, 5, 0, 0, 0.5f, 0, 1, 10, 45, 15, 10, false, 10,
         5, {1, 1, 1, 1}, {1, 1, 1, 0}},
        {"rain", maker<ParticleRain>(), 1000, -1, {10, -10}, 130, 30, -90, 5, 0, 0, 0.5f, 0, 1, 0, 4.5f, 0, 20, false,
         4, 2, {0.7f, 0.8f, 1, 1}, {0.7f, 0.8f, 1, 0.5f}},
    };
    // clang-format on
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystemQuad* s = c.create();
        // A null here ends the whole test, so the rows after it are not checked.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getTotalParticles(), c.pool);
        EXPECT_EQ(s->getDuration(), c.duration);
        EXPECT_EQ(s->getEmitterMode(), ParticleSystem::kEmitterModeGravity);
        EXPECT_EQ(s->getGravity(), c.gravity);
        EXPECT_EQ(s->getSpeed(), c.speed);
        EXPECT_EQ(s->getSpeedVar(), c.speedVar);
        EXPECT_EQ(s->getAngle(), c.angle);
        EXPECT_EQ(s->getAngleVar(), c.angleVar);
        EXPECT_EQ(s->getRadialAccel(), c.radialAccel);
        EXPECT_EQ(s->getTangentialAccel(), c.tangentialAccel);
        // For snow this is (640 * 0.5 + 0, 960 * 1 + 10) = (320, 970), and for fire (320, 60).
        EXPECT_EQ(s->getPosition(), Point(win.width * c.px + c.ax, win.height * c.py + c.ay));
        EXPECT_EQ(s->getSourcePosition(), Point(0, 0));
        EXPECT_EQ(s->getLife(), c.life);
        EXPECT_EQ(s->getLifeVar(), c.lifeVar);
        // The rate is a quotient such as 250 / 3, so it is compared with a float tolerance; the
        // settings around it are plain stored values and must match exactly.
        EXPECT_FLOAT_EQ(s->getEmissionRate(), c.rate);
        EXPECT_EQ(s->isBlendAdditive(), c.additive);
        EXPECT_EQ(s->getStartSize(), c.startSize);
        EXPECT_EQ(s->getStartSizeVar(), c.startSizeVar);
        // This marker makes a particle keep the size it was born with, so no preset in the table
        // grows or shrinks its particles.
        EXPECT_EQ(s->getEndSize(), kParticleStartSizeEqualToEndSize);
        EXPECT_EQ(s->getStartColor(), c.startColor);
        EXPECT_EQ(s->getEndColor(), c.endColor);
        EXPECT_NE(s->getTexture(), nullptr);
    }
}

TEST_F(ParticlePresetTest, VariancesAndSpreadsOfTheTables) {
    ParticleFireworks* fireworks = ParticleFireworks::create();
    EXPECT_EQ(fireworks->getPosVar(), Point(0, 0));
    EXPECT_EQ(fireworks->getStartColorVar(), Color4F(0.5f, 0.5f, 0.5f, 0.1f));
    EXPECT_EQ(fireworks->getEndColorVar(), Color4F(0.1f, 0.1f, 0.1f, 0.2f));
    EXPECT_EQ(ParticleFire::create()->getPosVar(), Point(40, 20));
    EXPECT_EQ(ParticleSmoke::create()->getPosVar(), Point(20, 0));
    EXPECT_EQ(ParticleSmoke::create()->getStartColorVar(), Color4F(0.02f, 0.02f, 0.02f, 0));
    EXPECT_EQ(ParticleMeteor::create()->getStartColorVar(), Color4F(0, 0, 0.2f, 0.1f));
    ParticleRain* rain = ParticleRain::create();
    EXPECT_EQ(rain->getRadialAccelVar(), 1.0f);
    EXPECT_EQ(rain->getTangentialAccelVar(), 1.0f);
    // Half the width on either side of the centre: 320 plus or minus 320 covers the screen from 0
    // to 640.
    EXPECT_EQ(rain->getPosVar(), Point(win.width / 2, 0));
}

// Uses literal numbers where the table computes them from the window, so a wrong window size
// cannot cancel itself out. The emitter sits 10 points above the top edge at 960.
TEST_F(ParticlePresetTest, SnowOnThePhoneScreenSitsAboveItAndSpreadsAcrossIt) {
    ASSERT_EQ(win.width, 640.0f);
    ASSERT_EQ(win.height, 960.0f);
    ParticleSnow* snow = ParticleSnow::create();
    EXPECT_EQ(snow->getPosition(), Point(320, 970));
    EXPECT_EQ(snow->getPosVar(), Point(320, 0));
}

TEST_F(ParticlePresetTest, TheSharedTextureDecidesThePremultipliedColours) {
    ParticleSun* sun = ParticleSun::create();
    EXPECT_EQ(sun->getBlendFunc(), (BlendFunc{GL_SRC_ALPHA, GL_ONE}));
    // Sun and fire share the same additive pair and differ in this flag, so the pair alone does
    // not tell whether colours are multiplied by alpha.
    EXPECT_FALSE(sun->isOpacityModifyRGB());
    ParticleFire* fire = ParticleFire::create();
    EXPECT_EQ(fire->getBlendFunc(), (BlendFunc{GL_SRC_ALPHA, GL_ONE}));
    EXPECT_TRUE(fire->isOpacityModifyRGB());
    ParticleSmoke* smoke = ParticleSmoke::create();
    EXPECT_EQ(smoke->getBlendFunc(), (BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_TRUE(smoke->isOpacityModifyRGB());

    // Made once, found again under its key.
    Texture2D* texture = TextureCache::getInstance()->textureForKey("__firePngData");
    // The lookup comes after the presets were created, and the pointer is dereferenced below, so a
    // missing entry has to stop the test here.
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(fire->getTexture(), texture);
    EXPECT_EQ(smoke->getTexture(), texture);
    EXPECT_EQ(texture->getPixelsWide(), 32u);
    EXPECT_EQ(texture->getPixelsHigh(), 32u);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
}

TEST_F(ParticlePresetTest, APoolSizeOfTenGivesTheFireTenThirdsAParticlePerSecond) {
    ParticleFire* fire = ParticleFire::createWithTotalParticles(10);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->getTotalParticles(), 10u);
    // The rate follows the pool size passed in, not the preset's usual 250: 10 particles over a
    // life of 3 seconds.
    EXPECT_FLOAT_EQ(fire->getEmissionRate(), 10 / 3.0f);
}

TEST_F(ParticlePresetTest, TheExplosionEmitsItsPoolAtOnceAndRemovesItselfWhenDone) {
    Node* parent = Node::create();
    ParticleExplosion* explosion = ParticleExplosion::create();
    parent->addChild(explosion);
    explosion->setAutoRemoveOnFinish(true);
    // Removal makes the parent let go of the explosion, and this extra reference keeps it valid
    // for the getParent calls that follow.
    Retained<ParticleExplosion> keep(explosion);
    const float dt = 1.0f / 60;
    // At 7000 particles per second a frame brings about 117, so six frames fill the pool of 700.
    // The seventh takes the elapsed time to about 0.117, past the duration of 0.1.
    for (int i = 0; i < 7; ++i) explosion->update(dt);
    EXPECT_FALSE(explosion->isActive());
    // Lives range from 3 to 7 seconds, so nothing has died yet; the slack of ten allows for
    // rounding in the emission.
    EXPECT_GE(explosion->getParticleCount(), 690u);
    float t = 7 * dt;
    // The limit of 10 seconds ends the loop even if the explosion is never removed.
    while (explosion->getParent() && t < 10) {
        explosion->update(dt);
        t += dt;
    }
    EXPECT_EQ(explosion->getParent(), nullptr);
    // The longest life is 5 + 2 seconds and the last particle is born by about 0.1, which gives
    // 7.1 plus one frame. Of some 700 random lives, the longest is expected to lie well beyond 5.
    EXPECT_LE(t, 7.1f + dt);
    EXPECT_GT(t, 5.0f);
}

TEST_F(ParticlePresetTest, AFireDrawnForThirtyFramesHasInkWhereItEmits) {
    ParticleFire* fire = ParticleFire::create();
    fire->setPosition(Point(320, 100));
    for (int i = 0; i < 30; ++i) {
        fire->update(1.0f / 60);
        sprite_test::beginScreen(gl().width(), gl().height());
        fire->visit();
    }
    int inked = 0;
    // Samples 20 rows by 25 columns, 500 points, around the emitter at (320, 100). The required 50
    // is a tenth of them, which leaves room for the random spread.
    for (int y = 80; y < 160; y += 4) {
        for (int x = 270; x < 370; x += 4) {
            // Scene y grows upwards while the rows asked for here count from the top, hence the
            // flip.
            vorta::test::Rgba p = gl().pixel(x, gl().height() - 1 - y);
            // Red is the strongest channel of the fire's start colour.
            if (p[0] > 40) ++inked;
        }
    }
    EXPECT_GT(inked, 50);
    // Far from the emitter nothing is drawn.
    EXPECT_TRUE(glPixelNear(320, 600, {0, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(40, 100, {0, 0, 0, 255}));
}

}  // namespace

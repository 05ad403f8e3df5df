// The particle model: emission and the emitter's states, the seeded draws of a new particle, the
// motion of the three position types, the slot compaction of dying particles, and the texture and
// blend rules.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "tessera/base/Random01.h"
#include "tessera/particles/ParticleSystem.h"
#include "tessera/scene/Node.h"
#include "tessera/textures/Texture2D.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/particles/ParticleTestSupport.h"

using namespace tessera;
using namespace particle_test;

namespace {

// Steps the particle model by hand with fixed time steps and compares its records, counters and
// flags with values worked out in the tests. An update first emits, then ages and moves the live
// particles and closes the gaps left by dead ones, so a particle already ages in the update that
// creates it. Live particles occupy the front of the pool, which is why the tests read slots below
// the particle count. Many tests start from makeSteady and then override single settings, and the
// ones that need the drawn positions use RecordingSystem, which collects what the drawing hook
// receives.
class ParticleSystemTest : public ParticleFixture {};

TEST_F(ParticleSystemTest, AFreshPoolHasTheDefaultsAndTheDescriptionUntouched) {
    ParticleSystem* system = ParticleSystem::createWithTotalParticles(7);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), 7u);
    EXPECT_EQ(system->getAllocatedParticles(), 7u);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getBlendFunc(), (BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(system->getPositionType(), ParticleSystem::kPositionTypeFree);
    EXPECT_EQ(system->getEmitterMode(), ParticleSystem::kEmitterModeGravity);
    EXPECT_EQ(system->getLife(), 0.0f);
    EXPECT_EQ(system->getEmissionRate(), 0.0f);
    // A remaining life of zero in every slot shows that the pool starts cleared.
    for (unsigned int i = 0; i < 7; ++i) EXPECT_EQ(system->getParticles()[i].timeToLive, 0.0f);

    // Covers construction without a given size, which falls back to the default pool.
    ParticleSystem* plain = makeAutoreleased<ParticleSystem>();
    EXPECT_EQ(plain->getTotalParticles(), ParticleSystem::kDefaultParticles);
}

TEST_F(ParticleSystemTest, PoolsAbove16384AreClampedWithALogLine) {
    vorta::test::ScopedLogCapture logs;
    ParticleSystem* system = ParticleSystem::createWithTotalParticles(20000);
    ASSERT_NE(system, nullptr);
    // At four vertices per particle, 16384 particles make 65536 vertices, exactly as many as a
    // 16-bit index can address.
    EXPECT_EQ(system->getTotalParticles(), 16384u);
    EXPECT_TRUE(logs.contains("20000 particles"));
    // The base setter cannot grow the pool: a larger number would let emission write past it.
    system->setTotalParticles(100);
    EXPECT_EQ(system->getTotalParticles(), 100u);
    // The limit is the allocated size and not the last value set, so after shrinking to 100 the
    // pool can go back up to 16384 but no further.
    system->setTotalParticles(17000);
    EXPECT_EQ(system->getTotalParticles(), 16384u);
}

TEST_F(ParticleSystemTest, EmissionRateZeroAddsNothingAndNeverStops) {
    ParticleSystem* system = ParticleSystem::createWithTotalParticles(10);
    makeSteady(system);
    system->setEmissionRate(0);
    system->setDuration(1);
    // The steps add up to 2.5 seconds, well past the duration of 1. The elapsed time advances only
    // while there is a rate to emit at, so the emitter stays active.
    for (int i = 0; i < 10; ++i) system->update(0.25f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getElapsed(), 0.0f);
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleSystemTest, ADurationOfOneStopsOnTheFifthQuarterSecond) {
    ParticleSystem* system = ParticleSystem::createWithTotalParticles(100);
    makeSteady(system);
    system->setDuration(1);
    // Four steps bring the elapsed time to exactly 1. The emitter stops once the time exceeds the
    // duration, so equality leaves it active and the fifth step ends it.
    for (int i = 0; i < 4; ++i) system->update(0.25f);
    EXPECT_TRUE(system->isActive());
    EXPECT_FLOAT_EQ(system->getElapsed(), 1.0f);
    system->update(0.25f);
    EXPECT_FALSE(system->isActive());
    // Stopping sets the elapsed time to the duration, so it reads 1 and not 1.25, and it clears
    // the emission counter.
    EXPECT_FLOAT_EQ(system->getElapsed(), 1.0f);
    EXPECT_EQ(system->getEmitCounter(), 0.0f);
    unsigned int count = system->getParticleCount();
    system->update(0.25f);
    EXPECT_EQ(system->getParticleCount(), count);  // no more emission; the live ones fly on

    ParticleSystem* forever = ParticleSystem::createWithTotalParticles(100);
    makeSteady(forever);
    // Ten seconds of updates: without a duration set here, the steady system goes on emitting.
    for (int i = 0; i < 40; ++i) forever->update(0.25f);
    EXPECT_TRUE(forever->isActive());
}

TEST_F(ParticleSystemTest, AFullPoolHoldsItsCounterSoNoBurstFollows) {
    ParticleSystem* system = ParticleSystem::createWithTotalParticles(5);
    makeSteady(system);
    system->update(0.5f);  // fills the pool at once (at most the free slots)
    EXPECT_TRUE(system->isFull());
    // The counter keeps the time not yet turned into particles. It must stand still while the pool
    // is full; otherwise the waiting time would come out as a burst once slots are free.
    float held = system->getEmitCounter();
    for (int i = 0; i < 3; ++i) system->update(0.25f);
    EXPECT_EQ(system->getEmitCounter(), held);
    // All five die in one update; the next update emits at the rate only.
    for (unsigned int i = 0; i < 5; ++i) system->getParticles()[i].timeToLive = 0.01f;
    // Emission comes before ageing, so the pool still counts as full at the start of this update:
    // nothing is emitted and the counter does not move.
    system->update(0.02f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getEmitCounter(), held);
    system->update(0.1f);
    // One period of 0.1 s plus the held remainder allows two particles at most. Had the 0.75 s of
    // waiting been counted, all five slots would fill at once.
    EXPECT_LE(system->getParticleCount(), 2u);
}

TEST_F(ParticleSystemTest, StopAndResetDriveTheEmitterState) {
    ParticleSystem* system = ParticleSystem::createWithTotalParticles(20);
    makeSteady(system);
    system->setDuration(5);
    for (int i = 0; i < 3; ++i) system->update(0.1f);
    ASSERT_EQ(system->getParticleCount(), 3u);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    // Stopping moves the elapsed time to the full duration of 5, although just 0.3 s have passed.
    EXPECT_EQ(system->getElapsed(), 5.0f);
    system->update(0.1f);
    EXPECT_EQ(system->getParticleCount(), 3u);
    // Reset ends the life of the old particles but leaves them counted. The next update removes
    // them, and a step of zero does so without emitting new ones.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getElapsed(), 0.0f);
    system->update(0.0f);  // every old particle dies
    EXPECT_EQ(system->getParticleCount(), 0u);
}

// The draws of a new particle follow the description's order; replaying the seeded sequence by
// hand gives the same values.
TEST_F(ParticleSystemTest, SeededDrawsFollowTheDescriptionOrderInGravityMode) {
    ParticleSystem* system = ParticleSystem::createWithTotalParticles(4);
    system->setLife(2);
    system->setLifeVar(0.5f);
    system->setSourcePosition(Point(10, 20));
    system->setPosVar(Point(3, 4));
    system->setStartColor(Color4F(0.5f, 0.5f, 0.5f, 0.5f));
    system->setStartColorVar(Color4F(0.1f, 0.2f, 0.3f, 0.4f));
    system->setEndColor(Color4F(0.2f, 0.2f, 0.2f, 0.2f));
    system->setEndColorVar(Color4F(0.1f, 0.1f, 0.1f, 0.1f));
    system->setStartSize(10);
    system->setStartSizeVar(2);
    system->setEndSize(30);
    system->setEndSizeVar(5);
    system->setStartSpin(15);
    system->setStartSpinVar(5);
    system->setEndSpin(45);
    system->setEndSpinVar(10);
    system->setAngle(30);
    system->setAngleVar(20);
    system->setSpeed(100);
    system->setSpeedVar(10);
    system->setRadialAccel(7);
    system->setRadialAccelVar(1);
    system->setTangentialAccel(-3);
    system->setTangentialAccelVar(2);

    // Seeding just before the call puts the generator in a known state; any draw between the seed
    // and addParticle would shift all the values that follow.
    std::srand(1234);
    ASSERT_TRUE(system->addParticle());
    const Particle& p = system->getParticles()[0];

    // Restarts the same sequence, so the draws below have to be made in the same number and order
    // as in addParticle. With these settings there are 19 of them.
    std::srand(1234);
    auto r = [] { return randomMinus1To1(); };
    float ttl = 2 + 0.5f * r();
    EXPECT_FLOAT_EQ(p.timeToLive, ttl);
    float x = 10 + 3 * r();
    float y = 20 + 4 * r();
    EXPECT_FLOAT_EQ(p.pos.x, x);
    EXPECT_FLOAT_EQ(p.pos.y, y);
    // The variables of one declaration are initialised from left to right, so red, green, blue and
    // alpha take successive draws. As arguments of one function call their order would not be
    // fixed.
    float sr = 0.5f + 0.1f * r(), sg = 0.5f + 0.2f * r(), sb = 0.5f + 0.3f * r(), sa = 0.5f + 0.4f * r();
    float er = 0.2f + 0.1f * r(), eg = 0.2f + 0.1f * r(), eb = 0.2f + 0.1f * r(), ea = 0.2f + 0.1f * r();
    EXPECT_FLOAT_EQ(p.color.r, sr);
    EXPECT_FLOAT_EQ(p.color.a, sa);
    // Changes are stored per second: the drawn end value minus the drawn start value, divided by
    // the drawn life and not by the average life.
    EXPECT_FLOAT_EQ(p.deltaColor.g, (eg - sg) / ttl);
    EXPECT_FLOAT_EQ(p.deltaColor.b, (eb - sb) / ttl);
    EXPECT_FLOAT_EQ(p.deltaColor.r, (er - sr) / ttl);
    EXPECT_FLOAT_EQ(p.deltaColor.a, (ea - sa) / ttl);
    float startSize = 10 + 2 * r();
    float endSize = 30 + 5 * r();
    EXPECT_FLOAT_EQ(p.size, startSize);
    EXPECT_FLOAT_EQ(p.deltaSize, (endSize - startSize) / ttl);
    float a = 15 + 5 * r();
    float b = 45 + 10 * r();
    EXPECT_FLOAT_EQ(p.rotation, a);
    EXPECT_FLOAT_EQ(p.deltaRotation, (b - a) / ttl);
    // The angle is described in degrees and converted to radians. It is drawn before the speed, so
    // swapping these two lines would break the match.
    float theta = (30 + 20 * r()) * 0.017453292f;
    float speed = 100 + 10 * r();
    EXPECT_FLOAT_EQ(p.dir.x, std::cos(theta) * speed);
    EXPECT_FLOAT_EQ(p.dir.y, std::sin(theta) * speed);
    // The check evaluates its argument once, so a draw inside it advances the sequence by exactly
    // one.
    EXPECT_FLOAT_EQ(p.radialAccel, 7 + 1 * r());
    EXPECT_FLOAT_EQ(p.tangentialAccel, -3 + 2 * r());
    // The same seed gives the same particle.
    std::srand(1234);
    // The second particle goes into slot 1 and the pool is not reallocated, so p still refers to
    // the first one.
    system->addParticle();
    EXPECT_EQ(system->getParticles()[1].dir.x, p.dir.x);
}

TEST_F(ParticleSystemTest, RadiusModeAlwaysDrawsTheEndRadiusAndMinusOneKeepsTheRadius) {
    // Runs the same case with a real end radius and with the marker that means no change of
    // radius.
    for (float endRadius : {40.0f, kParticleStartRadiusEqualToEndRadius}) {
        SCOPED_TRACE(endRadius);
        ParticleSystem* system = ParticleSystem::createWithTotalParticles(2);
        system->setEmitterMode(ParticleSystem::kEmitterModeRadius);
        system->setLife(4);
        system->setAngle(90);
        system->setAngleVar(10);
        system->setStartRadius(100);
        system->setStartRadiusVar(10);
        system->setEndRadius(endRadius);
        system->setEndRadiusVar(6);
        system->setRotatePerSecond(90);
        system->setRotatePerSecondVar(30);
        system->setEndSize(kParticleStartSizeEqualToEndSize);

        std::srand(99);
        system->addParticle();
        const Particle& p = system->getParticles()[0];
        std::srand(99);
        // One draw for life, two for position, eight for colours, one for start size and two for
        // spins make 14. The end size takes none, because its marker is set.
        for (int i = 0; i < 14; ++i) randomMinus1To1();  // life, position, colours, start size, spins
        float theta = (90 + 10 * randomMinus1To1()) * 0.017453292f;
        float radius = 100 + 10 * randomMinus1To1();
        // Drawn in both passes, even when the marker makes the result unused. If it were skipped
        // there, the angular speed would take the wrong number from the sequence.
        float r2 = randomMinus1To1();
        float angular = (90 + 30 * randomMinus1To1()) * 0.017453292f;
        EXPECT_FLOAT_EQ(p.angle, theta);
        EXPECT_FLOAT_EQ(p.radius, radius);
        EXPECT_FLOAT_EQ(p.angularSpeed, angular);
        if (endRadius < 0) {
            EXPECT_EQ(p.deltaRadius, 0.0f);
        } else {
            // Life has no variance here, so the change is spread over exactly 4 seconds.
            EXPECT_FLOAT_EQ(p.deltaRadius, (40 + 6 * r2 - radius) / 4);
        }
        system->update(1.0f);
        if (endRadius < 0) {
            EXPECT_FLOAT_EQ(system->getParticles()[0].radius, radius);
        }
        // Radius mode places the particle on its circle.
        const Particle& moved = system->getParticles()[0];
        // The position is the negated cosine and sine times the radius, so an angle of 0 lies to
        // the left of the centre.
        EXPECT_NEAR(moved.pos.x, -std::cos(moved.angle) * moved.radius, 1e-3);
        EXPECT_NEAR(moved.pos.y, -std::sin(moved.angle) * moved.radius, 1e-3);
    }
}

TEST_F(ParticleSystemTest, EndSizeMinusOneKeepsEveryStartSize) {
    ParticleSystem* system = ParticleSystem::createWithTotalParticles(10);
    makeSteady(system);
    // The variance gives the particles different sizes, so keeping one common size would not pass.
    system->setStartSizeVar(3);
    for (int i = 0; i < 5; ++i) system->update(0.1f);
    std::vector<float> sizes;
    for (unsigned int i = 0; i < system->getParticleCount(); ++i) {
        EXPECT_EQ(system->getParticles()[i].deltaSize, 0.0f);
        sizes.push_back(system->getParticles()[i].size);
    }
    system->update(1.0f);
    // The long update adds particles behind the first five, and none of those dies, so slot i
    // still holds the same particle.
    for (unsigned int i = 0; i < sizes.size(); ++i) EXPECT_EQ(system->getParticles()[i].size, sizes[i]);
}

TEST_F(ParticleSystemTest, RotationIsDirFacesAStraightUpParticleAtMinus90) {
    ParticleSystem* system = ParticleSystem::createWithTotalParticles(1);
    makeSteady(system);
    system->setAngle(90);
    system->setSpeed(50);
    system->setStartSpin(10);
    system->setEndSpin(30);
    system->setRotationIsDir(true);
    system->addParticle();
    // The direction replaces the start spin of 10: 90 degrees counterclockwise becomes -90 in the
    // clockwise rotation. The change is still (30 - 10) / 10 s of life = 2 degrees per second.
    EXPECT_FLOAT_EQ(system->getParticles()[0].rotation, -90.0f);
    EXPECT_FLOAT_EQ(system->getParticles()[0].deltaRotation, 2.0f);  // the spin's change stays
}

TEST_F(ParticleSystemTest, GravityAndAccelerationsMoveAParticle) {
    ParticleSystem* system = ParticleSystem::createWithTotalParticles(1);
    makeSteady(system);
    // The radial direction runs from the emitter's origin to the particle, so the particle must
    // start away from it; at (10, 0) that direction is (1, 0).
    system->setSourcePosition(Point(10, 0));
    system->setAngle(0);
    system->setSpeed(0);
    system->setRadialAccel(2);
    system->setTangentialAccel(3);
    system->setGravity(Point(0, -10));
    system->addParticle();
    system->update(0.5f);
    const Particle& p = system->getParticles()[0];
    // radial (1, 0) x 2 + tangential (0, 1) x 3 + gravity (0, -10): (2, -7) per second squared.
    EXPECT_FLOAT_EQ(p.dir.x, 1.0f);
    EXPECT_FLOAT_EQ(p.dir.y, -3.5f);
    // Velocity is updated before position: 10 + 1 * 0.5 = 10.5. With the opposite order the
    // particle, at speed 0, would still be at (10, 0) after this step.
    EXPECT_FLOAT_EQ(p.pos.x, 10.5f);
    EXPECT_FLOAT_EQ(p.pos.y, -1.75f);
}

// Expected positions are relative to the node, so a particle that stays put in the world appears
// to move against the node.
struct PositionCase {
    int type;
    Point afterNodeMoves;    // handed to the drawing hook after the node moved by (50, 0)
    Point afterParentMoves;  // ... and then the parent by (30, 0)
};

TEST_F(ParticleSystemTest, ThePositionTypesDecideWhetherParticlesFollowTheNodeAndItsParent) {
    const PositionCase cases[] = {
        {ParticleSystem::kPositionTypeFree, Point(-50, 0), Point(-80, 0)},
        {ParticleSystem::kPositionTypeRelative, Point(-50, 0), Point(-50, 0)},
        {ParticleSystem::kPositionTypeGrouped, Point(0, 0), Point(0, 0)},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.type);
        Node* parent = Node::create();
        RecordingSystem* system = RecordingSystem::create(1);
        parent->addChild(system);
        // Placed before the first step, because emission is when a particle notes where its
        // emitter was.
        system->setPosition(Point(100, 100));
        makeSteady(system);
        system->setPositionType(c.type);
        // The pool of one is full from here on, so the later steps keep reporting this same
        // particle.
        ASSERT_EQ(system->step(0.1f).size(), 1u);
        EXPECT_EQ(system->positions[0], Point(0, 0));
        system->setPosition(Point(150, 100));
        ASSERT_EQ(system->step(0.1f).size(), 1u);
        // The node went from 100 to 150. Free and relative particles stay behind at -50, while a
        // grouped one travels with it and stays at 0.
        EXPECT_EQ(system->positions[0], c.afterNodeMoves);
        parent->setPosition(Point(30, 0));
        ASSERT_EQ(system->step(0.1f).size(), 1u);
        // A free particle also ignores the parent's move, so -50 - 30 = -80. A relative one is
        // carried along by the parent and stays at -50.
        EXPECT_EQ(system->positions[0], c.afterParentMoves);
    }
}

TEST_F(ParticleSystemTest, AnInvisibleSystemEmitsButNothingAgesMovesOrDraws) {
    RecordingSystem* system = RecordingSystem::create(3);
    makeSteady(system);
    system->setAngle(90);
    system->setSpeed(100);
    system->setVisible(false);
    // Six steps try to emit more than the pool of three can hold, while the hook receives nothing.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(system->step(0.1f).empty());
    EXPECT_EQ(system->getParticleCount(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
        // A full 10 seconds remain, so the time spent invisible costs the particles no life.
        EXPECT_EQ(system->getParticles()[i].timeToLive, 10.0f);
        EXPECT_EQ(system->getParticles()[i].pos, Point(0, 0));
    }
    system->setVisible(true);
    EXPECT_EQ(system->step(0.1f).size(), 3u);
    EXPECT_GT(system->getParticles()[0].pos.y, 0.0f);
}

TEST_F(ParticleSystemTest, ADyingParticleTakesTheLastOneIntoItsSlotAndUpdatesItAtOnce) {
    RecordingSystem* system = RecordingSystem::create(4);
    makeSteady(system);
    for (int i = 0; i < 3; ++i) system->update(0.1f);
    ASSERT_EQ(system->getParticleCount(), 3u);
    // The pointer stays good for the whole test because the pool is not resized.
    Particle* particles = system->getParticles();
    // The sizes act as labels that show which particle ends up in which slot.
    for (int i = 0; i < 3; ++i) particles[i].size = static_cast<float>(i + 1);
    particles[0].timeToLive = 0.01f;
    system->stopSystem();
    EXPECT_EQ(system->step(0.02f).size(), 2u);
    EXPECT_EQ(system->getParticleCount(), 2u);
    EXPECT_EQ(particles[0].size, 3.0f);  // the last particle, moved and updated in the same frame
    EXPECT_EQ(particles[1].size, 2.0f);
    // The third particle aged 0.1 in the step that created it and 0.02 in this one. If the moved
    // particle were skipped for a frame, 9.9 would remain instead of 9.88, which the tolerance
    // tells apart.
    EXPECT_NEAR(particles[0].timeToLive, 10 - 0.1f - 0.02f, 1e-4);
}

TEST_F(ParticleSystemTest, AutoRemoveOnFinishTakesTheSystemOutOfItsParent) {
    Node* parent = Node::create();
    ParticleSystem* system = ParticleSystem::createWithTotalParticles(2);
    parent->addChild(system);
    makeSteady(system);
    system->setLife(0.5f);
    system->setDuration(0.15f);
    system->setAutoRemoveOnFinish(true);
    system->update(0.1f);
    // Elapsed time is now 0.2, past the duration of 0.15, so emission ends while particles are
    // still alive.
    system->update(0.1f);
    EXPECT_FALSE(system->isActive());
    system->update(0.2f);
    // The first particle has used 0.4 of its 0.5 seconds, so the system has to stay in its parent
    // until the pool is empty.
    EXPECT_EQ(system->getParent(), parent);
    system->update(0.4f);
    // Only the parent is asked, since nothing in this test holds on to the system after its
    // removal.
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, TheBlendPairAdaptsToTheTexture) {
    ParticleSystem* system = ParticleSystem::createWithTotalParticles(1);
    // Without a texture nothing adapts.
    system->setBlendFunc({GL_ONE, GL_ONE});
    system->setBlendFunc({GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
    EXPECT_FALSE(system->isOpacityModifyRGB());

    Texture2D* straight = sprite_test::solidTexture(4, 4);  // not premultiplied
    system->setTexture(straight);
    // Colours that are not premultiplied need their alpha applied by the blend, so the source
    // factor turns from GL_ONE into GL_SRC_ALPHA.
    EXPECT_EQ(system->getBlendFunc(), (BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_FALSE(system->isOpacityModifyRGB());
    system->setBlendAdditive(false);
    EXPECT_EQ(system->getBlendFunc(), (BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    system->setBlendAdditive(true);
    EXPECT_TRUE(system->isBlendAdditive());
    EXPECT_EQ(system->getBlendFunc(), (BlendFunc{GL_SRC_ALPHA, GL_ONE}));
    // The texture has to go first: with it still set, switching additive off gives the
    // GL_SRC_ALPHA pair, as checked above.
    system->setTexture(nullptr);
    system->setBlendAdditive(false);
    EXPECT_EQ(system->getBlendFunc(), (BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
}

}  // namespace

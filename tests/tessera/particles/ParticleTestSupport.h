#pragma once
// Shared pieces of the particle tests: a system that records what it hands to the drawing hook,
// and the fixture (a director, the headless frame buffer, the particle fixtures on the search path).
#include <vector>

#include "tessera/particles/ParticleSystem.h"
#include "tessera/platform/FileUtils.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

namespace particle_test {

// A plain system that keeps the positions its update hands to the drawing hook.
class RecordingSystem : public tessera::ParticleSystem {
public:
    static RecordingSystem* create(unsigned int total) {
        return tessera::makeAutoreleased<RecordingSystem>(&RecordingSystem::initWithTotalParticles, total);
    }
    void updateQuadWithParticle(tessera::Particle*, const tessera::Point& newPosition) override {
        positions.push_back(newPosition);
    }
    // The positions of the next update only.
    const std::vector<tessera::Point>& step(float dt) {
        positions.clear();
        update(dt);
        return positions;
    }

    std::vector<tessera::Point> positions;
};

class ParticleFixture : public sprite_test::SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        tessera::FileUtils::getInstance()->addSearchPath(vorta::test::fixturePath("particles").c_str());
    }
};

// A description that emits one particle per update of 0.1 s, every one alike: no variance, no
// motion, a long life.
inline void makeSteady(tessera::ParticleSystem* system) {
    system->setLife(10);
    system->setEmissionRate(10.5f);
    system->setDuration(tessera::kParticleDurationInfinity);
    system->setStartSize(4);
    system->setEndSize(tessera::kParticleStartSizeEqualToEndSize);
    system->setStartColor(tessera::Color4F(1, 1, 1, 1));
    system->setEndColor(tessera::Color4F(1, 1, 1, 1));
}

}  // namespace particle_test

#pragma once
// The eleven built-in effects: quad particle systems that fill the emitter description with fixed
// numbers and draw with the shared soft-dot texture (cached under "__firePngData"), so a script can
// show fire or rain without a resource file. Positions follow the director's window size at the
// moment of the init; emission rates given per pool size follow the pool size.
#include "tessera/base/Create.h"
#include "tessera/particles/ParticleSystemQuad.h"

namespace tessera {

class Texture2D;

// The shared texture of the presets, made on first use; null when it cannot be decoded.
Texture2D* particlePresetTexture();

// The creators and the default pool size every preset shares.
template <typename Preset, unsigned int DefaultParticles>
class ParticlePreset : public ParticleSystemQuad {
public:
    static constexpr unsigned int kDefaultPool = DefaultParticles;

    static Preset* create() { return makeAutoreleased<Preset>(); }
    static Preset* createWithTotalParticles(unsigned int numberOfParticles) {
        return makeAutoreleased<Preset>(&Preset::initWithTotalParticles, numberOfParticles);
    }
    bool init() override { return this->initWithTotalParticles(DefaultParticles); }
};

#define TESSERA_PARTICLE_PRESET(Name, DefaultParticles)                          \
    class Name : public ParticlePreset<Name, DefaultParticles> {                  \
    public:                                                                       \
        bool initWithTotalParticles(unsigned int numberOfParticles) override;     \
    }

TESSERA_PARTICLE_PRESET(ParticleFire, 250);
TESSERA_PARTICLE_PRESET(ParticleFireworks, 1500);
TESSERA_PARTICLE_PRESET(ParticleSun, 350);
TESSERA_PARTICLE_PRESET(ParticleGalaxy, 200);
TESSERA_PARTICLE_PRESET(ParticleFlower, 250);
TESSERA_PARTICLE_PRESET(ParticleMeteor, 150);
TESSERA_PARTICLE_PRESET(ParticleSpiral, 500);
TESSERA_PARTICLE_PRESET(ParticleExplosion, 700);
TESSERA_PARTICLE_PRESET(ParticleSmoke, 200);
TESSERA_PARTICLE_PRESET(ParticleSnow, 700);
TESSERA_PARTICLE_PRESET(ParticleRain, 1000);

#undef TESSERA_PARTICLE_PRESET

}  // namespace tessera

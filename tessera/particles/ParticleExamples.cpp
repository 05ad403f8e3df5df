/*
 * Turns tables of constants into particle systems that are ready to run. An initWithTotalParticles
 * override first lets ParticleSystemQuad build the pool and reset the emitter, then passes its
 * table to applyPreset, which copies the numbers through the setters. The order matters: the
 * emission rate is worked out from the pool size the base init settled on, and the final blend
 * pair is chosen by looking at the texture set just before it. The presets share one texture,
 * decoded from embedded bytes when the texture cache does not hold it.
 */
#include "tessera/particles/ParticleExamples.h"

#include "tessera/director/Director.h"
#include "tessera/particles/FirePngData.h"
#include "tessera/platform/Image.h"
#include "tessera/textures/TextureCache.h"

namespace tessera {

namespace {

// The lookup and the insertion have to use the same key, or the cache would miss and the image
// would be decoded again.
constexpr const char* kFireTextureKey = "__firePngData";

// A coordinate given as a share of the window's width or height plus points.
struct WindowCoordinate {
    // In a 480 x 320 window {1, 10} used as a y gives 320 * 1 + 10 = 330, ten points past the
    // upper edge, and {0.5, 0} used as an x gives 240.
    float share;
    float points;
    float at(float extent) const { return extent * share + points; }
};

// The tables below fill this by position, so a field added, removed or moved here shifts the
// values after it in all of them, often without a compile error. Angles are in degrees, times in
// seconds, and a member ending in Var is the largest deviation to either side of its base value.
struct PresetValues {
    float duration;
    Point gravity;
    float speed, speedVar;
    float angle, angleVar;
    float radialAccel, radialAccelVar;
    float tangentialAccel, tangentialAccelVar;
    WindowCoordinate x, y;  // of the width, of the height
    WindowCoordinate posVarX, posVarY;
    // With a divisor equal to the mean life the births balance the deaths near a full pool:
    // kGalaxy with 200 particles gives 200 / 4 = 50 per second, and 50 * 4 s of life is 200 again.
    float life, lifeVar;
    // emissionRate = pool size / rateDivisor, or rateConstant when the divisor is 0.
    float rateDivisor, rateConstant;
    // Decides the final blend pair; false leaves the choice between premultiplied and straight
    // alpha to the texture.
    bool additive;
    float startSize, startSizeVar;
    Color4F startColor, startColorVar, endColor, endColorVar;
};

// The window's width (x) and the height (y).
constexpr WindowCoordinate kMid{0.5f, 0.0f};
constexpr WindowCoordinate kZero{0.0f, 0.0f};
constexpr Color4F kNone(0, 0, 0, 0);
// As the end colour of an additive preset, black adds no light, so the particle fades out although
// its alpha stays at 1.
constexpr Color4F kBlack(0, 0, 0, 1);

// clang-format off
constexpr PresetValues kFire{-1, {0, 0}, 60, 20, 90, 10, 0, 0, 0, 0, kMid, {0, 60}, {0, 40}, {0, 20}, 3, 0.25f,
                             3, 0, true, 54, 10, {0.76f, 0.25f, 0.12f, 1}, kNone, kBlack, kNone};
constexpr PresetValues kFireworks{-1, {0, -90}, 180, 50, 90, 20, 0, 0, 0, 0, kMid, kMid, kZero, kZero, 3.5f, 1,
                                  3.5f, 0, false, 8, 2, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.1f},
                                  {0.1f, 0.1f, 0.1f, 0.2f}, {0.1f, 0.1f, 0.1f, 0.2f}};
// The angle variance of 360 around 90 covers the full circle, so particles leave in all
// directions; the effects below that use the same pair do this too.
constexpr PresetValues kSun{-1, {0, 0}, 20, 5, 90, 360, 0, 0, 0, 0, kMid, kMid, kZero, kZero, 1, 0.5f,
                            1, 0, true, 30, 10, {0.76f, 0.25f, 0.12f, 1}, kNone, kBlack, kNone};
// The negative radial acceleration pulls particles back towards the emission point while the
// positive tangential one pushes them sideways, which bends their paths into arms.
constexpr PresetValues kGalaxy{-1, {0, 0}, 60, 10, 90, 360, -80, 0, 80, 0, kMid, kMid, kZero, kZero, 4, 1,
                               4, 0, true, 37, 10, {0.12f, 0.25f, 0.76f, 1}, kNone, kBlack, kNone};
constexpr PresetValues kFlower{-1, {0, 0}, 80, 10, 90, 360, -60, 0, 15, 0, kMid, kMid, kZero, kZero, 4, 1,
                               4, 0, true, 30, 10, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.5f}, kBlack, kNone};
constexpr PresetValues kMeteor{-1, {-200, 200}, 15, 5, 90, 360, 0, 0, 0, 0, kMid, kMid, kZero, kZero, 2, 1,
                               2, 0, true, 60, 10, {0.2f, 0.4f, 0.7f, 1}, {0, 0, 0.2f, 0.1f}, kBlack, kNone};
// Angle, speed, life, position and both accelerations have no variance, so particles follow the
// same path and differ in their place on it only by their time of birth. A variance on any of
// these would blur the arm.
constexpr PresetValues kSpiral{-1, {0, 0}, 150, 0, 90, 0, -380, 0, 45, 0, kMid, kMid, kZero, kZero, 12, 0,
                               12, 0, false, 20, 0, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0},
                               {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0}};
// The short duration and the divisor match: 700 / 0.1 is 7000 births per second, and 0.1 seconds
// of that spends about the whole pool in one burst.
constexpr PresetValues kExplosion{0.1f, {0, 0}, 70, 40, 90, 360, 0, 0, 0, 0, kMid, kMid, kZero, kZero, 5, 2,
                                  0.1f, 0, false, 15, 10, {0.7f, 0.1f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 0},
                                  {0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 0}};
constexpr PresetValues kSmoke{-1, {0, 0}, 25, 10, 90, 5, 0, 0, 0, 0, kMid, kZero, {0, 20}, kZero, 4, 1,
                              4, 0, false, 60, 10, {0.8f, 0.8f, 0.8f, 1}, {0.02f, 0.02f, 0.02f, 0}, kBlack, kNone};
// The rate is constant, so a bigger pool does not thicken the snow: 10 per second with a life of
// at most 60 seconds keeps no more than about 600 alive. kMid as the x variance spreads births
// over half the width to either side of the middle, hence the whole width.
constexpr PresetValues kSnow{-1, {0, -1}, 5, 1, -90, 5, 0, 1, 0, 1, kMid, {1, 10}, kMid, kZero, 45, 15,
                             0, 10, false, 10, 5, {1, 1, 1, 1}, kNone, {1, 1, 1, 0}, kNone};
constexpr PresetValues kRain{-1, {10, -10}, 130, 30, -90, 5, 0, 1, 0, 1, kMid, {1, 0}, kMid, kZero, 4.5f, 0,
                             0, 20, false, 4, 2, {0.7f, 0.8f, 1, 1}, kNone, {0.7f, 0.8f, 1, 0.5f}, kNone};
// clang-format on

// Fills the description of a freshly initialised system, then the texture and the blend pair.
bool applyPreset(ParticleSystemQuad* system, const PresetValues& v, bool additiveFirst = false) {
    // Set before everything, the additive pair is what the texture finds (no premultiplied colours).
    if (additiveFirst) system->setBlendAdditive(true);
    system->setDuration(v.duration);
    system->setEmitterMode(ParticleSystem::kEmitterModeGravity);
    system->setGravity(v.gravity);
    system->setSpeed(v.speed);
    system->setSpeedVar(v.speedVar);
    system->setRadialAccel(v.radialAccel);
    system->setRadialAccelVar(v.radialAccelVar);
    system->setTangentialAccel(v.tangentialAccel);
    system->setTangentialAccelVar(v.tangentialAccelVar);
    system->setAngle(v.angle);
    system->setAngleVar(v.angleVar);
    // Read once here: a later change of the window size does not move a system that is already set
    // up.
    const Size& win = Director::getInstance()->getWinSize();
    system->setPosition(Point(v.x.at(win.width), v.y.at(win.height)));
    system->setPosVar(Point(v.posVarX.at(win.width), v.posVarY.at(win.height)));
    system->setLife(v.life);
    system->setLifeVar(v.lifeVar);
    system->setStartSize(v.startSize);
    system->setStartSizeVar(v.startSizeVar);
    // The sentinel makes initParticle give a size change of zero, so particles keep the size they
    // were born with.
    system->setEndSize(kParticleStartSizeEqualToEndSize);
    // getTotalParticles is the pool size after clamping, so an oversized request does not inflate
    // the rate. A pool of 0 gives a rate of 0, which update treats as no emission.
    system->setEmissionRate(v.rateDivisor != 0.0f ? static_cast<float>(system->getTotalParticles()) / v.rateDivisor
                                                  : v.rateConstant);
    system->setStartColor(v.startColor);
    system->setStartColorVar(v.startColorVar);
    system->setEndColor(v.endColor);
    system->setEndColorVar(v.endColorVar);
    // Without a texture the preset still succeeds.
    if (Texture2D* texture = particlePresetTexture()) system->setTexture(texture);
    // Has to follow setTexture: for false it asks the texture whether its alpha is premultiplied.
    system->setBlendAdditive(v.additive);
    // Constant, so that the inits can chain this call after the base init with &&.
    return true;
}

}  // namespace

Texture2D* particlePresetTexture() {
    TextureCache* cache = TextureCache::getInstance();
    // A hit skips the decoding, so a second preset costs only this lookup.
    if (Texture2D* texture = cache->textureForKey(kFireTextureKey)) return texture;
    Image* image = newAutoreleased<Image>();
    if (!image->initWithImageData(kFirePngData, static_cast<int>(kFirePngDataSize), Image::Format::PNG, 0, 0, 8)) {
        // Nothing has been cached at this point, so the next call tries the decoding again.
        return nullptr;
    }
    return cache->addUIImage(image, kFireTextureKey);
}

// The qualified call reaches the base init; an unqualified one would call this override again
// without end. When the base fails, && skips applyPreset, so no values are set on a system without
// a pool.
bool ParticleFire::initWithTotalParticles(unsigned int n) {
    return ParticleSystemQuad::initWithTotalParticles(n) && applyPreset(this, kFire);
}

bool ParticleFireworks::initWithTotalParticles(unsigned int n) {
    return ParticleSystemQuad::initWithTotalParticles(n) && applyPreset(this, kFireworks);
}

bool ParticleSun::initWithTotalParticles(unsigned int n) {
    // With the additive pair in place first, updateBlendFunc finds no premultiplied pair and
    // leaves _opacityModifyRGB false. The other additive presets set their texture under the
    // premultiplied pair, and setBlendAdditive does not clear the flag afterwards.
    return ParticleSystemQuad::initWithTotalParticles(n) && applyPreset(this, kSun, true);
}

bool ParticleGalaxy::initWithTotalParticles(unsigned int n) {
    return ParticleSystemQuad::initWithTotalParticles(n) && applyPreset(this, kGalaxy);
}

bool ParticleFlower::initWithTotalParticles(unsigned int n) {
    return ParticleSystemQuad::initWithTotalParticles(n) && applyPreset(this, kFlower);
}

bool ParticleMeteor::initWithTotalParticles(unsigned int n) {
    return ParticleSystemQuad::initWithTotalParticles(n) && applyPreset(this, kMeteor);
}

bool ParticleSpiral::initWithTotalParticles(unsigned int n) {
    return ParticleSystemQuad::initWithTotalParticles(n) && applyPreset(this, kSpiral);
}

bool ParticleExplosion::initWithTotalParticles(unsigned int n) {
    return ParticleSystemQuad::initWithTotalParticles(n) && applyPreset(this, kExplosion);
}

bool ParticleSmoke::initWithTotalParticles(unsigned int n) {
    return ParticleSystemQuad::initWithTotalParticles(n) && applyPreset(this, kSmoke);
}

bool ParticleSnow::initWithTotalParticles(unsigned int n) {
    return ParticleSystemQuad::initWithTotalParticles(n) && applyPreset(this, kSnow);
}

bool ParticleRain::initWithTotalParticles(unsigned int n) {
    return ParticleSystemQuad::initWithTotalParticles(n) && applyPreset(this, kRain);
}

}  // namespace tessera

/*
 * Simulates a fixed pool of particles: births, ageing, motion and removal. Live particles are
 * packed in the slots [0, _particleCount); births append at the end, and a death moves the last
 * live record into the gap, so update walks one dense range and slot order is not age order. An
 * init allocates the pool and schedules update, which emits, advances the particles, hands each
 * survivor to updateQuadWithParticle and, outside a batch, ends with postStep. Both hooks are
 * empty here and belong to subclasses that draw. A description file takes the same path: the pool
 * comes first, because its init resets fields the file then sets, and the texture last, because it
 * can change the blend pair.
 */
#include "tessera/particles/ParticleSystem.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "tessera/base/Create.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/Log.h"
#include "tessera/base/Random01.h"
#include "tessera/base/String.h"
#include "tessera/particles/ParticleBatchNode.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/platform/Image.h"
#include "tessera/platform/ZipUtils.h"
#include "tessera/platform/base64.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureCache.h"

namespace tessera {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

// One fresh draw in [-1, 1): base + variance * variance() is every randomised quantity.
inline float variance() { return randomMinus1To1(); }

inline float clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// base + variance per channel, each clamped to [0, 1], drawn red, green, blue, alpha.
Color4F drawColor(const Color4F& base, const Color4F& var) {
    Color4F color;
    // Separate statements keep the draws in a fixed order; as constructor arguments between
    // parentheses their order would be unspecified. With a base of 0.9 and a variance of 0.5, a
    // draw of 0.6 gives 1.2, clamped to 1.
    color.r = clamp01(base.r + var.r * variance());
    color.g = clamp01(base.g + var.g * variance());
    color.b = clamp01(base.b + var.b * variance());
    color.a = clamp01(base.a + var.a * variance());
    return color;
}

// Colours already multiplied by their alpha enter with factor one; kStraightAlphaBlend lets the
// GPU do that multiplication. updateBlendFunc recognises this pair by comparing both members.
constexpr BlendFunc kPremultipliedBlend{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
constexpr BlendFunc kStraightAlphaBlend{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
constexpr BlendFunc kAdditiveBlend{GL_SRC_ALPHA, GL_ONE};

}  // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const char* plistFile) {
    return makeAutoreleased<ParticleSystem>(&ParticleSystem::initWithFile, plistFile);
}

ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned int numberOfParticles) {
    return makeAutoreleased<ParticleSystem>(&ParticleSystem::initWithTotalParticles, numberOfParticles);
}

bool ParticleSystem::init() { return initWithTotalParticles(kDefaultParticles); }

// An oversized request is cut down and logged, not refused, so callers must read _totalParticles
// and not rely on the number they asked for.
unsigned int ParticleSystem::clampPoolSize(unsigned int requested) {
    if (requested <= kMaxParticles) return requested;
    log("ParticleSystem: %u particles are more than the %u that 16-bit indices address; using %u", requested,
        kMaxParticles, kMaxParticles);
    return kMaxParticles;
}

// At least one record is allocated, so a pool of 0 still has a real element behind its pointer,
// and a null result means that memory ran out.
std::unique_ptr<Particle[]> ParticleSystem::allocatePool(unsigned int count) {
    // Value-initialised: every record starts zero-filled.
    return std::unique_ptr<Particle[]>(new (std::nothrow) Particle[std::max(count, 1u)]());
}

// Can run again on a live system: it replaces the pool, drops the live particles and puts blend
// pair, position type, emitter mode and auto-removal back to their defaults. Anything that
// customises those has to run after it.
bool ParticleSystem::initWithTotalParticles(unsigned int numberOfParticles) {
    _totalParticles = clampPoolSize(numberOfParticles);
    // Frees the old pool before the new one is requested, so the two never occupy memory together.
    _particles.reset();
    _particles = allocatePool(_totalParticles);
    if (!_particles) {
        log("ParticleSystem: not enough memory for %u particles", _totalParticles);
        // Both counts go to zero with the pool, so emission and setTotalParticles find no room in
        // the missing array.
        _totalParticles = 0;
        _allocatedParticles = 0;
        return false;
    }
    // Remembers the real array size, the ceiling for setTotalParticles.
    _allocatedParticles = _totalParticles;
    _particleCount = 0;
    if (_batchNode) numberAtlasIndexes();
    _isActive = true;
    _blendFunc = kPremultipliedBlend;
    _positionType = kPositionTypeFree;
    _emitterMode = kEmitterModeGravity;
    _autoRemoveOnFinish = false;
    // Comes last, so the failure above returns before this call has registered anything with the
    // scheduler.
    scheduleUpdateWithPriority(1);
    return true;
}

// These indexes are relative to the system's own range in the atlas; update adds _atlasIndex. With
// _atlasIndex 100, particle index 3 means quad 103. Deaths shuffle the numbers later, but no two
// records may share one, or two particles would write the same quad.
void ParticleSystem::numberAtlasIndexes() {
    for (unsigned int i = 0; i < _totalParticles; ++i) _particles[i].atlasIndex = i;
}

// ---- emission ----

bool ParticleSystem::addParticle() {
    if (isFull()) return false;
    // The slot may still hold a dead particle's record. initParticle leaves atlasIndex alone on
    // purpose: it names the free quad that this slot owns.
    initParticle(&_particles[_particleCount]);
    ++_particleCount;
    return true;
}

void ParticleSystem::initParticle(Particle* particle) {
    // The order of the steps fixes the sequence of random draws.
    particle->timeToLive = std::max(0.0f, _life + _lifeVar * variance());

    particle->pos.x = _sourcePosition.x + _posVar.x * variance();
    particle->pos.y = _sourcePosition.y + _posVar.y * variance();

    Color4F start = drawColor(_startColor, _startColorVar);
    Color4F end = drawColor(_endColor, _endColorVar);
    // Can be 0, which makes the divisions below infinite or NaN. Those values are not used: update
    // takes such a particle out before it reads any of the deltas.
    const float ttl = particle->timeToLive;
    particle->color = start;
    particle->deltaColor =
        Color4F((end.r - start.r) / ttl, (end.g - start.g) / ttl, (end.b - start.b) / ttl, (end.a - start.a) / ttl);

    float startSize = std::max(0.0f, _startSize + _startSizeVar * variance());
    particle->size = startSize;
    // An exact comparison with the sentinel; this branch takes no draw for the end size, so
    // switching to it changes the random sequence that follows.
    if (_endSize == kParticleStartSizeEqualToEndSize) {
        particle->deltaSize = 0.0f;
    } else {
        float endSize = std::max(0.0f, _endSize + _endSizeVar * variance());
        particle->deltaSize = (endSize - startSize) / ttl;
    }

    float startSpin = _startSpin + _startSpinVar * variance();
    float endSpin = _endSpin + _endSpinVar * variance();
    particle->rotation = startSpin;
    particle->deltaRotation = (endSpin - startSpin) / ttl;

    // Records where the emitter was at birth, in the same space update measures its current
    // position in; the two must stay paired. Grouped particles need no record, as they move along
    // with the emitter.
    if (_positionType == kPositionTypeFree) {
        particle->startPos = convertToWorldSpace(Point::ZERO);
    } else if (_positionType == kPositionTypeRelative) {
        particle->startPos = _position;
    }

    // An angle of 90 with a variance of 10 gives 80 to 100 degrees. Gravity mode uses it as the
    // direction of flight, radius mode as the starting place on the circle.
    const float theta = (_angle + _angleVar * variance()) * kDegreesToRadians;

    if (_emitterMode == kEmitterModeGravity) {
        Point v(std::cos(theta), std::sin(theta));
        float speed = _speed + _speedVar * variance();
        particle->dir = v * speed;
        particle->radialAccel = _radialAccel + _radialAccelVar * variance();
        particle->tangentialAccel = _tangentialAccel + _tangentialAccelVar * variance();
        // Replaces the start spin by the direction of flight: a particle heading along positive y
        // gets -90 degrees. It is taken once at birth and does not follow later turns, while
        // deltaRotation still applies.
        if (_rotationIsDir) {
            particle->rotation = std::atan2(particle->dir.y, particle->dir.x) * -kRadiansToDegrees;
        }
    } else {
        float startRadius = _startRadius + _startRadiusVar * variance();
        float endDraw = variance();  // always drawn, so both modes of endRadius keep the sequence
        particle->radius = startRadius;
        // From radius 100 to 20 in 4 seconds gives -20 per second.
        particle->deltaRadius = _endRadius == kParticleStartRadiusEqualToEndRadius
                                    ? 0.0f
                                    : (_endRadius + _endRadiusVar * endDraw - startRadius) / ttl;
        particle->angle = theta;
        particle->angularSpeed = (_rotatePerSecond + _rotatePerSecondVar * variance()) * kDegreesToRadians;
    }
}

// Ends emission only; live particles keep moving and ageing until update removes them. Clearing
// the counter keeps a later restart from releasing births saved up before the stop.
void ParticleSystem::stopSystem() {
    _isActive = false;
    _elapsed = _duration;
    _emitCounter = 0.0f;
}

// Expires the live particles without removing them here. The next update of a visible system takes
// them out by its normal path, which also blanks their atlas quads and keeps the indexes
// consistent; setting _particleCount to 0 would skip both.
void ParticleSystem::resetSystem() {
    _isActive = true;
    _elapsed = 0.0f;
    for (unsigned int i = 0; i < _particleCount; ++i) _particles[i].timeToLive = 0.0f;
}

void ParticleSystem::update(float dt) {
    // The zero test protects the division below. It also means that _elapsed stands still at a
    // rate of 0, so a finite duration does not run out then.
    if (_isActive && _emissionRate != 0.0f) {
        const float rate = 1.0f / _emissionRate;
        // The counter only runs while there is room, so a full pool causes no burst later.
        if (_particleCount < _totalParticles) {
            _emitCounter += dt;
            // At 100 particles per second the interval is 0.01. A dt of 0.035 gives three births
            // and leaves 0.005 in the counter for the next frame, so the average rate does not
            // depend on the frame rate.
            while (_emitCounter > rate) {
                addParticle();
                _emitCounter -= rate;
                if (_particleCount >= _totalParticles) break;
            }
        }
        _elapsed += dt;
        // Checked after the births, so the frame that passes the end still emits. With a duration
        // of 0.1 and steps of 0.06, the second step reaches 0.12 and stops the system.
        if (_duration != kParticleDurationInfinity && _duration < _elapsed) stopSystem();
    }

    _particleIdx = 0;
    Point currentPosition = Point::ZERO;
    if (_positionType == kPositionTypeFree) {
        currentPosition = convertToWorldSpace(Point::ZERO);
    } else if (_positionType == kPositionTypeRelative) {
        currentPosition = _position;
    }

    // While hidden, particles neither age nor move, but the emission above goes on until the pool
    // is full.
    if (_visible) {
        // The index advances only past a survivor; after a death the count shrinks instead, so
        // either way the loop gets closer to its end.
        while (_particleIdx < _particleCount) {
            Particle* p = &_particles[_particleIdx];
            p->timeToLive -= dt;
            if (p->timeToLive > 0.0f) {
                if (_emitterMode == kEmitterModeRadius) {
                    p->angle += p->angularSpeed * dt;
                    p->radius += p->deltaRadius * dt;
                    // Position follows from angle and radius alone, so no velocity is kept. Both
                    // axes are negated: angle 0 with radius 100 lies at (-100, 0).
                    p->pos.x = -std::cos(p->angle) * p->radius;
                    p->pos.y = -std::sin(p->angle) * p->radius;
                } else {
                    Point radial = Point::ZERO;
                    // The zero vector has no direction to normalise. A particle exactly on the
                    // emission point therefore feels only gravity, and with no position variance
                    // particles are born there.
                    if (p->pos.x != 0.0f || p->pos.y != 0.0f) radial = p->pos.normalize();
                    Point tangential = radial;
                    radial = radial * p->radialAccel;
                    // A quarter turn of the radial direction: (1, 0) becomes (0, 1), so a positive
                    // value turns particles counterclockwise where y points up.
                    tangential = Point(-tangential.y, tangential.x) * p->tangentialAccel;
                    Point acceleration = radial + tangential + _gravity;
                    // Velocity is updated first and the new value moves the particle; swapping the
                    // two lines would change the paths.
                    p->dir = p->dir + acceleration * dt;
                    p->pos = p->pos + p->dir * dt;
                }
                p->color.r += p->deltaColor.r * dt;
                p->color.g += p->deltaColor.g * dt;
                p->color.b += p->deltaColor.b * dt;
                p->color.a += p->deltaColor.a * dt;
                // A shrinking particle can overshoot in its last step; the clamp keeps the quad
                // from turning inside out.
                p->size = std::max(0.0f, p->size + p->deltaSize * dt);
                p->rotation += p->deltaRotation * dt;

                Point newPosition = p->pos;
                // Takes back the emitter's movement since birth. Born with the emitter at x 100,
                // now at 130, a particle with pos.x 5 is placed at 5 - 30 = -25 from the emitter,
                // which is still 105 in an unscaled, unrotated world.
                if (_positionType != kPositionTypeGrouped) newPosition = p->pos - (currentPosition - p->startPos);
                // A batch node does not visit its children, so this node's transform is not
                // applied when drawing and its position has to go into the quad.
                if (_batchNode) newPosition = newPosition + _position;
                updateQuadWithParticle(p, newPosition);
                ++_particleIdx;
            } else {
                // The last live particle takes this slot and is handled at the same index.
                const unsigned int currentIndex = p->atlasIndex;
                // Copying the last record also brings its atlasIndex along, so the moved particle
                // keeps writing its own quad. The dead particle's index was saved above because
                // this overwrites it.
                if (_particleIdx != _particleCount - 1) *p = _particles[_particleCount - 1];
                if (_batchNode) {
                    _batchNode->disableParticle(_atlasIndex + currentIndex);
                    // Hands the freed quad to the slot the next birth will use. With slots 0, 1, 2
                    // holding quads 0, 1, 2, a death in slot 0 leaves quads 2, 1 live and puts
                    // quad 0 in slot 2. Without this line slots 0 and 2 would both claim quad 2.
                    _particles[_particleCount - 1].atlasIndex = currentIndex;
                }
                --_particleCount;
                if (_particleCount == 0 && _autoRemoveOnFinish) {
                    // The scheduler keeps this system alive until its update returns.
                    unscheduleUpdate();
                    if (_parent) _parent->removeChild(this, true);
                    // Leaves at once, past postStep too, because the system has just been taken
                    // out of the scene.
                    return;
                }
            }
        }
    }
    // A batched system writes into the shared atlas and skips this per-system step.
    if (!_batchNode) postStep();
}

// Lets changed settings or positions reach the quads without ageing or moving the particles.
void ParticleSystem::updateWithNoTime() { update(0.0f); }

void ParticleSystem::updateQuadWithParticle(Particle*, const Point&) {}

void ParticleSystem::postStep() {}

// Joining a batch renumbers from slot order, because indexes left from an earlier batch no longer
// matter. Setting the same node again keeps the current numbering, which live quads depend on.
void ParticleSystem::setBatchNode(ParticleBatchNode* batchNode) {
    if (_batchNode == batchNode) return;
    _batchNode = batchNode;
    if (batchNode) numberAtlasIndexes();
}

// With a pool of 200, a request for 50 and then one for 500 end at 200. Lowering the limit kills
// nothing: update emits no more until deaths bring the live count below it.
void ParticleSystem::setTotalParticles(unsigned int totalParticles) {
    // A larger number than the pool holds would let emission write past it.
    _totalParticles = std::min(totalParticles, _allocatedParticles);
}

// ---- the description file ----

bool ParticleSystem::initWithFile(const char* plistFile) {
    if (!plistFile) return false;
    _plistFile = FileUtils::getInstance()->fullPathForFilename(plistFile);
    Dictionary* dictionary = Dictionary::createWithContentsOfFile(_plistFile.c_str());
    if (!dictionary) return false;
    // The folder of the name as given, where the texture is looked up.
    std::string name(plistFile);
    std::string::size_type slash = name.rfind('/');
    // Keeps the slash, so a file name can be appended directly: "fx/fire.plist" gives "fx/", and a
    // bare "fire.plist" gives an empty folder.
    std::string dirname = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    return initWithDictionary(dictionary, dirname.c_str());
}

bool ParticleSystem::initWithDictionary(Dictionary* dictionary) { return initWithDictionary(dictionary, ""); }

bool ParticleSystem::initWithDictionary(Dictionary* dictionary, const char* dirname) {
    if (!dictionary || dictionary->count() == 0) return false;
    auto text = [dictionary](const char* key) { return dictionary->valueForKey(key); };
    auto number = [&text](const char* key) { return text(key)->floatValue(); };

    int maxParticles = text("maxParticles")->intValue();
    // Negative counts become 0 before the cast, which would otherwise turn them into huge unsigned
    // numbers. This has to precede the reads below, since it resets the blend pair and the emitter
    // mode.
    if (!initWithTotalParticles(static_cast<unsigned int>(std::max(maxParticles, 0)))) return false;
    // The pool's init scheduled the update, and the scheduler holds this system: a refused
    // description takes it back before the creator deletes the system.
    auto refuse = [this] {
        unscheduleUpdate();
        return false;
    };

    _angle = number("angle");
    _angleVar = number("angleVariance");
    _duration = number("duration");
    // Raw GL factors, stored without going through setBlendFunc; the setTexture call further down
    // adapts them to the texture.
    _blendFunc.src = static_cast<unsigned int>(text("blendFuncSource")->intValue());
    _blendFunc.dst = static_cast<unsigned int>(text("blendFuncDestination")->intValue());
    _startColor = Color4F(number("startColorRed"), number("startColorGreen"), number("startColorBlue"),
                          number("startColorAlpha"));
    _startColorVar = Color4F(number("startColorVarianceRed"), number("startColorVarianceGreen"),
                             number("startColorVarianceBlue"), number("startColorVarianceAlpha"));
    _endColor = Color4F(number("finishColorRed"), number("finishColorGreen"), number("finishColorBlue"),
                        number("finishColorAlpha"));
    _endColorVar = Color4F(number("finishColorVarianceRed"), number("finishColorVarianceGreen"),
                           number("finishColorVarianceBlue"), number("finishColorVarianceAlpha"));
    _startSize = number("startParticleSize");
    _startSizeVar = number("startParticleSizeVariance");
    _endSize = number("finishParticleSize");
    _endSizeVar = number("finishParticleSizeVariance");
    // The source position places the node; the emission point stays its origin.
    setPosition(Point(number("sourcePositionx"), number("sourcePositiony")));
    _posVar = Point(number("sourcePositionVariancex"), number("sourcePositionVariancey"));
    _startSpin = number("rotationStart");
    _startSpinVar = number("rotationStartVariance");
    _endSpin = number("rotationEnd");
    _endSpinVar = number("rotationEndVariance");

    // Only the chosen mode's fields are read; the other mode's keep what they held. A value that
    // is neither mode refuses the whole description.
    _emitterMode = text("emitterType")->intValue();
    if (_emitterMode == kEmitterModeGravity) {
        _gravity = Point(number("gravityx"), number("gravityy"));
        _speed = number("speed");
        _speedVar = number("speedVariance");
        _radialAccel = number("radialAcceleration");
        _radialAccelVar = number("radialAccelVariance");
        _tangentialAccel = number("tangentialAcceleration");
        _tangentialAccelVar = number("tangentialAccelVariance");
        _rotationIsDir = text("rotationIsDir")->boolValue();
    } else if (_emitterMode == kEmitterModeRadius) {
        // The file's maximum is the start and its minimum the end, so particles normally travel
        // inwards. The end radius is given no variance.
        _startRadius = number("maxRadius");
        _startRadiusVar = number("maxRadiusVariance");
        _endRadius = number("minRadius");
        _endRadiusVar = 0.0f;
        _rotatePerSecond = number("rotatePerSecond");
        _rotatePerSecondVar = number("rotatePerSecondVariance");
    } else {
        return refuse();
    }

    _life = number("particleLifespan");
    _lifeVar = number("particleLifespanVariance");
    // Spreads the pool over one mean life: 200 particles living 4 seconds gives 50 per second.
    _emissionRate = static_cast<float>(_totalParticles) / _life;

    // A batched system draws with its batch node's texture.
    if (_batchNode) return true;
    _opacityModifyRGB = false;

    // The file's own folder replaces any folder written in the file.
    const std::string folder = dirname ? dirname : "";
    std::string texturePath = text("textureFileName")->getCString();
    std::string::size_type slash = texturePath.rfind('/');
    // With the folder "fx/", both "fire.png" and "art/fire.png" become "fx/fire.png", while
    // "fx/fire.png" stays as it is and does not get the folder twice.
    if (slash == std::string::npos) {
        texturePath = folder + texturePath;
    } else if (texturePath.substr(0, slash + 1) != folder) {
        texturePath = folder + texturePath.substr(slash + 1);
    }

    if (!texturePath.empty()) {
        // A missing file is not an error here: the inline image is tried next.
        FileUtils* fileUtils = FileUtils::getInstance();
        bool notify = fileUtils->isPopupNotify();
        fileUtils->setPopupNotify(false);
        Texture2D* texture = TextureCache::getInstance()->addImage(texturePath.c_str());
        // Restored before the result is looked at, so success and failure both leave the caller's
        // setting in place.
        fileUtils->setPopupNotify(notify);
        if (texture) {
            setTexture(texture);
            return true;
        }
    }

    String* imageData = text("textureImageData");
    if (imageData->length() == 0) return true;  // no texture at all

    unsigned char* decoded = nullptr;
    int decodedLength =
        base64_decode(reinterpret_cast<const unsigned char*>(imageData->getCString()), imageData->length(), &decoded);
    // Takes ownership before the check, so the refusals and the normal end all free the buffer;
    // the inflated one is handled in the same way.
    std::unique_ptr<unsigned char[]> decodedBytes(decoded);
    if (decodedLength <= 0 || !decoded) return refuse();

    unsigned char* inflated = nullptr;
    int inflatedLength = ZipUtils::ccInflateMemory(decoded, static_cast<unsigned int>(decodedLength), &inflated);
    std::unique_ptr<unsigned char[]> inflatedBytes(inflated);
    if (inflatedLength <= 0 || !inflated) return refuse();

    Image* image = newAutoreleased<Image>();
    if (!image->initWithImageData(inflated, inflatedLength, Image::Format::OTHER, 0, 0, 8)) return refuse();
    // Cached under the path that addImage was asked for above, so the inline image stands in for
    // the missing file.
    Texture2D* texture = TextureCache::getInstance()->addUIImage(image, texturePath.c_str());
    if (!texture) return refuse();
    setTexture(texture);
    return true;
}

// ---- texture and blending ----

Texture2D* ParticleSystem::getTexture() const { return _texture; }

// Setting null drops the texture and leaves the blend pair alone. A new texture may change the
// pair, so code that wants a particular one has to set it afterwards.
void ParticleSystem::setTexture(Texture2D* texture) {
    if (_texture.get() == texture) return;
    _texture = texture;
    updateBlendFunc();
}

void ParticleSystem::setBlendFunc(const BlendFunc& blendFunc) {
    if (_blendFunc == blendFunc) return;
    _blendFunc = blendFunc;
    updateBlendFunc();
}

// Adapts only the premultiplied pair; any other is taken as a deliberate choice. (GL_ONE,
// GL_ONE_MINUS_SRC_ALPHA) with a straight-alpha texture becomes (GL_SRC_ALPHA,
// GL_ONE_MINUS_SRC_ALPHA), while a premultiplied texture keeps the pair and raises
// _opacityModifyRGB. Without a texture nothing is decided until setTexture calls again.
void ParticleSystem::updateBlendFunc() {
    if (!_texture) return;
    _opacityModifyRGB = false;
    if (_blendFunc == kPremultipliedBlend) {
        if (_texture->hasPremultipliedAlpha()) {
            _opacityModifyRGB = true;
        } else {
            _blendFunc = kStraightAlphaBlend;
        }
    }
}

bool ParticleSystem::isBlendAdditive() const { return _blendFunc == kAdditiveBlend; }

// Writes the pair directly and leaves _opacityModifyRGB as it was. With no texture yet, false
// picks the premultiplied pair, which updateBlendFunc can still correct once a texture arrives.
void ParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        _blendFunc = kAdditiveBlend;
    } else if (!_texture || _texture->hasPremultipliedAlpha()) {
        _blendFunc = kPremultipliedBlend;
    } else {
        _blendFunc = kStraightAlphaBlend;
    }
}

}  // namespace tessera

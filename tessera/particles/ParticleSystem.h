#pragma once
// A node that owns a fixed pool of particles, emits new ones at a steady rate from its emitter
// description, moves and ages the live ones once per frame (its scheduled update) and retires the
// dead ones. Two motion models: gravity mode (velocity under gravity plus radial and tangential
// accelerations) and radius mode (circling the emitter while the radius changes). Live particles
// are always the first particleCount slots: a dead one's slot takes the last live particle.
//
// This class draws nothing; ParticleSystemQuad turns every live particle into a textured quad
// through updateQuadWithParticle and postStep. Every random variance is one fresh draw of the C
// library's rand() in [-1, 1), so std::srand makes a system repeatable. Main thread only.
#include <memory>
#include <string>

#include "tessera/base/Color.h"
#include "tessera/base/Point.h"
#include "tessera/base/Retained.h"
#include "tessera/particles/Particle.h"
#include "tessera/scene/Node.h"
#include "tessera/textures/TextureProtocol.h"

namespace tessera {

class Dictionary;
class ParticleBatchNode;
class Texture2D;

// duration: the emitter never stops by itself.
inline constexpr float kParticleDurationInfinity = -1.0f;
// endSize: every particle keeps its start size.
inline constexpr float kParticleStartSizeEqualToEndSize = -1.0f;
// endRadius: the radius stays the start radius.
inline constexpr float kParticleStartRadiusEqualToEndRadius = -1.0f;

class ParticleSystem : public Node, public TextureProtocol {
public:
    enum EmitterMode { kEmitterModeGravity = 0, kEmitterModeRadius = 1 };
    // Free: emitted particles stay where they are in the world. Relative: they stay where they are
    // in the parent's space (following the parent). Grouped: they move with the node.
    enum PositionType { kPositionTypeFree = 0, kPositionTypeRelative = 1, kPositionTypeGrouped = 2 };

    // The largest pool: quads are addressed by 16-bit indices, four vertices each.
    static constexpr unsigned int kMaxParticles = 65536 / 4;
    // The pool size of a system made by plain init.
    static constexpr unsigned int kDefaultParticles = 150;

    ParticleSystem();
    ~ParticleSystem() override;

    // Creators: autoreleased, null when the init fails.
    static ParticleSystem* create(const char* plistFile);
    static ParticleSystem* createWithTotalParticles(unsigned int numberOfParticles);

    bool init() override;
    // Allocates a zero-filled pool (sizes above kMaxParticles are clamped, with a log line),
    // resets the emitter state and schedules the update at priority 1. The emitter description is
    // left as it is. False when the pool cannot be allocated.
    virtual bool initWithTotalParticles(unsigned int numberOfParticles);
    // Loads a particle description file (a property list): the full path is kept in plistFile and
    // the file's folder is where its texture is looked up. False when the file cannot be read or
    // the description is refused.
    bool initWithFile(const char* plistFile);
    // The description with an empty folder.
    bool initWithDictionary(Dictionary* dictionary);
    // False for a null dictionary, an unknown "emitterType", a pool that cannot be allocated, or
    // inline texture data that does not decode (bad base64, no inflation within the cap, no image).
    bool initWithDictionary(Dictionary* dictionary, const char* dirname);

    // ---- emission ----
    // False when the pool is full; else the next slot is filled from the description.
    bool addParticle();
    void initParticle(Particle* particle);
    bool isFull() const { return _particleCount == _totalParticles; }
    // No new particles; the live ones fly on until they die.
    void stopSystem();
    // Emits again from the start; every current particle dies at the next update.
    void resetSystem();
    void update(float dt) override;
    virtual void updateWithNoTime();
    // Hooks of the drawing subclass; nothing here.
    virtual void updateQuadWithParticle(Particle* particle, const Point& newPosition);
    virtual void postStep();

    virtual bool isActive() const { return _isActive; }
    unsigned int getParticleCount() const { return _particleCount; }
    unsigned int getParticleIdx() const { return _particleIdx; }
    unsigned int getAllocatedParticles() const { return _allocatedParticles; }
    float getElapsed() const { return _elapsed; }
    float getEmitCounter() const { return _emitCounter; }
    // The pool (allocatedParticles records; the live ones first).
    Particle* getParticles() { return _particles.get(); }
    const Particle* getParticles() const { return _particles.get(); }
    const std::string& getPlistFile() const { return _plistFile; }
    unsigned int getAtlasIndex() const { return _atlasIndex; }
    void setAtlasIndex(unsigned int index) { _atlasIndex = index; }
    virtual ParticleBatchNode* getBatchNode() const { return _batchNode; }
    // Not retained. Entering a batch node numbers the records' atlas indexes 0..totalParticles-1.
    virtual void setBatchNode(ParticleBatchNode* batchNode);

    // ---- the emitter description ----
    virtual bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool value) { _autoRemoveOnFinish = value; }

    // gravity mode
    virtual const Point& getGravity() const { return _gravity; }
    virtual void setGravity(const Point& gravity) { _gravity = gravity; }
    virtual float getSpeed() const { return _speed; }
    virtual void setSpeed(float speed) { _speed = speed; }
    virtual float getSpeedVar() const { return _speedVar; }
    virtual void setSpeedVar(float speedVar) { _speedVar = speedVar; }
    virtual float getTangentialAccel() const { return _tangentialAccel; }
    virtual void setTangentialAccel(float value) { _tangentialAccel = value; }
    virtual float getTangentialAccelVar() const { return _tangentialAccelVar; }
    virtual void setTangentialAccelVar(float value) { _tangentialAccelVar = value; }
    virtual float getRadialAccel() const { return _radialAccel; }
    virtual void setRadialAccel(float value) { _radialAccel = value; }
    virtual float getRadialAccelVar() const { return _radialAccelVar; }
    virtual void setRadialAccelVar(float value) { _radialAccelVar = value; }
    virtual bool getRotationIsDir() const { return _rotationIsDir; }
    virtual void setRotationIsDir(bool value) { _rotationIsDir = value; }

    // radius mode
    virtual float getStartRadius() const { return _startRadius; }
    virtual void setStartRadius(float value) { _startRadius = value; }
    virtual float getStartRadiusVar() const { return _startRadiusVar; }
    virtual void setStartRadiusVar(float value) { _startRadiusVar = value; }
    virtual float getEndRadius() const { return _endRadius; }
    virtual void setEndRadius(float value) { _endRadius = value; }
    virtual float getEndRadiusVar() const { return _endRadiusVar; }
    virtual void setEndRadiusVar(float value) { _endRadiusVar = value; }
    virtual float getRotatePerSecond() const { return _rotatePerSecond; }
    virtual void setRotatePerSecond(float degrees) { _rotatePerSecond = degrees; }
    virtual float getRotatePerSecondVar() const { return _rotatePerSecondVar; }
    virtual void setRotatePerSecondVar(float degrees) { _rotatePerSecondVar = degrees; }

    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    const Point& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Point& position) { _sourcePosition = position; }
    const Point& getPosVar() const { return _posVar; }
    void setPosVar(const Point& posVar) { _posVar = posVar; }
    float getLife() const { return _life; }
    void setLife(float life) { _life = life; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float lifeVar) { _lifeVar = lifeVar; }
    float getAngle() const { return _angle; }
    void setAngle(float angle) { _angle = angle; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float angleVar) { _angleVar = angleVar; }
    int getEmitterMode() const { return _emitterMode; }
    void setEmitterMode(int mode) { _emitterMode = mode; }
    float getStartSize() const { return _startSize; }
    void setStartSize(float size) { _startSize = size; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float sizeVar) { _startSizeVar = sizeVar; }
    float getEndSize() const { return _endSize; }
    void setEndSize(float size) { _endSize = size; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float sizeVar) { _endSizeVar = sizeVar; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& color) { _startColorVar = color; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& color) { _endColorVar = color; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float spin) { _startSpin = spin; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float spinVar) { _startSpinVar = spinVar; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float spin) { _endSpin = spin; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float spinVar) { _endSpinVar = spinVar; }
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float rate) { _emissionRate = rate; }
    virtual unsigned int getTotalParticles() const { return _totalParticles; }
    // Stores the number only (clamped to the allocated pool); ParticleSystemQuad grows the pool.
    virtual void setTotalParticles(unsigned int totalParticles);
    bool isOpacityModifyRGB() const { return _opacityModifyRGB; }
    void setOpacityModifyRGB(bool value) { _opacityModifyRGB = value; }
    int getPositionType() const { return _positionType; }
    void setPositionType(int type) { _positionType = type; }

    // ---- texture and blending ----
    Texture2D* getTexture() const override;
    // A new texture adapts the blend pair to it (updateBlendFunc); the same one does nothing.
    void setTexture(Texture2D* texture) override;
    // A different pair is stored and adapted to the texture (updateBlendFunc).
    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    // With a texture: the premultiplied pair (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) turns on
    // opacityModifyRGB for a premultiplied texture and becomes (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)
    // for any other.
    virtual void updateBlendFunc();
    // Whether the pair is (GL_SRC_ALPHA, GL_ONE).
    virtual bool isBlendAdditive() const;
    // True: the additive pair. False: the premultiplied pair without a texture or with a
    // premultiplied one, else the non-premultiplied pair.
    virtual void setBlendAdditive(bool additive);

protected:
    // A new zero-filled pool of `count` records, or null when memory runs out.
    static std::unique_ptr<Particle[]> allocatePool(unsigned int count);
    // Clamps a requested pool size to kMaxParticles, with a log line.
    static unsigned int clampPoolSize(unsigned int requested);
    // Gives record i the atlas index i, for i < totalParticles.
    void numberAtlasIndexes();

    bool _autoRemoveOnFinish = false;
    std::string _plistFile;
    float _elapsed = 0.0f;

    Point _gravity;
    float _speed = 0.0f;
    float _speedVar = 0.0f;
    float _tangentialAccel = 0.0f;
    float _tangentialAccelVar = 0.0f;
    float _radialAccel = 0.0f;
    float _radialAccelVar = 0.0f;
    bool _rotationIsDir = false;

    float _startRadius = 0.0f;
    float _startRadiusVar = 0.0f;
    float _endRadius = 0.0f;
    float _endRadiusVar = 0.0f;
    float _rotatePerSecond = 0.0f;
    float _rotatePerSecondVar = 0.0f;

    std::unique_ptr<Particle[]> _particles;
    float _emitCounter = 0.0f;
    unsigned int _particleIdx = 0;
    ParticleBatchNode* _batchNode = nullptr;
    unsigned int _atlasIndex = 0;
    unsigned int _allocatedParticles = 0;
    bool _isActive = true;
    unsigned int _particleCount = 0;
    float _duration = 0.0f;
    Point _sourcePosition;
    Point _posVar;
    float _life = 0.0f;
    float _lifeVar = 0.0f;
    float _angle = 0.0f;
    float _angleVar = 0.0f;
    int _emitterMode = kEmitterModeGravity;
    float _startSize = 0.0f;
    float _startSizeVar = 0.0f;
    float _endSize = 0.0f;
    float _endSizeVar = 0.0f;
    Color4F _startColor;
    Color4F _startColorVar;
    Color4F _endColor;
    Color4F _endColorVar;
    float _startSpin = 0.0f;
    float _startSpinVar = 0.0f;
    float _endSpin = 0.0f;
    float _endSpinVar = 0.0f;
    float _emissionRate = 0.0f;
    unsigned int _totalParticles = 0;
    Retained<Texture2D> _texture;
    BlendFunc _blendFunc{1, 771};  // GL_ONE, GL_ONE_MINUS_SRC_ALPHA
    bool _opacityModifyRGB = false;
    int _positionType = kPositionTypeFree;
};

}  // namespace tessera

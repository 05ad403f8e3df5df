/*
 * Builds a ParticleSystemQuad and routes its property records to the particle system's setters by
 * exact name. Each apply hook casts the node to ParticleSystem, compares the name and calls the
 * matching setter. Unmatched point, float and integer properties go on to the base loader, whereas
 * the other value types end in unexpectedProperty. The class adds no state of its own here, so
 * nothing carries over from one particle node to the next through these hooks.
 */
#include "extensions/CCBReader/ParticleSystemQuadLoader.h"

#include <string>

#include "tessera/base/Create.h"
#include "tessera/particles/ParticleSystemQuad.h"

namespace tessera::extension {

using tessera::Node;
using tessera::ParticleSystem;

namespace {

// Compares contents, not pointers, and needs the whole name to match: "startSize" does not match
// "startSpin". The name must not be null, because a std::string is built from it.
bool named(const char* name, const char* expected) { return std::string(name) == expected; }

// One row of the table that replaces a chain of comparisons in applyFloatVar. The two member
// pointers share a type, so swapping them in a row would compile and silently exchange value and
// variance.
struct VarSetter {
    const char* name;
    void (ParticleSystem::*value)(float);
    void (ParticleSystem::*variance)(float);
};

// Each FloatVar name sets a value and its variance.
const VarSetter kVarSetters[] = {
    {"life", &ParticleSystem::setLife, &ParticleSystem::setLifeVar},
    {"startSize", &ParticleSystem::setStartSize, &ParticleSystem::setStartSizeVar},
    {"endSize", &ParticleSystem::setEndSize, &ParticleSystem::setEndSizeVar},
    {"startSpin", &ParticleSystem::setStartSpin, &ParticleSystem::setStartSpinVar},
    {"endSpin", &ParticleSystem::setEndSpin, &ParticleSystem::setEndSpinVar},
    {"angle", &ParticleSystem::setAngle, &ParticleSystem::setAngleVar},
    {"speed", &ParticleSystem::setSpeed, &ParticleSystem::setSpeedVar},
    {"tangentialAccel", &ParticleSystem::setTangentialAccel, &ParticleSystem::setTangentialAccelVar},
    {"radialAccel", &ParticleSystem::setRadialAccel, &ParticleSystem::setRadialAccelVar},
    {"startRadius", &ParticleSystem::setStartRadius, &ParticleSystem::setStartRadiusVar},
    {"endRadius", &ParticleSystem::setEndRadius, &ParticleSystem::setEndRadiusVar},
    {"rotatePerSecond", &ParticleSystem::setRotatePerSecond, &ParticleSystem::setRotatePerSecondVar},
};

}  // namespace

ParticleSystemQuadLoader* ParticleSystemQuadLoader::loader() {
    // The caller gets no reference of its own and has to retain the loader to keep it. The library
    // does so by wrapping it in Retained when it is registered.
    return tessera::newAutoreleased<ParticleSystemQuadLoader>();
}

Node* ParticleSystemQuadLoader::createNode(Node*, CCBReader*) { return tessera::ParticleSystemQuad::create(); }

void ParticleSystemQuadLoader::applyIntegerLabeled(Node* node, Node*, const char* name, int value, CCBReader*) {
    // A node that is not a ParticleSystem gives null here, and its property is then reported as
    // unexpected instead of being applied.
    auto* system = dynamic_cast<ParticleSystem*>(node);
    if (system && named(name, "emitterMode"))
        system->setEmitterMode(value);
    else
        unexpectedProperty(name);
}

void ParticleSystemQuadLoader::applyPoint(Node* node, Node* parent, const char* name, tessera::Point value,
                                          CCBReader* reader) {
    auto* system = dynamic_cast<ParticleSystem*>(node);
    // The cast result is tested before each name, so a null system is never dereferenced and the
    // property falls through to the base loader.
    if (system && named(name, "posVar"))
        system->setPosVar(value);
    else if (system && named(name, "gravity"))
        system->setGravity(value);
    else
        NodeLoader::applyPoint(node, parent, name, value, reader);
}

void ParticleSystemQuadLoader::applyFloat(Node* node, Node* parent, const char* name, float value, CCBReader* reader) {
    auto* system = dynamic_cast<ParticleSystem*>(node);
    if (system && named(name, "emissionRate"))
        system->setEmissionRate(value);
    else if (system && named(name, "duration"))
        system->setDuration(value);
    else
        NodeLoader::applyFloat(node, parent, name, value, reader);
}

void ParticleSystemQuadLoader::applyInteger(Node* node, Node* parent, const char* name, int value, CCBReader* reader) {
    auto* system = dynamic_cast<ParticleSystem*>(node);
    if (system && named(name, "totalParticles"))
        system->setTotalParticles(static_cast<unsigned int>(value));
    else
        NodeLoader::applyInteger(node, parent, name, value, reader);
}

void ParticleSystemQuadLoader::applyFloatVar(Node* node, Node*, const char* name, FloatPair value, CCBReader*) {
    if (auto* system = dynamic_cast<ParticleSystem*>(node)) {
        // Scans the rows in order. With the name "life" and the pair 2 and 0.5, the first row
        // matches and the calls are setLife(2) and setLifeVar(0.5). A new property of this kind
        // needs only a new row.
        for (const VarSetter& setter : kVarSetters) {
            if (named(name, setter.name)) {
                (system->*setter.value)(value.first);
                (system->*setter.variance)(value.second);
                // Leaving at once matters, since running out of the loop would report a property
                // that has just been applied.
                return;
            }
        }
    }
    unexpectedProperty(name);
}

void ParticleSystemQuadLoader::applyColor4FVar(Node* node, Node*, const char* name, Color4FPair value, CCBReader*) {
    auto* system = dynamic_cast<ParticleSystem*>(node);
    // The two colours are matched by hand because kVarSetters holds only setters that take a
    // float.
    if (system && named(name, "startColor")) {
        system->setStartColor(value.first);
        system->setStartColorVar(value.second);
    } else if (system && named(name, "endColor")) {
        system->setEndColor(value.first);
        system->setEndColorVar(value.second);
    } else {
        unexpectedProperty(name);
    }
}

void ParticleSystemQuadLoader::applyBlendFunc(Node* node, Node*, const char* name, tessera::BlendFunc value, CCBReader*) {
    auto* system = dynamic_cast<ParticleSystem*>(node);
    if (system && named(name, "blendFunc"))
        system->setBlendFunc(value);
    else
        unexpectedProperty(name);
}

// Matches only "texture"; any other texture property is reported, not offered to the base loader.
void ParticleSystemQuadLoader::applyTexture(Node* node, Node*, const char* name, tessera::Texture2D* value, CCBReader*) {
    auto* system = dynamic_cast<ParticleSystem*>(node);
    if (system && named(name, "texture"))
        system->setTexture(value);
    else
        unexpectedProperty(name);
}

}  // namespace tessera::extension

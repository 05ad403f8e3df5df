#pragma once
// One slot of a particle system's pool: where the particle is, how it changes per second and how
// long it has left. Plain data, copied as a whole when a dead particle's slot is reused.
#include <type_traits>

#include "tessera/base/Color.h"
#include "tessera/base/Point.h"

namespace tessera {

struct Particle {
    Point pos;       // in emitter space
    Point startPos;  // the emitter's position (world or parent space) at birth
    Color4F color;
    Color4F deltaColor;  // per second
    float size;
    float deltaSize;
    float rotation;           // degrees
    float deltaRotation;      // degrees per second
    float timeToLive;         // seconds; dead when no longer above 0
    unsigned int atlasIndex;  // quad in the batch node's atlas, relative to the system's first quad

    // gravity mode
    Point dir;  // velocity, points per second
    float radialAccel;
    float tangentialAccel;

    // radius mode
    float angle;         // radians
    float angularSpeed;  // radians per second
    float radius;
    float deltaRadius;  // per second
};

static_assert(std::is_trivially_copyable_v<Particle>, "a particle moves to another slot as bytes");

}  // namespace tessera

/*
 * Sends position, rotation and transform calls to the base sprite when no body is set, and
 * otherwise to the chipmunk body, converting angles on the way. With a body the setters leave the
 * sprite's own fields untouched, and the getters and the transform read the body again at each
 * call. The ignore flag gives rotation alone back to the sprite's fields; position stays with the
 * body.
 */
#include "extensions/physics_nodes/PhysicsSprite.h"

#include <cmath>

#include "extensions/physics_nodes/ChipmunkCompat.h"
#include "tessera/base/Create.h"

namespace tessera::extension {

namespace {
// Degrees (clockwise, the node's) from radians (counter-clockwise, chipmunk's) and back, with the
// single-precision factors the sprites have always used.
constexpr double kDegreesPerRadian = -57.295780181884766;
constexpr float kRadiansPerDegree = -0.017453292f;

// Naming the signature picks one overload of initWithFile, whose bare address would be ambiguous
// as an argument to makeAutoreleased.
template <class Signature>
constexpr auto pick(Signature Sprite::*member) {
    return member;
}
}  // namespace

PhysicsSprite::PhysicsSprite() = default;
PhysicsSprite::~PhysicsSprite() = default;

PhysicsSprite* PhysicsSprite::create(const char* fileName) {
    return makeAutoreleased<PhysicsSprite>(pick<bool(const char*)>(&Sprite::initWithFile), fileName);
}

PhysicsSprite* PhysicsSprite::create(const char* fileName, const Rect& rect) {
    return makeAutoreleased<PhysicsSprite>(pick<bool(const char*, const Rect&)>(&Sprite::initWithFile), fileName,
                                           rect);
}

PhysicsSprite* PhysicsSprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeAutoreleased<PhysicsSprite>(&Sprite::initWithSpriteFrame, frame);
}

PhysicsSprite* PhysicsSprite::createWithSpriteFrameName(const char* name) {
    return makeAutoreleased<PhysicsSprite>(&Sprite::initWithSpriteFrameName, name);
}

void PhysicsSprite::setPosition(const Point& position) {
    if (_body == nullptr) {
        Sprite::setPosition(position);
        return;
    }
    // The sprite's stored position keeps its old value here and shows again if the body is later
    // set to null.
    cp6::bodySetPos(_body, cpv(position.x, position.y));
}

const Point& PhysicsSprite::getPosition() const {
    if (_body == nullptr) {
        return Sprite::getPosition();
    }
    const cpVect p = cp6::bodyGetPos(_body);
    _bodyPosition = Point(static_cast<float>(p.x), static_cast<float>(p.y));
    return _bodyPosition;
}

void PhysicsSprite::getPosition(float* x, float* y) const {
    if (x == nullptr || y == nullptr) {
        return;
    }
    const Point& p = getPosition();
    *x = p.x;
    *y = p.y;
}

float PhysicsSprite::getPositionX() const { return getPosition().x; }
float PhysicsSprite::getPositionY() const { return getPosition().y; }

void PhysicsSprite::setRotation(float rotation) {
    if (_body == nullptr || _ignoreBodyRotation) {
        Sprite::setRotation(rotation);
        return;
    }
    // A clockwise 90 becomes about -1.5708 radians.
    cp6::bodySetAngle(_body, static_cast<double>(rotation * kRadiansPerDegree));
}

float PhysicsSprite::getRotation() const {
    if (_body == nullptr || _ignoreBodyRotation) {
        return getRotationX();
    }
    return static_cast<float>(cp6::bodyGetAngle(_body) * kDegreesPerRadian);
}

const AffineTransform& PhysicsSprite::getNodeToParentTransform() {
    if (_body == nullptr) {
        return Sprite::getNodeToParentTransform();
    }
    double c = 0;
    double s = 0;
    if (_ignoreBodyRotation) {
        // The factor's sign already turns the angle counter-clockwise, so c and s mean the same as
        // the body's unit rotation vector below.
        const float radians = _rotationX * kRadiansPerDegree;
        c = std::cos(radians);
        s = std::sin(radians);
    } else {
        const cpVect rot = cp6::bodyGetRot(_body);
        c = rot.x;
        s = rot.y;
    }
    const cpVect p = cp6::bodyGetPos(_body);
    const double ax = _anchorPointInPoints.x;
    const double ay = _anchorPointInPoints.y;
    const double sx = _scaleX;
    const double sy = _scaleY;
    // Places the node's origin so that the scaled and rotated anchor lands on the body. With the
    // body at (100, 50), anchor (20, 10), scale 1 and a quarter turn (c 0, s 1), the origin goes
    // to (110, 30).
    float x = static_cast<float>(p.x + c * -ax * sx - s * -ay * sy);
    float y = static_cast<float>(p.y + s * -ax * sx + c * -ay * sy);
    // Adds the anchor back unscaled and unturned; at scale 1 and angle 0 this puts the node's
    // origin itself on the body.
    if (_ignoreAnchorPointForPosition) {
        x += _anchorPointInPoints.x;
        y += _anchorPointInPoints.y;
    }
    _transform = AffineTransform{static_cast<float>(c * sx), static_cast<float>(s * sx), static_cast<float>(-s * sy),
                                 static_cast<float>(c * sy), x, y};
    return _transform;
}

bool PhysicsSprite::isDirty() const { return true; }

}  // namespace tessera::extension

#pragma once
// A sprite driven by a chipmunk body: its position and rotation are the body's (reading them reads
// the body, writing them moves or turns it) and its transform is rebuilt from the body whenever it
// is asked for, so what a simulation step moved shows in the next frame. The body is not owned.
// Without a body the sprite is an ordinary sprite (its own position, rotation and transform).
#include <chipmunk/chipmunk.h>

#include "tessera/sprites/Sprite.h"

namespace tessera::extension {

class PhysicsSprite : public tessera::Sprite {
public:
    PhysicsSprite();
    ~PhysicsSprite() override;

    // Null when the sprite's initialiser fails.
    static PhysicsSprite* create(const char* fileName);
    static PhysicsSprite* create(const char* fileName, const Rect& rect);
    static PhysicsSprite* createWithSpriteFrame(SpriteFrame* frame);
    static PhysicsSprite* createWithSpriteFrameName(const char* name);

    bool isIgnoreBodyRotation() const { return _ignoreBodyRotation; }
    // While set, the sprite keeps and shows its own rotation; the body's angle is left alone.
    void setIgnoreBodyRotation(bool ignore) { _ignoreBodyRotation = ignore; }
    cpBody* getCPBody() const { return _body; }
    // Neither the body nor the sprite is moved to match the other.
    void setCPBody(cpBody* body) { _body = body; }

    void setPosition(const Point& position) override;
    using Node::setPosition;
    // The body's position, kept in this sprite's own point until the next call.
    const Point& getPosition() const override;
    // Both coordinates, only when both pointers are given.
    void getPosition(float* x, float* y) const override;
    float getPositionX() const override;
    float getPositionY() const override;
    void setRotation(float rotation) override;
    float getRotation() const override;
    const AffineTransform& getNodeToParentTransform() override;
    // Always: inside a batch node the quad follows the body at every update.
    bool isDirty() const override;

private:
    bool _ignoreBodyRotation = false;
    cpBody* _body = nullptr;
    mutable Point _bodyPosition;
};

}  // namespace tessera::extension

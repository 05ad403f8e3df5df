// The clipping node on the launch surface, which has no stencil buffer: its own executable, since
// the stencil's bits are read once per process by the first clipping node.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "tessera/misc/ClippingNode.h"
#include "tessera/sprites/Sprite.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

using namespace tessera;
using namespace sprite_test;

namespace {

class ClippingLaunchSurfaceTest : public SpriteFixture {
protected:
    int frameWidth() const override { return 64; }
    int frameHeight() const override { return 64; }
};

Sprite* box(float x, float y, float w, float h, Rgba color) {
    Sprite* sprite = Sprite::createWithTexture(solidTexture(static_cast<int>(w), static_cast<int>(h), color));
    sprite->setAnchorPoint(Point(0, 0));
    sprite->setPosition(Point(x, y));
    return sprite;
}

TEST_F(ClippingLaunchSurfaceTest, ChildrenDrawUnclipped) {
    ClippingNode* clip = ClippingNode::create(box(16, 16, 32, 32, {255, 255, 255, 255}));
    clip->addChild(box(0, 0, 64, 64, {255, 0, 0, 255}));
    EXPECT_EQ(ClippingNode::getStencilBits(), 0);
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "normal");
        clip->setInverted(inverted);
        beginScreen(64, 64);
        clip->visit();
        EXPECT_TRUE(glPixelNear(32, 32, {255, 0, 0, 255}));
        EXPECT_TRUE(glPixelNear(4, 4, {255, 0, 0, 255}));
    }
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
}

}  // namespace

// The clipping node on a surface with an 8-bit stencil: inside-only and inverted clipping, the
// missing stencil, the alpha threshold, nesting past the stencil's bits, and the stencil state it
// gives back.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>

#include "tessera/misc/ClippingNode.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/sprites/Sprite.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

using namespace tessera;
using namespace sprite_test;

namespace {

// The colours the pixel checks expect: red where the clipped child was drawn, black where the
// cleared frame shows through.
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

class ClippingNodeTest : public SpriteFixture {
protected:
    // The boxes and pixel checks below are laid out for a 64 x 64 frame, and the format asks for
    // the stencil buffer that clipping needs.
    int frameWidth() const override { return 64; }
    int frameHeight() const override { return 64; }
    vorta::test::HeadlessGL::Format frameFormat() const override { return vorta::test::HeadlessGL::Format::Stencil; }

    // A sprite of one colour covering (x, y, w, h).
    static Sprite* box(float x, float y, float w, float h, Rgba color = {255, 255, 255, 255}) {
        Sprite* sprite = Sprite::createWithTexture(solidTexture(static_cast<int>(w), static_cast<int>(h), color));
        sprite->setAnchorPoint(Point(0, 0));
        sprite->setPosition(Point(x, y));
        return sprite;
    }
    // A clipping node whose child paints the whole frame red.
    static ClippingNode* redClip(Node* stencil) {
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->addChild(box(0, 0, 64, 64, kRed));
        return clip;
    }
    // The frame is begun anew for each draw, so a second draw of the same node is not judged on
    // the first one's pixels.
    void draw(Node* node) {
        beginScreen(64, 64);
        node->visit();
    }
};

TEST_F(ClippingNodeTest, ChildrenInsideTheStencilOnlyOrOutsideItWhenInverted) {
    // The stencil covers 16 to 48 on both axes, so (17, 46) lies just inside a corner, (8, 32) and
    // (56, 56) outside.
    ClippingNode* clip = redClip(box(16, 16, 32, 32));
    EXPECT_EQ(ClippingNode::getStencilBits(), 8);
    EXPECT_EQ(clip->getAlphaThreshold(), 1.0f);
    EXPECT_FALSE(clip->isInverted());
    draw(clip);
    EXPECT_TRUE(glPixelNear(32, 32, kRed));
    EXPECT_TRUE(glPixelNear(17, 46, kRed));
    EXPECT_TRUE(glPixelNear(8, 32, kBlack));
    EXPECT_TRUE(glPixelNear(56, 56, kBlack));

    clip->setInverted(true);
    draw(clip);
    EXPECT_TRUE(glPixelNear(32, 32, kBlack));
    EXPECT_TRUE(glPixelNear(8, 32, kRed));
    EXPECT_TRUE(glPixelNear(56, 56, kRed));
}

TEST_F(ClippingNodeTest, WithoutAVisibleStencilNothingOrEverything) {
    // No stencil and a hidden one must behave alike: no pixel is inside, so nothing is drawn, and
    // when inverted the whole frame counts as outside.
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "an invisible stencil" : "no stencil");
        Sprite* stencil = box(16, 16, 32, 32);
        stencil->setVisible(false);
        ClippingNode* clip = redClip(hidden ? stencil : nullptr);
        draw(clip);
        EXPECT_TRUE(glPixelNear(32, 32, kBlack));
        EXPECT_TRUE(glPixelNear(8, 8, kBlack));
        clip->setInverted(true);
        draw(clip);
        EXPECT_TRUE(glPixelNear(32, 32, kRed));
        EXPECT_TRUE(glPixelNear(8, 8, kRed));
    }
}

TEST_F(ClippingNodeTest, AlphaThresholdLetsOnlyDenserTexelsThrough) {
    // Left half alpha 64, right half 200.
    Texture2D* texture = makeTexture(64, 64, [](int x, int) {
        return Rgba{255, 255, 255, static_cast<uint8_t>(x < 32 ? 64 : 200)};
    });
    Sprite* stencil = Sprite::createWithTexture(texture);
    stencil->setAnchorPoint(Point(0, 0));
    ClippingNode* clip = redClip(stencil);
    // Half lies between the two alphas: 64 / 255 is about 0.25 and is dropped, 200 / 255 is about
    // 0.78 and is kept.
    clip->setAlphaThreshold(0.5f);
    draw(clip);
    EXPECT_TRUE(glPixelNear(16, 32, kBlack));
    EXPECT_TRUE(glPixelNear(48, 32, kRed));
    // Visiting has put the alpha test program on the stencil sprite, and it stays there
    // afterwards.
    EXPECT_EQ(stencil->getShaderProgram(),
              ShaderCache::getInstance()->programForKey(kShader_PositionTextureColorAlphaTest));

    // Without the threshold the stencil's whole rectangle counts.
    auto* plain = Sprite::createWithTexture(texture);
    plain->setAnchorPoint(Point(0, 0));
    // redClip leaves the threshold at its default of 1, so the texel of alpha 64 that was dropped
    // above now counts. A new sprite is used because the first one carries the alpha test program.
    draw(redClip(plain));
    EXPECT_TRUE(glPixelNear(16, 32, kRed));
}

TEST_F(ClippingNodeTest, EightNestedClipsIntersectAndANinthDrawsUnclippedWithOneDiagnostic) {
    // The outermost keeps the bottom half, the next seven the left 48 columns; the ninth would
    // keep only the left 16 columns, but no bit is left for it.
    ClippingNode* outer = ClippingNode::create(box(0, 0, 64, 32));
    Node* parent = outer;
    // Each clip is the child of the one before, so with the outer one these seven take all 8
    // stencil bits, one per level.
    for (int i = 0; i < 7; ++i) {
        ClippingNode* inner = ClippingNode::create(box(0, 0, 48, 64));
        parent->addChild(inner);
        parent = inner;
    }
    ClippingNode* ninth = redClip(box(0, 0, 16, 64));
    parent->addChild(ninth);

    vorta::test::ScopedLogCapture logged;
    draw(outer);
    // The second draw overflows again, to show that the message is not repeated.
    draw(outer);
    const std::string out = logged.text();
    const std::string diagnostic =
        "Nesting more than 8 stencils is not supported. Everything will be drawn without stencil for this node and "
        "its childs.";
    const size_t first = out.find(diagnostic);
    EXPECT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find(diagnostic, first + 1), std::string::npos) << "logged more than once";

    // Inside the stencils of all nine: x = 8 is below 16 and 48, and y = 16 is below 32.
    EXPECT_TRUE(glPixelNear(8, 16, kRed));
    EXPECT_TRUE(glPixelNear(30, 16, kRed));    // outside the ninth's stencil
    EXPECT_TRUE(glPixelNear(30, 48, kBlack));  // the outermost clip holds
    EXPECT_TRUE(glPixelNear(56, 16, kBlack));  // and the inner ones
}

TEST_F(ClippingNodeTest, StencilStateIsGivenBackExactly) {
    struct Saved {
        GLboolean enabled;
        GLint values[7];
        bool operator==(const Saved& o) const {
            if (enabled != o.enabled) return false;
            for (int i = 0; i < 7; ++i)
                if (values[i] != o.values[i]) return false;
            return true;
        }
    };
    auto read = [] {
        Saved s{glIsEnabled(GL_STENCIL_TEST), {}};
        // values[i] belongs to names[i], and both snapshots share this order. Another entry means
        // raising the 7 here, in Saved and in both loops.
        const GLenum names[7] = {GL_STENCIL_WRITEMASK,      GL_STENCIL_FUNC, GL_STENCIL_REF,
                                 GL_STENCIL_VALUE_MASK,     GL_STENCIL_FAIL, GL_STENCIL_PASS_DEPTH_FAIL,
                                 GL_STENCIL_PASS_DEPTH_PASS};
        for (int i = 0; i < 7; ++i) glGetIntegerv(names[i], &s.values[i]);
        return s;
    };
    ClippingNode* clip = redClip(box(16, 16, 32, 32));
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "stencil test on" : "stencil test off");
        beginScreen(64, 64);
        if (enabled)
            glEnable(GL_STENCIL_TEST);
        else
            glDisable(GL_STENCIL_TEST);
        // None of these stencil settings is GL's initial value, so a node that merely reset the
        // state to its defaults would fail the comparison.
        glStencilFunc(GL_LEQUAL, 3, 0x0F);
        glStencilOp(GL_INCR, GL_DECR, GL_INVERT);
        glStencilMask(0xF0);
        glDepthMask(GL_TRUE);
        const Saved before = read();
        // Visited directly, because draw would begin the frame again after the state was set.
        clip->visit();
        EXPECT_TRUE(read() == before);
        GLboolean depthMask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        EXPECT_EQ(depthMask, GL_TRUE);
        // The stencil state is put back by hand: glClear obeys the stencil write mask, so 0xF0
        // left in place would keep the low four bits from being cleared.
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        glStencilFunc(GL_ALWAYS, 0, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
}

TEST_F(ClippingNodeTest, TheStencilFollowsTheLifeCycle) {
    Sprite* stencil = box(0, 0, 8, 8);
    ClippingNode* clip = ClippingNode::create(stencil);
    // The life cycle is called by hand, with no scene. The clip has to pass both calls on itself,
    // since the stencil is not among its children.
    clip->onEnter();
    EXPECT_TRUE(stencil->isRunning());
    clip->onExit();
    EXPECT_FALSE(stencil->isRunning());
    Sprite* other = box(0, 0, 8, 8);
    clip->setStencil(other);
    EXPECT_EQ(clip->getStencil(), other);
    EXPECT_EQ(clip->getChildrenCount(), 0u);  // the stencil is never a child
}

}  // namespace

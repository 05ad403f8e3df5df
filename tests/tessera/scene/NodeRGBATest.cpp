// Colour and opacity cascading through NodeRGBA.
#include <gtest/gtest.h>

#include "tessera/scene/NodeRGBA.h"
#include "tests/support/engine/ScopedAutoreleasePool.h"

using namespace tessera;

namespace {

// Checks how a node's displayed opacity and colour follow from its own values and its parent's.
// The own value is what the setter stored; the displayed one is scaled by the parent's displayed
// value over 255 and truncated. Setters push the result down the tree while cascading is on,
// whereas adding a child pushes nothing, so the order of calls matters.
class NodeRGBATest : public ::testing::Test {
protected:
    vorta::test::ScopedAutoreleasePool pool;

    NodeRGBA* rgba(bool cascade) {
        NodeRGBA* node = NodeRGBA::create();
        node->setCascadeOpacityEnabled(cascade);
        node->setCascadeColorEnabled(cascade);
        return node;
    }
};

TEST_F(NodeRGBATest, OpacityCascadeTable) {
    struct Case {
        const char* name;
        // The flag works both ways: on the parent it decides whether its value is handed down, on
        // the child whether that value is taken. Both must be set for scaling.
        bool parentCascades, childCascades;
        uint8_t parentOpacity, childOpacity;
        uint8_t childDisplayed;
    };
    const Case cases[] = {
        {"both cascade: 200 x 128 / 255 truncated", true, true, 128, 200, 100},
        {"parent does not cascade: the child uses 255", false, true, 128, 200, 200},
        {"child does not cascade: its own value", true, false, 128, 200, 200},
        {"parent at 0", true, true, 0, 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodeRGBA* parent = rgba(c.parentCascades);
        NodeRGBA* child = rgba(c.childCascades);
        parent->addChild(child);
        parent->setOpacity(c.parentOpacity);
        // The parent's value is already set, so the child's setter has to fetch it: 200 x 128 /
        // 255 = 100.39, shown as 100.
        child->setOpacity(c.childOpacity);
        EXPECT_EQ(child->getDisplayedOpacity(), c.childDisplayed);
        EXPECT_EQ(child->getOpacity(), c.childOpacity);
        EXPECT_EQ(parent->getDisplayedOpacity(), c.parentOpacity);
    }
}

TEST_F(NodeRGBATest, ParentChangesReachTheCascadingChainAndStopAtAPlainNode) {
    NodeRGBA* root = rgba(true);
    NodeRGBA* child = rgba(true);
    NodeRGBA* grandchild = rgba(true);
    Node* plain = Node::create();
    NodeRGBA* belowPlain = rgba(true);
    root->addChild(child);
    child->addChild(grandchild);
    root->addChild(plain);
    plain->addChild(belowPlain);
    child->setOpacity(200);
    grandchild->setOpacity(100);
    belowPlain->setOpacity(90);

    root->setOpacity(0);
    EXPECT_EQ(child->getDisplayedOpacity(), 0);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);
    EXPECT_EQ(child->getOpacity(), 200);
    EXPECT_EQ(grandchild->getOpacity(), 100);
    EXPECT_EQ(belowPlain->getDisplayedOpacity(), 90);  // the plain node breaks the chain

    // Own values survived the 0, so raising the root alone brings the whole chain back.
    root->setOpacity(255);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 78);  // 100 x 200 / 255

    // Colours cascade channel by channel, through the interface as well.
    RGBAProtocol* protocol = root;
    protocol->setColor(Color3B(128, 255, 0));
    child->setColor(Color3B(200, 100, 50));
    // Red is 200 x 128 / 255 = 100, green 100 x 255 / 255 = 100, blue 50 x 0 / 255 = 0.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(100, 100, 0));
    EXPECT_EQ(child->getColor(), Color3B(200, 100, 50));
    // The grandchild's own colour is still white, so it shows its parent's displayed colour
    // unchanged.
    EXPECT_EQ(grandchild->getDisplayedColor(), Color3B(100, 100, 0));
    EXPECT_EQ(protocol->getDisplayedColor(), Color3B(128, 255, 0));

    // A parent with cascading off never touches its children.
    child->setCascadeOpacityEnabled(false);
    child->setOpacity(10);
    // 78 is left from the last push; a cascade would have given 100 x 10 / 255 = 3.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 78);
    EXPECT_FALSE(child->isOpacityModifyRGB());
}

TEST_F(NodeRGBATest, AddingAChildDoesNotUpdateItAndInitResets) {
    NodeRGBA* parent = rgba(true);
    parent->setOpacity(100);
    NodeRGBA* child = rgba(true);
    parent->addChild(child);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    // Setting the same value again still reaches the children, so the setter must not return early
    // when nothing changed.
    parent->setOpacity(100);
    EXPECT_EQ(child->getDisplayedOpacity(), 100);
    // init() ignores the parent, still at 100, and turns cascading off, so callers must enable it
    // again afterwards.
    child->init();
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_FALSE(child->isCascadeOpacityEnabled());
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);
}

}  // namespace

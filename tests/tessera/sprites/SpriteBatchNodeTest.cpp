// The batch node: capacity growth, the atlas order that follows the tree's visiting order,
// removal of subtrees, and one draw call for any number of sprites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tessera/base/Array.h"
#include "tessera/base/AutoreleasePool.h"
#include "tessera/base/PoolManager.h"
#include "tessera/base/DrawCallCount.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/sprites/SpriteBatchNode.h"
#include "tessera/textures/TextureAtlas.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

using namespace tessera;
using namespace sprite_test;

namespace {

// Checks that a batch node keeps three things in step: the tree of sprites below it, its flat list
// of descendants, and the quads in its texture atlas. Tests build trees from sprites that differ
// in x, change them, and then call expectConsistent(), which visits the batch and compares list,
// indexes and quads slot by slot. Adding and reordering settle into drawing order only at the next
// sort, so a test sorts or visits before it checks that order, while removal closes the gap at
// once. The remaining tests cover the capacity limit, draw calls, drawn pixels and sprites that
// outlive their batch.
class SpriteBatchNodeTest : public SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        texture = solidTexture(32, 32);
        // Asking for a capacity of 0 gives the default of 29, which the capacity test starts from.
        batch = SpriteBatchNode::createWithTexture(texture, 0);
    }
    // A sprite whose x position tells it apart; its batched quad's bottom-left x follows it.
    Sprite* sprite(float x) {
        Sprite* s = Sprite::createWithTexture(texture, Rect(0, 0, 2, 2));
        // With the anchor in the corner, the position is the quad's bottom-left. With a centred
        // anchor, a 2 by 2 sprite at x = 10 would start at 9.
        s->setAnchorPoint(Point(0, 0));
        s->setPosition(Point(x, 0));
        return s;
    }
    // Every descendant's atlas index must be its position, and its quad must be in that slot.
    void expectConsistent() {
        batch->visit();  // sorts, then writes the dirty quads
        Array* descendants = batch->getDescendants();
        // Guards the loop, which reads one quad per descendant. A failure here returns from this
        // helper only; the calling test goes on.
        ASSERT_EQ(static_cast<int>(descendants->count()), batch->getTextureAtlas()->getTotalQuads());
        for (unsigned int i = 0; i < descendants->count(); ++i) {
            auto* s = static_cast<Sprite*>(descendants->getObjectAtIndex(i));
            EXPECT_EQ(s->getAtlasIndex(), static_cast<int>(i));
            // Quads are stored relative to the batch node, so its own translation is taken off the
            // sprite's world position. For a child at 1 in a parent at 10, both sides are 11. The
            // exact comparison of floats holds because the tests use small whole numbers.
            EXPECT_EQ(batch->getTextureAtlas()->peekQuads()[i].bl.vertices.x,
                      s->getNodeToWorldTransform().tx - batch->getNodeToWorldTransform().tx);
        }
    }

    Texture2D* texture = nullptr;
    SpriteBatchNode* batch = nullptr;
};

TEST_F(SpriteBatchNodeTest, CapacityStartsAt29AndGrowsByAThirdPlusOne) {
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29);
    for (int i = 0; i < 29; ++i) batch->addChild(sprite(static_cast<float>(i)));
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29);
    // The 30th sprite does not fit in 29 slots, so the atlas grows to (29 + 1) x 4 / 3 = 40.
    batch->addChild(sprite(29));
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 40);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 30);
    expectConsistent();
}

TEST_F(SpriteBatchNodeTest, ChildrenBehindTheirParentComeFirstInTheAtlas) {
    Sprite* p = sprite(10);
    Sprite* a = sprite(1);
    Sprite* b = sprite(2);
    p->addChild(a, -1);
    p->addChild(b, 1);
    // The children are already attached, so this one call has to take the whole subtree into the
    // atlas.
    batch->addChild(p);
    // appendChild numbers depth first in insertion order.
    EXPECT_EQ(p->getAtlasIndex(), 0);
    EXPECT_EQ(a->getAtlasIndex(), 1);
    EXPECT_EQ(b->getAtlasIndex(), 2);
    // Sorting puts children with a negative z before their parent and the others after it: a (-1),
    // p, b (1).
    batch->sortAllChildren();
    EXPECT_EQ(a->getAtlasIndex(), 0);
    EXPECT_EQ(p->getAtlasIndex(), 1);
    EXPECT_EQ(b->getAtlasIndex(), 2);
    expectConsistent();

    // A sprite added to a batched sprite later is batched too and ordered at the next sort.
    Sprite* c = sprite(3);
    // With z -2 it goes before a, which has -1, so the order becomes c, a, p, b.
    p->addChild(c, -2);
    expectConsistent();
    EXPECT_EQ(c->getAtlasIndex(), 0);
    EXPECT_EQ(c->getBatchNode(), batch);
}

TEST_F(SpriteBatchNodeTest, ReorderingRepairsTheAtlasAtTheNextSort) {
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 5; ++i) {
        sprites.push_back(sprite(static_cast<float>(i)));
        batch->addChild(sprites.back(), i);
    }
    batch->sortAllChildren();
    // After both calls the z order is 4, 1, 2, 3, 0. The quads move only when expectConsistent()
    // visits the batch and so sorts it.
    batch->reorderChild(sprites[0], 10);
    batch->reorderChild(sprites[4], -1);
    expectConsistent();
    EXPECT_EQ(sprites[4]->getAtlasIndex(), 0);
    EXPECT_EQ(sprites[0]->getAtlasIndex(), 4);
}

TEST_F(SpriteBatchNodeTest, ReorderWithTheSameZChangesNothing) {
    Sprite* s = sprite(1);
    batch->addChild(s, 3);
    batch->sortAllChildren();
    // Read after the sort, because a sort that has work to do renumbers the arrivals.
    int arrival = s->getOrderOfArrival();
    batch->reorderChild(s, 3);
    EXPECT_EQ(s->getOrderOfArrival(), arrival);  // Node's reorder would have renumbered it
    // Nothing was marked: a sort now would not renumber the arrival either.
    s->setOrderOfArrival(77);
    batch->sortAllChildren();
    EXPECT_EQ(s->getOrderOfArrival(), 77);
}

TEST_F(SpriteBatchNodeTest, RemovingASpriteTakesItsChildrenOut) {
    Sprite* first = sprite(1);
    Sprite* parent = sprite(2);
    Sprite* later = sprite(3);
    batch->addChild(first);
    batch->addChild(parent);
    parent->addChild(sprite(4));
    parent->addChild(sprite(5));
    batch->addChild(later);
    // The slots are first 0, parent 1, its two children 2 and 3, later 4.
    EXPECT_EQ(later->getAtlasIndex(), 4);
    // Takes out three quads, the parent's and its children's, leaving 5 - 3 = 2; the later sprite
    // moves down from slot 4 to 1.
    batch->removeChild(parent, true);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 2);
    EXPECT_EQ(later->getAtlasIndex(), 1);
    EXPECT_EQ(parent->getBatchNode(), nullptr);
    EXPECT_EQ(parent->getAtlasIndex(), kSpriteIndexNotInitialized);
    // The child stays attached to its removed parent, but it must have left the batch as well.
    auto* grandchild = static_cast<Sprite*>(parent->getChildren()->getObjectAtIndex(0));
    EXPECT_EQ(grandchild->getBatchNode(), nullptr);
    expectConsistent();
}

TEST_F(SpriteBatchNodeTest, RemoveAllChildrenLeavesAnEmptyAtlasAndFreeSprites) {
    // Holds the sprites beyond their removal, so that their state can still be read afterwards.
    std::vector<Retained<Sprite>> sprites;
    for (int i = 0; i < 4; ++i) {
        sprites.emplace_back(sprite(static_cast<float>(i)));
        batch->addChild(sprites.back());
    }
    sprites[0]->addChild(sprite(9));
    batch->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0);
    EXPECT_EQ(batch->getDescendants()->count(), 0u);
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    for (auto& s : sprites) {
        EXPECT_EQ(s->getBatchNode(), nullptr);
        EXPECT_EQ(s->getTextureAtlas(), nullptr);
    }
    EXPECT_EQ(static_cast<Sprite*>(sprites[0]->getChildren()->getObjectAtIndex(0))->getBatchNode(), nullptr);
}

TEST_F(SpriteBatchNodeTest, OnlySpritesAreBatched) {
    vorta::test::ScopedLogCapture logs;
    // Covers both ways into the batch: a plain node is refused as a direct child and also as the
    // child of a sprite that is already batched.
    batch->addChild(Node::create());
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    Sprite* s = sprite(1);
    batch->addChild(s);
    s->addChild(Node::create());
    EXPECT_EQ(s->getChildrenCount(), 0u);
    EXPECT_TRUE(logs.contains("only sprites"));
}

TEST_F(SpriteBatchNodeTest, AFullAtlasThatCannotGrowRefusesTheSprite) {
    SpriteBatchNode* full = SpriteBatchNode::createWithTexture(texture, TextureAtlas::kMaxCapacity);
    for (int i = 0; i < TextureAtlas::kMaxCapacity; ++i) full->addChild(sprite(0));
    // Capturing starts after the atlas is filled, so the message can come only from the refused
    // sprite.
    vorta::test::ScopedLogCapture logs;
    Sprite* extra = sprite(1);
    full->addChild(extra);
    EXPECT_EQ(extra->getParent(), nullptr);
    EXPECT_EQ(extra->getBatchNode(), nullptr);
    EXPECT_EQ(full->getTextureAtlas()->getTotalQuads(), TextureAtlas::kMaxCapacity);
    EXPECT_EQ(full->getTextureAtlas()->getCapacity(), TextureAtlas::kMaxCapacity);
    EXPECT_TRUE(logs.contains("cannot grow"));
}

TEST_F(SpriteBatchNodeTest, AHundredBatchedSpritesAreOneDrawCallAndUnbatchedAHundred) {
    Node* loose = Node::create();
    // Both trees get the same sprites, so only batching differs. The batch has room for 29 and has
    // to grow on the way to 100.
    for (int i = 0; i < 100; ++i) {
        batch->addChild(sprite(static_cast<float>(i * 6)));
        loose->addChild(sprite(static_cast<float>(i * 6)));
    }
    beginScreen(gl().width(), gl().height());
    // The counter is a running total, so only the difference around a visit tells what that visit
    // drew.
    std::uint32_t before = drawCallCount;
    batch->visit();
    EXPECT_EQ(drawCallCount - before, 1u);
    before = drawCallCount;
    loose->visit();
    EXPECT_EQ(drawCallCount - before, 100u);
}

TEST_F(SpriteBatchNodeTest, BatchedSpritesDrawWhereTheyAre) {
    Texture2D* red = solidTexture(8, 8, {255, 0, 0, 255});
    SpriteBatchNode* reds = SpriteBatchNode::createWithTexture(red, 4);
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithTexture(red, Rect(0, 0, 8, 8));
        // Scaled to 8 x 4 = 32 units wide and placed 100 apart, the sprites leave gaps, so the
        // background must show at x = 150.
        s->setScale(4);
        s->setPosition(Point(100.0f + 100 * i, 200));
        reds->addChild(s);
    }
    // Moved after the children were added: they must be drawn at y = 200 + 100 = 300, and nothing
    // may be left at their own y of 200.
    reds->setPosition(Point(0, 100));
    beginScreen(gl().width(), gl().height());
    reds->visit();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(glPixelNear(100 + 100 * i, 300, {255, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(150, 300, {0, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(100, 200, {0, 0, 0, 255}));
}

TEST_F(SpriteBatchNodeTest, ASpriteOutlivingItsBatchNodeIsFreeAgain) {
    Retained<Sprite> kept(sprite(1));
    {
        Retained<SpriteBatchNode> own(SpriteBatchNode::createWithTexture(texture, 4));
        own->addChild(kept);
        // Drops the pool's references, so that own is the last holder and the batch node is
        // destroyed at the closing brace.
        PoolManager::sharedPoolManager()->getCurrentPool()->clear();
    }
    EXPECT_EQ(kept->getBatchNode(), nullptr);
    EXPECT_EQ(kept->getTextureAtlas(), nullptr);
    kept->setOpacity(10);  // would write into the gone atlas
    EXPECT_EQ(kept->getQuad().tl.colors.a, 10);
}

TEST_F(SpriteBatchNodeTest, CreationFromAMissingFileIsNull) {
    // The result is null, not a batch node without a texture.
    EXPECT_EQ(SpriteBatchNode::create("no/such/sheet.png", 10), nullptr);
}

}  // namespace

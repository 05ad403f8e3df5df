// Node: the local transform and its caches, the child list and the visit order, the life cycle
// and the events a script engine receives.
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "tessera/base/MatrixStack.h"
#include "tessera/base/ScriptEngineManager.h"
#include "tessera/director/Director.h"
#include "tessera/scheduler/Scheduler.h"
#include "tests/support/TestSupport.h"
#include "tests/support/engine/RecordingScriptEngine.h"
#include "tests/support/engine/ScopedAutoreleasePool.h"
#include "tests/tessera/scene/SceneTestSupport.h"

using namespace tessera;
using scene_test::Log;
using scene_test::make;
using scene_test::RecordingNode;

namespace {

// Drives nodes directly, with no scene running, and compares the results with values worked out by
// hand. Geometry is read back through the transform getters and the matrix stack, while order and
// life cycle are read from a log that recording nodes append to, so most steps clear it before the
// call they are about. Nodes come autoreleased from the pool unless a test uses new, and they stay
// readable after leaving their parent. They therefore outlive the test body, and whatever local
// they point at must be detached before it returns.
class NodeTest : public ::testing::Test {
protected:
    void TearDown() override { pool.drain(); }  // before the log the nodes write to goes
    vorta::test::ScopedAutoreleasePool pool;
    // Declared after the pool, so destroyed before it: members go in reverse order. Without the
    // drain in TearDown the pool would release its nodes when their log pointer already dangles.
    Log log;
};

// Exposes the dirty flags.
class ProbeNode : public Node {
public:
    bool transformDirty() const { return _transformDirty; }
    bool inverseDirty() const { return _inverseDirty; }
};

// Translations get ten times the tolerance of the matrix part, since they are sums of larger
// products and round more.
void expectTransform(const AffineTransform& t, float a, float b, float c, float d, float tx, float ty) {
    EXPECT_NEAR(t.a, a, 1e-5);
    EXPECT_NEAR(t.b, b, 1e-5);
    EXPECT_NEAR(t.c, c, 1e-5);
    EXPECT_NEAR(t.d, d, 1e-5);
    EXPECT_NEAR(t.tx, tx, 1e-4);
    EXPECT_NEAR(t.ty, ty, 1e-4);
}

// The anchor in points is (50, 25), half of 100 x 50. The translation is the position minus the
// anchor run through the matrix: at scale 2 that is 10 - 100 = -90 and 20 - 50 = -30. An ignored
// anchor first adds the unscaled anchor to the position, giving 10 + 50 - 100 = -40 and 20 + 25 -
// 50 = -5. Rotated by 90, the anchor lands on (25, -50); skewed by 45, on (75, 25).
TEST_F(NodeTest, NodeToParentTransformTable) {
    struct Case {
        const char* name;
        float scale, rotation, skewX;
        bool ignoreAnchor;
        float expected[6];
    };
    const Case cases[] = {
        {"anchored, scale 2", 2, 0, 0, false, {2, 0, 0, 2, -90, -30}},
        {"ignored anchor, scale 2", 2, 0, 0, true, {2, 0, 0, 2, -40, -5}},
        {"ignored anchor, scale 1: the position", 1, 0, 0, true, {1, 0, 0, 1, 10, 20}},
        {"rotation 90 turns clockwise", 1, 90, 0, false, {0, -1, 1, 0, 10 - 25, 20 + 50}},
        {"skew x 45 around the anchor", 1, 0, 45, false, {1, 0, 1, 1, 10 - 50 - 25, 20 - 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setPosition(Point(10, 20));
        node->setAnchorPoint(Point(0.5f, 0.5f));
        node->setContentSize(Size(100, 50));
        node->setScale(c.scale);
        node->setRotation(c.rotation);
        node->setSkewX(c.skewX);
        node->ignoreAnchorPointForPosition(c.ignoreAnchor);
        const float* e = c.expected;
        expectTransform(node->getNodeToParentTransform(), e[0], e[1], e[2], e[3], e[4], e[5]);
        AffineTransform inverse = node->getParentToNodeTransform();
        // Sends a point off both axes to the parent's space and back, so a wrong entry anywhere in
        // the inverse moves it.
        Point back = PointApplyAffineTransform(PointApplyAffineTransform(Point(3, 7), node->getNodeToParentTransform()),
                                               inverse);
        EXPECT_NEAR(back.x, 3, 1e-3);
        EXPECT_NEAR(back.y, 7, 1e-3);
    }
}

// The extra offset of 5 turns x from 10 into 15. Reading again must still give 15, not 20, because
// the cached matrix already contains it.
TEST_F(NodeTest, AdditionalTransformIsFoldedInOnceAndDroppedByTheNextSetter) {
    Node* node = Node::create();
    node->setPosition(Point(10, 20));
    expectTransform(node->getNodeToParentTransform(), 1, 0, 0, 1, 10, 20);
    node->setAdditionalTransform(AffineTransformMake(1, 0, 0, 1, 5, 0));
    expectTransform(node->getNodeToParentTransform(), 1, 0, 0, 1, 15, 20);
    // The forward matrix was rebuilt just above, yet the inverse still has to notice the change:
    // the two caches have separate dirty flags.
    expectTransform(node->getParentToNodeTransform(), 1, 0, 0, 1, -15, -20);  // recomputed
    expectTransform(node->getNodeToParentTransform(), 1, 0, 0, 1, 15, 20);    // cached
    // Same position as before, on purpose: the setter marks the transform dirty even for an equal
    // value, and the rebuild then starts without the extra 5.
    node->setPosition(Point(10, 20));
    expectTransform(node->getNodeToParentTransform(), 1, 0, 0, 1, 10, 20);
    expectTransform(node->getParentToNodeTransform(), 1, 0, 0, 1, -10, -20);
}

TEST_F(NodeTest, AnchorAndSizeEqualWithinEpsilonLeaveTheTransformClean) {
    // Made with new and not put in the pool, so the release at the end gives up the only reference
    // held here.
    auto* node = new ProbeNode();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Point(0.5f, 0.5f));
    // Each getter clears only its own flag, so both must run before the flags can be expected
    // clean.
    node->getNodeToParentTransform();
    node->getParentToNodeTransform();
    // Half an epsilon above 0.5 is the next float up, a really different value, so an exact
    // comparison would mark the node dirty here.
    node->setAnchorPoint(Point(0.5f + FLT_EPSILON / 2, 0.5f));
    node->setContentSize(Size(100, 50));
    EXPECT_FALSE(node->transformDirty());
    EXPECT_FALSE(node->inverseDirty());
    node->setAnchorPoint(Point(0.25f, 0.5f));
    EXPECT_TRUE(node->transformDirty());
    EXPECT_TRUE(node->inverseDirty());
    // 0.25 * 100 and 0.5 * 50 are both 25.
    EXPECT_EQ(node->getAnchorPointInPoints(), Point(25, 25));
    node->setVertexZ(3);  // no dirty flag for these
    node->getNodeToParentTransform();
    node->setVisible(false);
    EXPECT_FALSE(node->transformDirty());
    node->release();
}

TEST_F(NodeTest, WorldTransformsAndConversionsChainThroughTheParents) {
    Node* parent = Node::create();
    parent->setPosition(Point(100, 200));
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(Point(10, 5));
    child->setContentSize(Size(20, 10));
    child->setAnchorPoint(Point(0.5f, 0.5f));
    parent->addChild(child);
    Point world = child->convertToWorldSpace(Point(0, 0));  // the child's corner: (10 - 10, 5 - 5)
    EXPECT_NEAR(world.x, 100, 1e-4);
    EXPECT_NEAR(world.y, 200, 1e-4);
    // The AR variants measure from the anchor, here (10, 5) in the child. The parent doubles that
    // and adds its position: 100 + 20 = 120 and 200 + 10 = 210.
    Point centre = child->convertToWorldSpaceAR(Point(0, 0));
    EXPECT_NEAR(centre.x, 120, 1e-4);
    EXPECT_NEAR(centre.y, 210, 1e-4);
    Point local = child->convertToNodeSpaceAR(Point(120, 210));
    EXPECT_NEAR(local.x, 0, 1e-4);
    EXPECT_NEAR(local.y, 0, 1e-4);
    // The box is in the parent's space, so the parent's scale of 2 does not count and the width
    // stays 20.
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 0, 1e-4);
    EXPECT_NEAR(box.size.width, 20, 1e-4);
}

TEST_F(NodeTest, VisitDrawsNegativeZFirstThenTheParentThenTheRestInArrivalOrder) {
    auto* parent = make<RecordingNode>(&log, "P");
    parent->addChild(make<RecordingNode>(&log, "z0a"), 0);
    parent->addChild(make<RecordingNode>(&log, "neg1"), -1);
    parent->addChild(make<RecordingNode>(&log, "z1"), 1);
    parent->addChild(make<RecordingNode>(&log, "z0b"), 0);
    parent->addChild(make<RecordingNode>(&log, "neg2"), -1);
    parent->visit();
    EXPECT_EQ(log, (Log{"neg1.draw", "neg2.draw", "P.draw", "z0a.draw", "z0b.draw", "z1.draw"}));

    // reorderChild of the first of two equal z-orders to the same z moves it behind the other.
    log.clear();
    // The indices here and below rely on the visit having sorted the child array: neg1, neg2, z0a,
    // z0b, z1.
    parent->reorderChild(static_cast<Node*>(parent->getChildren()->getObjectAtIndex(2)), 0);  // z0a
    parent->visit();
    EXPECT_EQ(log, (Log{"neg1.draw", "neg2.draw", "P.draw", "z0b.draw", "z0a.draw", "z1.draw"}));

    // setZOrder goes through the parent's reorder.
    log.clear();
    static_cast<Node*>(parent->getChildren()->getObjectAtIndex(4))->setZOrder(-5);  // z1
    parent->visit();
    EXPECT_EQ(log, (Log{"z1.draw", "neg1.draw", "neg2.draw", "P.draw", "z0b.draw", "z0a.draw"}));

    // An invisible node is skipped with its whole subtree.
    log.clear();
    // z1 now leads the array with -5, which puts neg1 at index 1.
    Node* hidden = static_cast<Node*>(parent->getChildren()->getObjectAtIndex(1));  // neg1
    hidden->addChild(make<RecordingNode>(&log, "under"));
    hidden->setVisible(false);
    parent->visit();
    EXPECT_EQ(log, (Log{"z1.draw", "neg2.draw", "P.draw", "z0b.draw", "z0a.draw"}));
}

// Records the top of the model-view stack at its draw.
class MatrixProbe : public Node {
public:
    void draw() override { kmGLGetMatrix(KM_GL_MODELVIEW, &atDraw); }
    kmMat4 atDraw{};
};

// A chain deeper than the stack's first storage: each draw finds the product of the local
// matrices from the root down, exactly, and the visit leaves the stack as it found it.
TEST_F(NodeTest, EachDrawFindsItsWorldMatrixOnTopOfTheModelViewStack) {
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    // A base other than identity shows that the visit multiplies onto what is already on the stack
    // and does not start afresh.
    kmGLTranslatef(3, 4, 0);
    const int depthBefore = kmGLGetMatrixStack(KM_GL_MODELVIEW)->itemCount;
    std::vector<MatrixProbe*> chain;
    // Each node has a different position and rotation from its parent, so a skipped or doubled
    // level changes the product. Scales of 0.99 and 1.01 alternate to keep the product near 1 over
    // 45 levels.
    for (int i = 0; i < 45; ++i) {
        auto* node = newAutoreleased<MatrixProbe>();
        node->init();
        node->setPosition(Point(1.5f * static_cast<float>(i), -2.0f));
        node->setRotation(7.0f * static_cast<float>(i));
        node->setScale(i % 2 ? 1.01f : 0.99f);
        node->setVertexZ(static_cast<float>(i % 3));
        node->setAnchorPoint(Point(0.5f, 0.5f));
        node->setContentSize(Size(10, 6));
        // Every node is the only child of the one before, so the single visit of the front reaches
        // them all.
        if (!chain.empty()) chain.back()->addChild(node);
        chain.push_back(node);
    }
    chain.front()->visit();

    kmMat4 world;
    // With the visit over, the top is the base matrix again, and the expected product grows from
    // there.
    kmGLGetMatrix(KM_GL_MODELVIEW, &world);
    for (size_t i = 0; i < chain.size(); ++i) {
        kmMat4 local;
        AffineTransformToGL(chain[i]->getNodeToParentTransform(), local.mat);
        // The affine transform is flat and has no depth, so the z translation, element 14 in
        // column-major order, is filled in by hand.
        local.mat[14] = chain[i]->getVertexZ();
        kmMat4Multiply(&world, &world, &local);
        // Compared bit for bit. Float products depend on grouping, so this holds only while both
        // sides multiply from the root down.
        for (int k = 0; k < 16; ++k) ASSERT_EQ(chain[i]->atDraw.mat[k], world.mat[k]) << "depth " << i << ", element " << k;
    }
    EXPECT_EQ(kmGLGetMatrixStack(KM_GL_MODELVIEW)->itemCount, depthBefore);
    kmMat4 after;
    kmGLGetMatrix(KM_GL_MODELVIEW, &after);
    EXPECT_EQ(after.mat[12], 3.0f);
    EXPECT_EQ(after.mat[13], 4.0f);
}

TEST_F(NodeTest, ChildrenAddedToARunningNodeEnterAndRemovedOnesExit) {
    auto* parent = make<RecordingNode>(&log, "P");
    auto* early = make<RecordingNode>(&log, "early");
    parent->addChild(early);
    EXPECT_TRUE(log.empty());  // a stopped parent enters nobody

    parent->onEnter();
    EXPECT_EQ(log, (Log{"P.onEnter", "early.onEnter"}));
    log.clear();
    // The parent has entered but its transition has not finished, so the newcomer gets onEnter
    // alone.
    parent->addChild(make<RecordingNode>(&log, "beforeFinish"));
    EXPECT_EQ(log, (Log{"beforeFinish.onEnter"}));
    parent->onEnterTransitionDidFinish();
    log.clear();
    auto* late = make<RecordingNode>(&log, "late");
    // Added after the transition's end, a child is sent both events at once to catch up with its
    // siblings.
    parent->addChild(late, 0, 42);
    EXPECT_EQ(log, (Log{"late.onEnter", "late.onEnterTransitionDidFinish"}));
    EXPECT_TRUE(late->isRunning());
    EXPECT_EQ(parent->getChildByTag(42), late);

    log.clear();
    parent->removeChildByTag(42, true);
    EXPECT_EQ(log, (Log{"late.onExitTransitionDidStart", "late.onExit", "late.cleanup"}));
    EXPECT_EQ(late->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 2u);

    // Not a child, unknown tag: nothing.
    log.clear();
    // The node has already lost its parent, so asking again must neither log a second exit nor
    // touch the two remaining children.
    parent->removeChild(late, true);
    parent->removeChildByTag(99, true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(parent->getChildrenCount(), 2u);

    // Without cleanup only the exit events are sent, and each child receives both before the next
    // one's turn.
    parent->removeAllChildrenWithCleanup(false);
    EXPECT_EQ(log, (Log{"early.onExitTransitionDidStart", "early.onExit", "beforeFinish.onExitTransitionDidStart",
                        "beforeFinish.onExit"}));
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_NE(parent->getChildren(), nullptr);  // the array itself stays
    parent->onExit();
}

TEST_F(NodeTest, AddChildRefusesNullAndChildrenThatAlreadyHaveAParent) {
    vorta::test::ScopedLogCapture capture;
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    first->addChild(child);
    second->addChild(child);
    second->addChild(nullptr);
    // The overloads with a z-order and a tag must turn null away as well.
    second->addChild(nullptr, 3);
    second->addChild(nullptr, 3, 4);
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(first->getChildrenCount(), 1u);
    EXPECT_EQ(second->getChildrenCount(), 0u);
    EXPECT_TRUE(capture.contains("Tessera: Node::addChild: the child already has a parent"));
    EXPECT_TRUE(capture.contains("Tessera: Node::addChild: the child is null"));
    // Removed, it can be added elsewhere.
    child->removeFromParentAndCleanup(false);
    second->addChild(child);
    EXPECT_EQ(child->getParent(), second);
}

TEST_F(NodeTest, LifecycleEventsReachTheScriptEngineOnlyFromNodesMadeAfterItWasInstalled) {
    std::vector<std::pair<Object*, int>> events;
    Node* before = Node::create();
    auto* engine = new vorta::test::RecordingScriptEngine();
    engine->lifecycle = &events;
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    // Made while the engine is installed, unlike the first node. Both then go through the same
    // calls, so only the moment of creation can explain why one is silent.
    Node* after = Node::create();
    for (Node* node : {before, after}) {
        node->onEnter();
        node->onEnterTransitionDidFinish();
        node->onExitTransitionDidStart();
        node->onExit();
        node->cleanup();
    }
    // The engine writes into a local vector, while the nodes live on until TearDown, so it is
    // uninstalled before that vector goes.
    ScriptEngineManager::getInstance()->setScriptEngine(nullptr);
    std::vector<std::pair<Object*, int>> expected = {
        {after, kNodeOnEnter}, {after, kNodeOnEnterTransitionDidFinish}, {after, kNodeOnExitTransitionDidStart},
        {after, kNodeOnExit},  {after, kNodeOnCleanup}};
    EXPECT_EQ(events, expected);
    // The numbers do not follow the order of the calls: onExit is 1, ahead of the transition's end
    // at 2.
    EXPECT_EQ(kNodeOnEnter, 0);
    EXPECT_EQ(kNodeOnExit, 1);
    EXPECT_EQ(kNodeOnEnterTransitionDidFinish, 2);
    EXPECT_EQ(kNodeOnExitTransitionDidStart, 3);
    EXPECT_EQ(kNodeOnCleanup, 4);
}

TEST_F(NodeTest, SchedulesArePausedWhileTheNodeIsStoppedAndDroppedByCleanup) {
    Scheduler* scheduler = new Scheduler();
    auto* node = make<RecordingNode>(&log, "n");
    node->setScheduler(scheduler);
    // Scheduled before onEnter, the update is registered but paused, so the first tick reaches
    // nobody.
    node->scheduleUpdate();
    scheduler->update(0.1f);
    EXPECT_TRUE(log.empty());
    node->onEnter();
    // Drops the onEnter entry, leaving the tick's own entry as the only one.
    log.clear();
    scheduler->update(0.1f);
    EXPECT_EQ(log, (Log{"n.update"}));
    node->onExit();
    log.clear();
    scheduler->update(0.1f);
    EXPECT_TRUE(log.empty());
    node->cleanup();
    EXPECT_FALSE(scheduler->hasUpdateForTarget(node));
    // The node lives until the pool is drained, so it is handed the director's scheduler before
    // the local one is released.
    node->setScheduler(Director::getInstance()->getScheduler());
    scheduler->release();
}

}  // namespace

// The scroll view: insets and offset bounds, children going into the container, the view
// rectangle under a mirrored parent, the drag threshold and drag steps through the dispatcher,
// deceleration and bounce on the manual clock, the pinch within the scale bounds, and the
// scissor clipping read back from the frame.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "extensions/GUI/scrollview/ScrollView.h"
#include "tessera/platform/linux/ScreenDPI.h"
#include "tessera/sprites/Sprite.h"
#include "tests/extensions/gui/GuiTestSupport.h"

using namespace tessera;
using namespace tessera::extension;
using sprite_test::Rgba;

namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

class ScrollCounter : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
    int scrolls = 0;
    int zooms = 0;
};

class ScrollViewTest : public gui_test::GuiFixture {
protected:
    // A 200 x 200 view at (100, 100) over a container of `content`, running.
    ScrollView* runView(Size content, ScrollView::Direction direction) {
        ScrollView* view = ScrollView::create(Size(200, 200));
        view->setPosition(Point(100, 100));
        view->setContentSize(content);
        view->setDirection(direction);
        view->setDelegate(&counter);
        runScene(view);
        return view;
    }
    // How far a finger must move before a drag starts, in points on this screen.
    static float threshold() { return ScrollView::kMoveInch * static_cast<float>(getScreenDPI()); }

    ScrollCounter counter;
};

TEST_F(ScrollViewTest, InsetsAndOffsetBounds) {
    ScrollView* view = ScrollView::create(Size(200, 200));
    view->setContentSize(Size(200, 600));
    EXPECT_EQ(view->getMaxInset(), Point(40, 40));
    EXPECT_EQ(view->getMinInset(), Point(-40, -440));
    EXPECT_EQ(view->minContainerOffset(), Point(0, -400));
    EXPECT_SIZE_EQ(view->getContentSize(), 200, 600);
    EXPECT_SIZE_EQ(view->getViewSize(), 200, 200);

    view->setContentSize(Size(400, 200));
    view->setBounceable(false);
    view->setContentOffset(Point(50, 0));
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
    view->setContentOffset(Point(-500, 0));
    EXPECT_EQ(view->getContentOffset(), Point(-200, 0));
    view->setBounceable(true);
    view->setContentOffset(Point(50, 0));
    EXPECT_EQ(view->getContentOffset(), Point(50, 0));

    // An animated change arrives after its duration, reporting every frame on the way.
    runScene(view);
    counter = {};
    view->setDelegate(&counter);
    view->setContentOffset(Point(-100, 0), true);
    for (int i = 0; i < 12; ++i) frame();
    EXPECT_EQ(view->getContentOffset(), Point(-100, 0));
    EXPECT_GE(counter.scrolls, 9);
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainerAnchoredAtTheirCorner) {
    ScrollView* view = ScrollView::create(Size(200, 200));
    Node* child = Node::create();
    view->addChild(child, 3, 7);
    EXPECT_EQ(child->getParent(), view->getContainer());
    EXPECT_EQ(child->getAnchorPoint(), Point(0, 0));
    EXPECT_FALSE(child->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(child->getZOrder(), 3);
    EXPECT_EQ(child->getTag(), 7);

    // A new container replaces every child; null is ignored.
    Node* container = Node::create();
    view->setContainer(container);
    view->setContainer(nullptr);
    EXPECT_EQ(view->getContainer(), container);
    EXPECT_EQ(view->getChildren()->count(), 1u);
}

TEST_F(ScrollViewTest, AMirroredParentStillGivesAPositiveViewRectangle) {
    Node* parent = Node::create();
    parent->setPosition(Point(400, 0));
    parent->setScaleX(-1);
    ScrollView* view = ScrollView::create(Size(200, 200));
    view->setPosition(Point(100, 100));
    parent->addChild(view);
    const Rect rect = view->getViewRect();
    EXPECT_FLOAT_EQ(rect.origin.x, 100);
    EXPECT_FLOAT_EQ(rect.origin.y, 100);
    EXPECT_FLOAT_EQ(rect.size.width, 200);
    EXPECT_FLOAT_EQ(rect.size.height, 200);
}

TEST_F(ScrollViewTest, ADragStartsPastTheThresholdThenDeceleratesAndBouncesBack) {
    ScrollView* view = runView(Size(200, 600), ScrollView::Direction::VERTICAL);
    view->setContentOffset(Point(0, -200));
    const float t = threshold();

    began(200, 200);
    EXPECT_TRUE(view->isDragging());
    moved(200, 200 + 0.9f * t);
    EXPECT_FALSE(view->isTouchMoved());
    EXPECT_EQ(view->getContentOffset(), Point(0, -200));
    // The first accepted step only takes up the slack.
    moved(205, 200 + 1.1f * t);
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_EQ(view->getContentOffset(), Point(0, -200));
    moved(230, 220 + 1.1f * t);
    EXPECT_NEAR(view->getContentOffset().y, -180, 1e-3);
    EXPECT_EQ(view->getContentOffset().x, 0);
    ended(230, 220 + 1.1f * t);
    EXPECT_FALSE(view->isDragging());

    // Each frame moves by the last step, shrinking by 0.95 (the scheduler starts a new timer a
    // frame after it is scheduled).
    frame();
    frame();
    EXPECT_NEAR(view->getContentOffset().y, -160, 1e-3);
    frame();
    EXPECT_NEAR(view->getContentOffset().y, -141, 1e-3);
    // Carried past the top bound it stops there and slides back into range.
    float highest = -141;
    for (int i = 0; i < 120; ++i) {
        frame();
        highest = std::max(highest, view->getContentOffset().y);
    }
    EXPECT_GE(highest, 40);
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
}

// The container taken out of the view (by removing every child, or from itself) is still the one
// the view scrolls and zooms: nothing it does reaches freed memory.
TEST_F(ScrollViewTest, AContainerRemovedFromTheViewStaysUsable) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "removeAllChildren" : "container removeFromParent");
        ScrollView* view = runView(Size(200, 600), ScrollView::Direction::VERTICAL);
        Node* container = view->getContainer();
        if (way == 0)
            view->removeAllChildren();
        else
            container->removeFromParent();
        frame();
        EXPECT_EQ(view->getContainer(), container);
        EXPECT_EQ(container->getParent(), nullptr);
        view->setContentOffset(Point(0, -100));
        EXPECT_EQ(view->getContentOffset(), Point(0, -100));
        view->setContentOffsetInDuration(Point(0, -50), 0.2f);
        EXPECT_EQ(view->getContentOffset(), Point(0, -50)) << "at once";
        view->setZoomScale(1.5f);
        began(200, 200);
        moved(200, 200 + 2 * threshold());
        moved(200, 240 + 2 * threshold());
        ended(200, 240 + 2 * threshold());
        for (int i = 0; i < 30; ++i) frame();
        EXPECT_GT(counter.scrolls, 0);
    }
}

TEST_F(ScrollViewTest, ATinyLastStepStopsDecelerationAtOnce) {
    ScrollView* view = runView(Size(600, 600), ScrollView::Direction::BOTH);
    view->setContentOffset(Point(-200, -200));
    began(200, 200);
    moved(200, 200 + 1.1f * threshold());
    moved(200.5f, 200.5f + 1.1f * threshold());
    EXPECT_NEAR(view->getContentOffset().x, -199.5f, 1e-3);
    ended(200.5f, 200.5f + 1.1f * threshold());
    frame();
    frame();
    EXPECT_NEAR(view->getContentOffset().x, -199, 1e-3);
    EXPECT_NEAR(view->getContentOffset().y, -199, 1e-3);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_NEAR(view->getContentOffset().x, -199, 1e-3);
    EXPECT_NEAR(view->getContentOffset().y, -199, 1e-3);
}

TEST_F(ScrollViewTest, APinchStaysWithinTheScaleBoundsAndTouchesOutsideAreRefused) {
    ScrollView* view = runView(Size(600, 600), ScrollView::Direction::BOTH);
    began(20, 20, 5);  // outside the view: refused, so it is not one of its touches
    began(150, 200, 0);
    began(250, 200, 1);
    EXPECT_FALSE(view->isDragging());
    moved(120, 200, 0);
    moved(280, 200, 1);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1);
    EXPECT_GE(counter.zooms, 1);
    ended(120, 200, 0);
    ended(280, 200, 1);
    ended(20, 20, 5);
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, TheViewClipsWhatItShowsInsideAnEnclosingClip) {
    auto redCover = [] {
        Sprite* sprite = Sprite::createWithTexture(sprite_test::solidTexture(600, 600, kRed));
        sprite->setPosition(Point(-100, -100));
        return sprite;
    };
    ScrollView* view = ScrollView::create(Size(200, 200));
    view->setPosition(Point(100, 100));
    view->addChild(redCover());
    runScene(view);
    EXPECT_TRUE(glPixelNear(150, 150, kRed));
    EXPECT_TRUE(glPixelNear(295, 295, kRed));
    EXPECT_TRUE(glPixelNear(95, 150, kBlack));
    EXPECT_TRUE(glPixelNear(305, 305, kBlack));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

    view->setClippingToBounds(false);
    frame();
    EXPECT_TRUE(glPixelNear(50, 50, kRed));

    // Inside another view's clip only the overlap of both shows.
    view->setClippingToBounds(true);
    ScrollView* outer = ScrollView::create(Size(200, 200));
    view->retain();
    view->removeFromParentAndCleanup(false);
    outer->addChild(view);
    view->release();
    runScene(outer);
    EXPECT_TRUE(glPixelNear(150, 150, kRed));
    EXPECT_TRUE(glPixelNear(250, 150, kBlack));
    EXPECT_TRUE(glPixelNear(50, 50, kBlack));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

}  // namespace

namespace {

// A view made by its plain constructor (as a script's `new` makes it) has no container yet.
TEST_F(ScrollViewTest, AnUninitialisedViewAnswersWithoutAContainer) {
    Retained<ScrollView> view = adoptRetained(new ScrollView());
    EXPECT_EQ(view->getContainer(), nullptr);
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
    view->setContentOffset(Point(5, 5), true);
    view->setZoomScale(2, true);
    view->setContentSize(Size(10, 10));
    view->addChild(Node::create());
    view->pause(nullptr);
    view->resume(nullptr);
    Touch touch;
    EXPECT_FALSE(view->ccTouchBegan(&touch, nullptr));
    view->ccTouchMoved(&touch, nullptr);
    view->ccTouchEnded(&touch, nullptr);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1);
}

}  // namespace

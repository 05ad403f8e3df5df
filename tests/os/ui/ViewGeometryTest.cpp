// Frames from centre, bounds and transform; conversions between views; autoresizing on a
// superview's resize; tags and subview order.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <nlohmann/json.hpp>

#include "os/ui/Driver.h"
#include "os/ui/View.h"
#include "tests/os/ui/UiTestSupport.h"

namespace {

class ViewTreeState : public uitest::UiTest {};

using os::Ref;
using os::ui::Point;
using os::ui::Rect;
using os::ui::Transform;
using os::ui::View;

void expectRect(const Rect& r, double x, double y, double w, double h) {
  EXPECT_NEAR(r.origin.x, x, 1e-9);
  EXPECT_NEAR(r.origin.y, y, 1e-9);
  EXPECT_NEAR(r.size.width, w, 1e-9);
  EXPECT_NEAR(r.size.height, h, 1e-9);
}

TEST(ViewGeometry, FrameFollowsCentreBoundsAndRightAngleTransforms) {
  Ref<View> v = View::make(Rect(10, 20, 100, 40));
  expectRect(v->bounds(), 0, 0, 100, 40);
  EXPECT_EQ(v->center(), (Point{60, 40}));
  // A quarter turn swaps the frame's sides about the same centre; the bounds stay.
  v->setTransform(Transform::rotation(std::numbers::pi / 2));
  expectRect(v->frame(), 40, -10, 40, 100);
  expectRect(v->bounds(), 0, 0, 100, 40);
  // A frame set under the transform sizes the bounds so the turned box is that frame.
  v->setFrame(Rect(0, 0, 20, 60));
  expectRect(v->bounds(), 0, 0, 60, 20);
  expectRect(v->frame(), 0, 0, 20, 60);
  // A scale grows the frame about the centre (the 0.001 start of a grow-in animation).
  v->setTransform(Transform::scale(0.001, 0.001));
  expectRect(v->frame(), 10 - 0.03, 30 - 0.01, 0.06, 0.02);
  v->setTransform(Transform::identity());
  expectRect(v->frame(), -20, 20, 60, 20);
}

TEST(ViewGeometry, PointsConvertThroughBoundsOriginsAndTransforms) {
  Ref<View> root = View::make(Rect(0, 0, 320, 480));
  Ref<View> a = View::make(Rect(100, 100, 100, 100));
  Ref<View> b = View::make(Rect(10, 10, 20, 20));
  root->addSubview(a);
  a->addSubview(b);
  EXPECT_EQ(b->convertPointTo(Point{0, 0}, root.get()), (Point{110, 110}));
  // Scrolling a (bounds origin 5, 0) moves what it shows left.
  a->setBounds(Rect(5, 0, 100, 100));
  EXPECT_EQ(b->convertPointTo(Point{0, 0}, root.get()), (Point{105, 110}));
  EXPECT_EQ(b->convertPointFrom(Point{105, 110}, root.get()), (Point{0, 0}));
  // Half a turn of a about its centre (150, 150).
  a->setBounds(Rect(0, 0, 100, 100));
  a->setTransform(Transform::rotation(std::numbers::pi));
  Point p = b->convertPointTo(Point{0, 0}, root.get());
  EXPECT_NEAR(p.x, 190, 1e-9);
  EXPECT_NEAR(p.y, 190, 1e-9);
  Point back = b->convertPointFrom(p, root.get());
  EXPECT_NEAR(back.x, 0, 1e-9);
  EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST(ViewGeometry, AutoresizingMasksShareASuperviewResize) {
  struct Case {
    int mask;
    Rect expected;
  };
  // A 100 x 50 view at (20, 30) in a 200 x 100 superview, which grows to 300 x 200. The change of
  // a side is shared among the flexible parts in proportion to their lengths.
  for (const Case& c : {
           // 18: flexible width and height; margins stay.
           Case{18, Rect(20, 30, 200, 150)},
           // 45: all four margins; x gets 100 * 20 / 100, y gets 100 * 30 / 50.
           Case{45, Rect(40, 90, 100, 50)},
           // 63: everything; x gets 100 * 20 / 200, width 100 * 100 / 200; y 100 * 30 / 100, height 100 * 50 / 100.
           Case{63, Rect(30, 60, 150, 100)},
           Case{0, Rect(20, 30, 100, 50)},
       }) {
    SCOPED_TRACE(c.mask);
    Ref<View> parent = View::make(Rect(0, 0, 200, 100));
    Ref<View> child = View::make(Rect(20, 30, 100, 50));
    child->setAutoresizingMask(c.mask);
    parent->addSubview(child);
    parent->setFrame(Rect(0, 0, 300, 200));
    expectRect(child->frame(), c.expected.origin.x, c.expected.origin.y, c.expected.size.width,
               c.expected.size.height);
  }
  // A superview that does not resize its subviews leaves them.
  Ref<View> parent = View::make(Rect(0, 0, 200, 100));
  Ref<View> child = View::make(Rect(20, 30, 100, 50));
  child->setAutoresizingMask(63);
  parent->setAutoresizesSubviews(false);
  parent->addSubview(child);
  parent->setFrame(Rect(0, 0, 300, 200));
  expectRect(child->frame(), 20, 30, 100, 50);
}

class CountingLayout final : public View {
 public:
  using View::View;
  void layoutSubviews() override { ++layouts; }
  int layouts = 0;
};

TEST_F(ViewTreeState, LayoutRunsOnceInTheNextPassAfterAResize) {
  Ref<os::ui::Window> window = os::ui::Window::make();
  Ref<CountingLayout> v = os::make<CountingLayout>(Rect(0, 0, 10, 10));
  window->addSubview(v);
  v->setFrame(Rect(0, 0, 20, 20));
  v->setNeedsLayout();
  EXPECT_EQ(v->layouts, 0);
  os::ui::Driver::advance(0);
  EXPECT_EQ(v->layouts, 1);
  v->setFrame(Rect(5, 5, 20, 20));  // a move is no resize
  v->layoutIfNeeded();
  EXPECT_EQ(v->layouts, 1);
}

TEST(ViewTree, TagsIncludeTheViewItselfAndSearchDepthFirst) {
  Ref<View> root = View::make();
  Ref<View> a = View::make(), b = View::make(), deep = View::make();
  root->setTag(166);
  a->setTag(1);
  deep->setTag(177);
  b->setTag(177);
  root->addSubview(a);
  root->addSubview(b);
  a->addSubview(deep);
  EXPECT_EQ(root->viewWithTag(166), root.get());
  EXPECT_EQ(root->viewWithTag(177), deep.get());
  EXPECT_EQ(a->viewWithTag(166), nullptr);
  EXPECT_EQ(root->viewWithTag(300), nullptr);
}

TEST(ViewTree, SubviewOrderAndMoves) {
  Ref<View> root = View::make(), other = View::make();
  Ref<View> a = View::make(), b = View::make(), c = View::make();
  a->setTag(1);
  b->setTag(2);
  c->setTag(3);
  auto order = [&](const Ref<View>& v) {
    std::vector<int> tags;
    for (const auto& s : v->subviews()) tags.push_back(s->tag());
    return tags;
  };
  root->addSubview(a);
  root->addSubview(b);
  root->insertSubview(c, 0);
  EXPECT_EQ(order(root), (std::vector<int>{3, 1, 2}));
  root->bringSubviewToFront(c.get());
  root->insertSubviewBelow(b, a.get());
  EXPECT_EQ(order(root), (std::vector<int>{2, 1, 3}));
  root->sendSubviewToBack(c.get());
  root->insertSubviewAbove(b, a.get());
  EXPECT_EQ(order(root), (std::vector<int>{3, 1, 2}));
  // Adding to another superview takes it out of the first.
  other->addSubview(a);
  EXPECT_EQ(order(root), (std::vector<int>{3, 2}));
  EXPECT_EQ(a->superview(), other.get());
  // A view never becomes its own ancestor's subview.
  a->addSubview(other);
  EXPECT_EQ(other->superview(), nullptr);
  EXPECT_TRUE(a->subviews().empty());
  a->removeFromSuperview();
  EXPECT_EQ(a->superview(), nullptr);
  EXPECT_TRUE(other->subviews().empty());
}

TEST(ViewTree, ASuperviewKeepsItsSubviewsAliveAndOutsideLinksAreWeak) {
  os::Weak<View> weakChild;
  Ref<View> root = View::make();
  {
    Ref<View> child = View::make();
    weakChild = os::Weak<View>(child);
    root->addSubview(child);
  }
  ASSERT_TRUE(weakChild.lock());
  weakChild.lock()->removeFromSuperview();
  EXPECT_FALSE(weakChild.lock());
}

TEST_F(ViewTreeState, TheDumpListsWindowsInCreationOrderWithTheirViews) {
  Ref<os::ui::Window> first = os::ui::Window::make();
  Ref<os::ui::Window> alert = os::ui::Window::make();
  alert->setWindowLevel(os::ui::kWindowLevelAlert);
  Ref<View> panel = View::make(Rect(20, 30, 10, 10));
  panel->setTag(7);
  panel->setAlpha(0.5);
  first->addSubview(panel);
  first->makeKeyAndVisible();
  nlohmann::ordered_json dump = os::ui::Driver::dump();
  ASSERT_EQ(dump["windows"].size(), 2u);
  EXPECT_EQ(dump["windows"][0]["key"], true);
  EXPECT_EQ(dump["windows"][0]["subviews"][0],
            nlohmann::ordered_json::parse(R"({"kind":"view","frame":[20.0,30.0,10.0,10.0],"tag":7,"alpha":0.5})"));
  EXPECT_EQ(dump["windows"][1]["level"], 2000.0);
  EXPECT_EQ(dump["windows"][1]["hidden"], true);
}

}  // namespace

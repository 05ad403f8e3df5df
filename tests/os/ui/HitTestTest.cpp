// Hit testing from the window down and the responder chain.
#include <gtest/gtest.h>

#include "os/ui/Application.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"
#include "tests/os/ui/UiTestSupport.h"

namespace {

// Builds small window and view trees, then asks the shared application which view a screen point
// lands on, which responder comes next and which controller it reports for the game. Points are
// given in window coordinates, and expected hits follow from the order of adding: the later
// sibling lies in front. Two view subclasses change the search, one through its bounds check and
// one through the search itself. Windows register with the application, so each test holds its own
// in Refs while it asks.
class HitTesting : public uitest::UiTest {};

using os::Ref;
using os::ui::Point;
using os::ui::Rect;
using os::ui::View;
using os::ui::Window;

// A small button whose touch area reaches 20 points beyond each side.
class EnlargedTarget final : public View {
 public:
  using View::View;
  // A negative inset grows the box: bounds of 20 x 20 reach from -20 to 40 on both axes, in the
  // view's own coordinates.
  bool pointInside(Point p) const override { return bounds().insetBy(-20, -20).contains(p); }
};

// Passes every touch through except in a 40 x 40 square at its top left.
class PassThrough final : public View {
 public:
  using View::View;
  View* hitTest(Point p) override {
    View* hit = View::hitTest(p);
    // Only a hit on the view itself is dropped, so a subview outside the square would still be
    // hit. Null lets the search go on to the sibling behind.
    if (hit == this && !Rect(0, 0, 40, 40).contains(p)) return nullptr;
    return hit;
  }
};

TEST_F(HitTesting, HitTestingSkipsHiddenTransparentAndNonInteractiveViews) {
  Ref<Window> window = Window::make();
  window->makeKeyAndVisible();
  Ref<View> below = View::make(Rect(0, 0, 100, 100));
  Ref<View> top = View::make(Rect(0, 0, 100, 100));
  Ref<View> inner = View::make(Rect(10, 10, 20, 20));
  window->addSubview(below);
  window->addSubview(top);
  top->addSubview(inner);
  auto& app = os::ui::Application::shared();
  EXPECT_EQ(app.hitTest(15, 15), inner.get());
  EXPECT_EQ(app.hitTest(50, 50), top.get());
  EXPECT_EQ(app.hitTest(200, 200), window.get());
  struct Case {
    const char* what;
    void (*apply)(View*);
  };
  for (const Case& c : {Case{"hidden", [](View* v) { v->setHidden(true); }},
                        Case{"alpha below 0.01", [](View* v) { v->setAlpha(0.009); }},
                        Case{"no interaction", [](View* v) { v->setUserInteractionEnabled(false); }}}) {
    SCOPED_TRACE(c.what);
    c.apply(top.get());
    // Neither the view nor its subviews take the touch: the one below does.
    EXPECT_EQ(app.hitTest(15, 15), below.get());
    // All three are put back whichever case ran, so the next one tests its own property alone.
    top->setHidden(false);
    top->setAlpha(1);
    top->setUserInteractionEnabled(true);
  }
  // The limit itself still takes touches: 0.01 is hit where 0.009 was not.
  top->setAlpha(0.01);
  EXPECT_EQ(app.hitTest(15, 15), inner.get());
  // A subview outside its superview's bounds is not hit there.
  Ref<View> outside = View::make(Rect(150, 0, 20, 20));
  top->addSubview(outside);
  // The point is within the subview's frame, but its superview ends at x = 100 and turns the point
  // down with all it holds.
  EXPECT_EQ(app.hitTest(155, 5), window.get());
  // A hidden window takes nothing.
  window->setHidden(true);
  EXPECT_EQ(app.hitTest(15, 15), nullptr);
}

TEST_F(HitTesting, HitTestOverridesEnlargeTargetsAndPassTouchesThrough) {
  Ref<Window> window = Window::make();
  window->makeKeyAndVisible();
  Ref<View> back = View::make(Rect(0, 0, 320, 480));
  Ref<View> button = os::make<EnlargedTarget>(Rect(100, 100, 20, 20));
  Ref<View> overlay = os::make<PassThrough>(Rect(0, 0, 320, 480));
  window->addSubview(back);
  back->addSubview(button);
  window->addSubview(overlay);
  auto& app = os::ui::Application::shared();
  EXPECT_EQ(app.hitTest(10, 10), overlay.get());
  EXPECT_EQ(app.hitTest(85, 85), button.get());   // 15 points outside the button
  EXPECT_EQ(app.hitTest(75, 75), back.get());     // beyond the 20 points
  // 39 across from the button's left edge, just short of the 40 where its enlarged area ends.
  EXPECT_EQ(app.hitTest(139, 110), button.get());
}

TEST_F(HitTesting, HigherLevelsAndLaterWindowsAreHitFirst) {
  Ref<Window> alert = Window::make();
  alert->setWindowLevel(os::ui::kWindowLevelAlert);
  Ref<Window> first = Window::make();
  Ref<Window> second = Window::make();
  for (auto* w : {alert.get(), first.get(), second.get()}) w->setHidden(false);
  auto& app = os::ui::Application::shared();
  // The list is not sorted by level: the alert stays first here, yet among the other two the last
  // is hit first.
  EXPECT_EQ(app.windows(), (std::vector<Window*>{alert.get(), first.get(), second.get()}));
  EXPECT_EQ(app.hitTest(1, 1), alert.get());
  alert->setHidden(true);
  EXPECT_EQ(app.hitTest(1, 1), second.get());
  // The application's list does not keep a window alive: dropping the last Ref takes it off, while
  // the hidden alert still counts.
  second.reset();
  EXPECT_EQ(app.windows().size(), 2u);
}

TEST_F(HitTesting, TheResponderChainRunsThroughControllersToTheApplication) {
  Ref<Window> window = Window::make();
  Ref<os::ui::ViewController> root = os::ui::ViewController::make();
  window->setRootViewController(root);
  Ref<View> child = View::make();
  root->view()->addSubview(child);
  EXPECT_EQ(child->nextResponder(), root->view());
  // A controller comes between its view and the view's superview, here the window.
  EXPECT_EQ(root->view()->nextResponder(), root.get());
  EXPECT_EQ(root->nextResponder(), window.get());
  EXPECT_EQ(window->nextResponder(), &os::ui::Application::shared());
  // The root controller's view fills the window.
  EXPECT_EQ(root->view()->frame(), window->bounds());
}

TEST_F(HitTesting, TheGamesControllerIsTheFirstWindowsLastSubviewsController) {
  auto& app = os::ui::Application::shared();
  EXPECT_EQ(app.gameViewController(), nullptr);
  Ref<Window> window = Window::make();
  Ref<os::ui::ViewController> root = os::ui::ViewController::make();
  window->setRootViewController(root);
  Ref<Window> later = Window::make();
  later->makeKeyAndVisible();
  // The later window is key and visible, yet the first one decides, though it was never shown.
  EXPECT_EQ(app.gameViewController(), root.get());
  // A controller's view added last wins.
  Ref<os::ui::ViewController> added = os::ui::ViewController::make();
  window->addSubview(Ref<View>(added->view()));
  EXPECT_EQ(app.gameViewController(), added.get());
  // A plain view last: the root controller.
  window->addSubview(View::make());
  // Only the very last subview is looked at: the added controller's view is still in the window
  // but no longer counts.
  EXPECT_EQ(app.gameViewController(), root.get());
}

}  // namespace

// Where an ad plugin's banner goes: the root controller it finds in the window list, the nine
// position codes over the controller's view (turned for landscape), and the log lines when the
// application has no controller to put it in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/ui/Application.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"
#include "plugin/protocols/ResultWrappers.h"
#include "tests/support/TestSupport.h"

namespace {

using os::Ref;
using os::ui::Rect;
using os::ui::View;
using os::ui::ViewController;
using os::ui::Window;
using tessera::plugin::AdsWrapper;

// The application and its window list are shared by the whole process, so each test starts and
// ends with a reset. Otherwise a window left by one test could be the key window in the next.
class AdsViewTest : public ::testing::Test {
 protected:
  void SetUp() override { os::ui::Application::shared().reset(); }
  void TearDown() override {
    // The tests turn the status bar; it is set upright again here so that the next one starts in
    // portrait.
    os::ui::Application::shared().setStatusBarOrientation(os::ui::kOrientationPortrait);
    os::ui::Application::shared().reset();
  }
  // A window whose root controller's view is 320 x 480.
  Ref<Window> windowWithController(Ref<ViewController>* controller, double level = os::ui::kWindowLevelNormal) {
    // Returns the window and hands its controller out through the pointer. The newest window made
    // here becomes the key window, so the order of calls decides where the plugin looks first.
    Ref<Window> window = Window::make(Rect(0, 0, 320, 480));
    window->setWindowLevel(level);
    *controller = ViewController::make();
    (*controller)->setView(View::make(Rect(0, 0, 320, 480)));
    window->setRootViewController(*controller);
    window->makeKeyAndVisible();
    return window;
  }

  vorta::test::ScopedLogCapture logs_;
};

// Codes 1 to 3 go along the top (centre, left, right), 4 to 6 along the bottom in the same order,
// and 0, 7 or a negative code to the middle. For the 100 x 50 banner in portrait, the centre is
// (320 - 100) / 2 = 110, the right 320 - 100 = 220, the bottom 480 - 50 = 430 and the middle (480
// - 50) / 2 = 215. Landscape swaps the sides: 190, 380, 270 and 135.
TEST_F(AdsViewTest, EachPositionCodePlacesTheBannerOverTheControllersView) {
  Ref<ViewController> controller;
  Ref<Window> window = windowWithController(&controller);
  ASSERT_EQ(AdsWrapper::getCurrentRootViewController(), controller.get());
  struct Case {
    int pos;
    double x, y;  // portrait 320 x 480, then landscape 480 x 320
    double lx, ly;
  };
  const Case cases[] = {
      {1, 110, 0, 190, 0},     {2, 0, 0, 0, 0},       {3, 220, 0, 380, 0},   {4, 110, 430, 190, 270},
      {5, 0, 430, 0, 270},     {6, 220, 430, 380, 270}, {0, 110, 215, 190, 135}, {7, 110, 215, 190, 135},
      {-3, 110, 215, 190, 135},
  };
  // It starts at (5, 5), which is no case's place, so a banner left unmoved fails. The same view
  // is added again for every case and has to stay under the controller's view, with its size kept.
  Ref<View> banner = View::make(Rect(5, 5, 100, 50));
  for (bool landscape : {false, true}) {
    // The test only turns the status bar and leaves the controller's view alone; the swapped sides
    // have to follow from the orientation.
    os::ui::Application::shared().setStatusBarOrientation(landscape ? os::ui::kOrientationLandscapeLeft
                                                                     : os::ui::kOrientationPortrait);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.pos) + (landscape ? " landscape" : " portrait"));
      AdsWrapper::addAdView(banner.get(), c.pos);
      EXPECT_EQ(banner->frame().origin.x, landscape ? c.lx : c.x);
      EXPECT_EQ(banner->frame().origin.y, landscape ? c.ly : c.y);
      EXPECT_EQ(banner->frame().size.width, 100);
      EXPECT_EQ(banner->frame().size.height, 50);
      EXPECT_EQ(banner->superview(), controller->view());
    }
  }
  EXPECT_TRUE(logs_.lines().empty());
}

TEST_F(AdsViewTest, AKeyWindowAboveTheNormalLevelGivesWayToTheFirstNormalOne) {
  Ref<ViewController> normal, alert;
  Ref<Window> first = windowWithController(&normal);
  Ref<Window> over = windowWithController(&alert, os::ui::kWindowLevelAlert);
  ASSERT_EQ(os::ui::Application::shared().keyWindow(), over.get());
  // The key window is at the alert level, so the search passes over it to the first window at the
  // normal level.
  EXPECT_EQ(AdsWrapper::getCurrentRootViewController(), normal.get());
  // A normal key window is taken as it is.
  over->setWindowLevel(os::ui::kWindowLevelNormal);
  // Nothing is remembered between calls: once the key window's level is normal, its controller
  // wins over that of the earlier window.
  EXPECT_EQ(AdsWrapper::getCurrentRootViewController(), alert.get());
  // A window whose first view belongs to no controller falls back to its root controller.
  Ref<Window> bare = Window::make(Rect(0, 0, 320, 480));
  Ref<ViewController> root = ViewController::make();
  bare->addSubview(View::make(Rect(0, 0, 10, 10)));
  bare->makeKeyAndVisible();
  // The key window is at the normal level, so the search ends with it: no controller is found,
  // although the two earlier windows have one.
  EXPECT_EQ(AdsWrapper::getCurrentRootViewController(), nullptr);
  bare->setRootViewController(root);
  EXPECT_EQ(AdsWrapper::getCurrentRootViewController(), root.get());
}

TEST_F(AdsViewTest, WithoutAControllerTheBannerStaysOutAndTheLogSaysWhy) {
  Ref<View> banner = View::make(Rect(5, 5, 100, 50));
  AdsWrapper::addAdView(banner.get(), 1);
  EXPECT_EQ(banner->superview(), nullptr);
  EXPECT_EQ(banner->frame().origin.x, 5);
  // The first line comes from the search for a controller, the second from addAdView giving up.
  // The banner keeps its frame and gets no superview.
  EXPECT_EQ(logs_.lines(), (std::vector<std::string>{"Plugin-x: Could not find a root view controller.",
                                                     "Plugin-x: Can't get the UIViewController object"}));
}

// A controller that keeps its interface upright whatever the status bar does.
class UprightController : public ViewController {
 public:
  int supportedInterfaceOrientations() override { return os::ui::kOrientationMaskPortrait; }
};

TEST_F(AdsViewTest, TheBannerFollowsTheControllersOwnOrientationNotTheStatusBars) {
  Ref<Window> window = Window::make(Rect(0, 0, 320, 480));
  Ref<ViewController> upright = os::make<UprightController>();
  upright->setView(View::make(Rect(0, 0, 320, 480)));
  window->setRootViewController(upright);
  window->makeKeyAndVisible();
  os::ui::Application::shared().setStatusBarOrientation(os::ui::kOrientationLandscapeRight);
  EXPECT_EQ(upright->interfaceOrientation(), os::ui::kOrientationPortrait);
  Ref<View> banner = View::make(Rect(5, 5, 100, 50));
  // Code 6 is the bottom right: (220, 430) by the portrait sides, although the status bar is in
  // landscape. By the turned sides it would be (380, 270), as below.
  AdsWrapper::addAdView(banner.get(), 6);
  EXPECT_EQ(banner->frame().origin.x, 220);
  EXPECT_EQ(banner->frame().origin.y, 430);
  // A controller that allows the turn is shown turned.
  Ref<ViewController> turning;
  // This window becomes the key one, so the next addAdView goes to the turning controller and no
  // longer to the upright one.
  Ref<Window> other = windowWithController(&turning);
  os::ui::Application::shared().setStatusBarOrientation(os::ui::kOrientationLandscapeLeft);
  EXPECT_EQ(turning->interfaceOrientation(), os::ui::kOrientationLandscapeLeft);
  EXPECT_EQ(upright->interfaceOrientation(), os::ui::kOrientationPortrait);
  AdsWrapper::addAdView(banner.get(), 6);
  EXPECT_EQ(banner->frame().origin.x, 380);
  EXPECT_EQ(banner->frame().origin.y, 270);
}

TEST_F(AdsViewTest, NoViewOrNoKeyWindowPlacesNothing) {
  Ref<ViewController> controller;
  Ref<Window> window = windowWithController(&controller);
  // A null view is dropped without a log line, even with a controller ready to take it.
  AdsWrapper::addAdView(nullptr, 1);
  EXPECT_TRUE(controller->view()->subviews().empty());
  EXPECT_TRUE(logs_.lines().empty());
  // Windows but none of them key: no window to look in.
  os::ui::Application::shared().setKeyWindow(nullptr);
  // The window is still there with its root controller, but the search starts from the key window
  // and goes no further without one. Asked directly, it logs its own line and not the one
  // addAdView adds.
  EXPECT_EQ(AdsWrapper::getCurrentRootViewController(), nullptr);
  EXPECT_EQ(logs_.lines(), (std::vector<std::string>{"Plugin-x: Could not find a root view controller."}));
}

}  // namespace

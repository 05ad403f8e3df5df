// Turned windows and the interface turning with the device: where touches land, where views are
// drawn, the rotation calls of the controllers and the status bar's notifications.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/input/TouchSource.h"
#include "os/ui/Application.h"
#include "os/ui/Compositor.h"
#include "os/ui/Driver.h"
#include "os/ui/Screen.h"
#include "os/ui/Touch.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"
#include "tests/os/ui/UiTestSupport.h"

namespace {

using os::Ref;
using os::ui::Application;
using os::ui::Point;
using os::ui::Rect;
using os::ui::Transform;
using os::ui::View;
using os::ui::Window;
using Log = std::vector<std::string>;

constexpr double kQuarter = 1.5707963267948966;

class Orientation : public uitest::UiTest {};

// Notes where its touches were, in its own coordinates.
class Pad final : public View {
 public:
  using View::View;
  void touchesBegan(const os::ui::Touches& t) override { at = t.front()->locationInView(this); }
  Point at{-1, -1};
};

TEST_F(Orientation, ATurnedWindowTakesTouchesAndDrawsWhereItShowsOnTheScreen) {
  // 100 x 200 about (160, 240), a quarter turn: on the screen it covers (60, 190)-(260, 290).
  Ref<Window> window = Window::make(Rect(110, 140, 100, 200));
  window->setTransform(Transform::rotation(kQuarter));
  window->setBackgroundColor(os::ui::Color::rgba(0, 0, 1));
  window->makeKeyAndVisible();
  Ref<Pad> corner = os::make<Pad>(Rect(0, 0, 20, 20));  // the window's own top-left corner
  corner->setBackgroundColor(os::ui::Color::rgba(1, 0, 0));
  window->addSubview(corner);
  auto& app = Application::shared();
  // The window's top left is at the screen's (260, 190) after the turn, its x axis running down.
  EXPECT_EQ(app.hitTest(255, 195), corner.get());
  EXPECT_EQ(app.hitTest(235, 195), window.get());
  EXPECT_EQ(app.hitTest(70, 280), window.get());
  EXPECT_EQ(app.hitTest(130, 150), nullptr);  // inside the unturned frame, outside the window
  os::input::TouchSource::shared().touch(1, os::input::TouchPhase::Began, 255, 193);
  os::input::TouchSource::shared().touch(1, os::input::TouchPhase::Ended, 255, 193);
  EXPECT_NEAR(corner->at.x, 3, 1e-9);
  EXPECT_NEAR(corner->at.y, 5, 1e-9);
  Point centre = os::ui::Driver::screenCenter(corner.get());
  EXPECT_NEAR(centre.x, 250, 1e-9);
  EXPECT_NEAR(centre.y, 200, 1e-9);
  // Drawn turned as well: red at the screen's (240..260, 190..210) points, blue beside it.
  std::vector<std::uint8_t> px = os::ui::Compositor::renderTree(640, 960, 2);
  auto rgba = [&](double x, double y) {
    const std::uint8_t* p = &px[(static_cast<std::size_t>(y * 2) * 640 + static_cast<std::size_t>(x * 2)) * 4];
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(rgba(255, 195), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(rgba(235, 195), (std::vector<int>{0, 0, 255, 255}));
  EXPECT_EQ(rgba(70, 280), (std::vector<int>{0, 0, 255, 255}));
  EXPECT_EQ(rgba(130, 150), (std::vector<int>{0, 0, 0, 0}));
}

// Writes down its rotation calls.
class Turning final : public os::ui::ViewController {
 public:
  Turning(std::string name, int mask, Log* log) : name_(std::move(name)), mask_(mask), log_(log) {}
  int supportedInterfaceOrientations() override { return mask_; }
  void willRotateToInterfaceOrientation(int o, double duration) override {
    log_->push_back(name_ + " will " + std::to_string(o) + " " + std::to_string(duration).substr(0, 4));
  }
  void didRotateFromInterfaceOrientation(int from) override {
    log_->push_back(name_ + " did from " + std::to_string(from));
  }

 private:
  std::string name_;
  int mask_;
  Log* log_;
};

TEST_F(Orientation, TheInterfaceTurnsWithTheDeviceWhenTheKeyWindowsControllerAllowsIt) {
  Log log;
  os::Subscriptions subscriptions;
  for (const char* name : {os::ui::kDeviceOrientationDidChangeNotification,
                           os::ui::kWillChangeStatusBarOrientationNotification,
                           os::ui::kDidChangeStatusBarOrientationNotification})
    subscriptions.add(os::NotificationCenter::defaultCenter().observe(
        name, nullptr, [&log](const os::Notification& n) { log.push_back(n.name); }));
  Ref<Window> window = Window::make();
  Ref<Turning> root = os::make<Turning>("root", os::ui::kOrientationMaskAllButUpsideDown, &log);
  Ref<Turning> child = os::make<Turning>("child", os::ui::kOrientationMaskPortrait, &log);
  root->addChildViewController(child);
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  // A bar across the top that keeps its height and follows the width.
  Ref<View> bar = View::make(Rect(0, 0, 320, 44));
  bar->setAutoresizingMask(os::ui::kFlexibleWidth);
  root->view()->addSubview(bar);
  // A portrait-only window of its own stays as it is.
  Ref<Window> other = Window::make();
  Ref<Turning> portrait = os::make<Turning>("other", os::ui::kOrientationMaskPortrait, &log);
  other->setRootViewController(portrait);
  auto& app = Application::shared();

  // Refused: upside down is not allowed by the key window's controller; only the device's
  // notification is posted.
  EXPECT_FALSE(os::ui::Driver::setOrientation(os::ui::kOrientationPortraitUpsideDown));
  EXPECT_EQ(log, (Log{"UIDeviceOrientationDidChangeNotification"}));
  EXPECT_EQ(app.statusBarOrientation(), 1);
  log.clear();

  ASSERT_TRUE(os::ui::Driver::setOrientation(os::ui::kOrientationLandscapeRight));
  // Will-rotate with the duration for the turning controller and the child it holds, then the
  // status bar; the others are not asked.
  EXPECT_EQ(log, (Log{"UIDeviceOrientationDidChangeNotification", "root will 3 0.30", "child will 3 0.30",
                      "UIApplicationWillChangeStatusBarOrientationNotification",
                      "UIApplicationDidChangeStatusBarOrientationNotification"}));
  EXPECT_EQ(app.statusBarOrientation(), 3);
  View* turned = root->view();
  EXPECT_EQ(turned->bounds(), Rect(0, 0, 480, 320));
  EXPECT_EQ(turned->frame(), Rect(0, 0, 320, 480));
  EXPECT_EQ(bar->frame(), Rect(0, 0, 480, 44));
  EXPECT_EQ(portrait->view()->bounds(), Rect(0, 0, 320, 480));
  // The bar runs down the right edge of the portrait screen; half-way through the turn it is
  // drawn half turned.
  EXPECT_EQ(app.hitTest(300, 240), bar.get());
  os::ui::Driver::advance(0.15);
  Transform shown = turned->presentationTransform();
  EXPECT_NEAR(std::atan2(shown.b, shown.a), kQuarter / 2, 0.05);
  EXPECT_EQ(log.size(), 5u);
  os::ui::Driver::advance(0.15);
  EXPECT_EQ(log, (Log{"UIDeviceOrientationDidChangeNotification", "root will 3 0.30", "child will 3 0.30",
                      "UIApplicationWillChangeStatusBarOrientationNotification",
                      "UIApplicationDidChangeStatusBarOrientationNotification", "root did from 1",
                      "child did from 1"}));
  log.clear();
  EXPECT_FALSE(os::ui::Driver::setOrientation(os::ui::kOrientationLandscapeRight));  // already there

  // The status bar set by the game turns the views back, without rotation calls.
  app.setStatusBarOrientation(os::ui::kOrientationPortrait);
  EXPECT_EQ(turned->bounds(), Rect(0, 0, 320, 480));
  EXPECT_EQ(turned->transform().a, 1);
  EXPECT_EQ(bar->frame(), Rect(0, 0, 320, 44));
  EXPECT_EQ(app.hitTest(10, 10), bar.get());
  EXPECT_EQ(log, (Log{"UIDeviceOrientationDidChangeNotification",  // of the refused turn above
                      "UIApplicationWillChangeStatusBarOrientationNotification",
                      "UIApplicationDidChangeStatusBarOrientationNotification"}));
}

// The application frame stays in portrait terms: the status bar's 20 points come off the edge the
// bar lies along in each orientation, and nothing comes off while the bar is hidden.
TEST_F(Orientation, TheApplicationFrameLeavesOutTheStatusBarAlongItsEdge) {
  Application& app = Application::shared();
  const struct {
    int orientation;
    Rect frame;
  } cases[] = {
      {os::ui::kOrientationPortrait, Rect(0, 20, 320, 460)},
      {os::ui::kOrientationPortraitUpsideDown, Rect(0, 0, 320, 460)},
      {os::ui::kOrientationLandscapeRight, Rect(0, 0, 300, 480)},
      {os::ui::kOrientationLandscapeLeft, Rect(20, 0, 300, 480)},
  };
  for (const auto& c : cases) {
    app.setStatusBarOrientation(c.orientation);
    EXPECT_EQ(os::ui::Screen::applicationFrame(), c.frame) << c.orientation;
    app.setStatusBarHidden(true);
    EXPECT_EQ(os::ui::Screen::applicationFrame(), Rect(0, 0, 320, 480)) << c.orientation;
    app.setStatusBarHidden(false);
  }
  app.setStatusBarOrientation(os::ui::kOrientationPortrait);
}

}  // namespace

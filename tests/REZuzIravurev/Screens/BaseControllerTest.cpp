// The base page controller inside a shown container, through the driver: a field tapped lifts the
// page above the keyboard by the distance of its bottom edge (and not while the previous field is
// still being edited), the page comes back when editing ends, and the tablet's keyboard height.
#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/input/Keyboard.h"
#include "os/ui/Responder.h"
#include "os/ui/TextField.h"
#include "os/ui/Application.h"
#include "os/ui/Screen.h"
#include "os/values/Value.h"

#include <numbers>
#include "tests/REZuzIravurev/Screens/ScreenTestSupport.h"

namespace {

using os::Ref;
using os::ui::Rect;

class KeyboardMoves : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    screentest::ScreenTest::SetUp();
    page = os::make<KYBaseViewController>();
    container = showContainer(page);
    // The content area is at y 17 in the container: fields whose bottom edges are at 300 and
    // 150 in the container's coordinates, and one more in line with the first.
    low = field(Rect(20, 300 - 17 - 30, 200, 30));
    high = field(Rect(20, 150 - 17 - 30, 200, 30));
    // What the page itself posts (the system keyboard posts its own as well).
    for (const char* name : {os::input::kKeyboardDidShowNotification, os::input::kKeyboardWillHideNotification})
      subscriptions.add(os::NotificationCenter::defaultCenter().observe(
          name, page.get(), [this](const os::Notification& n) { log.push_back(n.name); }));
  }
  Ref<os::ui::TextField> field(const Rect& frame) {
    Ref<os::ui::TextField> f = os::ui::TextField::make(frame);
    f->setDelegate(page.get());
    page->view()->addSubview(f);
    return f;
  }
  double pageY() const { return container->view()->frame().minY(); }

  Ref<KYBaseViewController> page;
  Ref<KYSDKRootViewController> container;
  Ref<os::ui::TextField> low, high;
};

TEST_F(KeyboardMoves, AFieldLowOnThePhoneLiftsThePageBy92AndEditingsEndBringsItBack) {
  EXPECT_EQ(os::ui::Screen::applicationFrame().size.height, 460);
  EXPECT_EQ(page->getScrollDistanceWithFirstResponder(low.get()), 460 - (252 + 300));
  EXPECT_EQ(page->getScrollDistanceWithFirstResponder(high.get()), 0);

  ASSERT_TRUE(os::ui::Driver::tap(low.get()));
  EXPECT_TRUE(page->keyboardLock());
  os::ui::Driver::advance(0.25);
  EXPECT_EQ(pageY(), -92);
  EXPECT_EQ(log, (std::vector<std::string>{os::input::kKeyboardDidShowNotification}));

  // Ending the edit posts keyboard-will-hide, which every page answers by moving back to 0.
  os::ui::Responder::firstResponder()->resignFirstResponder();
  os::ui::Driver::advance(0.25);
  EXPECT_EQ(pageY(), 0);
  EXPECT_FALSE(page->keyboardLock());
  EXPECT_EQ(log.back(), os::input::kKeyboardWillHideNotification);

  // A field high enough does not move the page.
  ASSERT_TRUE(os::ui::Driver::tap(high.get()));
  os::ui::Driver::advance(0.25);
  EXPECT_EQ(pageY(), 0);
}

TEST_F(KeyboardMoves, AFieldThatBeginsWhileTheLockIsSetNeitherMovesNorPosts) {
  page->textFieldDidBeginEditing(high.get());
  ASSERT_TRUE(page->keyboardLock());
  log.clear();
  page->textFieldDidBeginEditing(low.get());
  os::ui::Driver::advance(0.25);
  EXPECT_EQ(pageY(), 0);
  EXPECT_TRUE(log.empty());
  // The distance replaces the last offset rather than adding to it.
  page->scrollViewWithDistance(-40);
  page->scrollViewWithDistance(-30);
  os::ui::Driver::advance(0.25);
  EXPECT_EQ(pageY(), -30);
}

// In landscape the visible height is the application frame's width in portrait terms: 300 points
// beside the status bar, over the phone's 198-point landscape keyboard.
TEST_F(KeyboardMoves, InLandscapeTheVisibleHeightIsTheFramesWidthBesideTheStatusBar) {
  os::ui::Application::shared().setStatusBarOrientation(3);
  EXPECT_EQ(page->getScrollDistanceWithFirstResponder(high.get()), 300 - (198 + 150));
  EXPECT_EQ(page->getScrollDistanceWithFirstResponder(low.get()), 300 - (198 + 300));
  os::ui::Application::shared().setStatusBarOrientation(1);
}

TEST_F(KeyboardMoves, TheTransformFollowsTheStatusBarAndNullBecomesNil) {
  EXPECT_EQ(KYBaseViewController::transformForOrientation(), os::ui::Transform::identity());
  os::ui::Application::shared().setStatusBarOrientation(3);
  EXPECT_EQ(KYBaseViewController::transformForOrientation(), os::ui::Transform::rotation(std::numbers::pi / 2));
  EXPECT_EQ(NSNullToNil(os::Null::null()), nullptr);
  Ref<os::Object> empty = os::String::make("");
  EXPECT_EQ(NSNullToNil(empty), empty);
}

}  // namespace

/*
 * Checks how injected touches, taps and SDL window events become batches of touches for one
 * receiver. The fixture registers a receiver that stores each batch in arrival order, so the tests
 * can compare phases, ids and positions afterwards. Delivery happens inside the call: no test here
 * runs the main loop before it looks at the batches. The touch source is shared by the whole
 * process and is reset around each test.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "os/gl/Context.h"
#include "os/input/TouchSource.h"
#include "os/input/WindowInput.h"
#include "tests/support/TestSupport.h"

namespace {

using os::input::TouchPhase;
using os::input::TouchPoint;
using os::input::TouchSource;

// Keeps its own copy of the touches, since the receiver gets them only by reference.
struct Batch {
  TouchPhase phase;
  std::vector<TouchPoint> touches;
};

// A left-button press or release of the window at (x, y).
SDL_Event mouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  e.button.clicks = 1;
  return e;
}

class TouchSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TouchSource::shared().reset();
    TouchSource::shared().setReceiver(
        [this](TouchPhase phase, const std::vector<TouchPoint>& touches) { batches.push_back({phase, touches}); });
  }
  void TearDown() override { TouchSource::shared().reset(); }
  vorta::test::ScopedManualClock clock_;
  std::vector<Batch> batches;
};

TEST_F(TouchSourceTest, InjectedBatchesKeepOrderPhaseAndIds) {
  // The ids are deliberately out of numeric order, so a source that sorted its touches would fail
  // the checks below.
  TouchSource::shared().inject(TouchPhase::Began, {{7, 10, 20}, {3, 30, 40}});
  TouchSource::shared().touch(7, TouchPhase::Moved, 11, 21);
  TouchSource::shared().inject(TouchPhase::Ended, {{3, 30, 40}, {7, 11, 21}});
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].phase, TouchPhase::Began);
  ASSERT_EQ(batches[0].touches.size(), 2u);
  EXPECT_EQ(batches[0].touches[0].id, 7);
  EXPECT_EQ(batches[0].touches[1].id, 3);
  EXPECT_FLOAT_EQ(batches[0].touches[1].y, 40);
  // The manual clock stands still unless advanced, so the time of the touch and the time read here
  // are equal.
  EXPECT_DOUBLE_EQ(batches[0].touches[0].timestamp, os::clock().now());
  EXPECT_EQ(batches[1].phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(batches[1].touches[0].x, 11);
  EXPECT_EQ(batches[2].phase, TouchPhase::Ended);
  EXPECT_EQ(TouchSource::shared().downCount(), 0u);
}

TEST_F(TouchSourceTest, TapUsesAFreshIdThatIsFreeAgainAfterwards) {
  TouchSource::shared().touch(1, TouchPhase::Began, 0, 0);
  // Makes two batches, a Began and an Ended, after the one from touch 1. The third argument comes
  // back as the tap count.
  int id = TouchSource::shared().tap(5, 6, 2);
  EXPECT_EQ(id, 2);  // 1 is down
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[1].phase, TouchPhase::Began);
  EXPECT_EQ(batches[2].phase, TouchPhase::Ended);
  EXPECT_EQ(batches[2].touches[0].tapCount, 2);
  EXPECT_FALSE(TouchSource::shared().isDown(2));
  // The id 2 was released when the first tap ended, while 1 is still down, so the same id is
  // handed out again.
  EXPECT_EQ(TouchSource::shared().tap(5, 6), 2);
}

TEST_F(TouchSourceTest, MouseAndFingersOfTheWindowBecomeTouches) {
  // 320 x 480 points in a window of 640 x 960 screen pixels: the mouse's pixels become points.
  TouchSource::shared().setWindowSize(320, 480, 640, 960);
  SDL_Event e = mouseButton(SDL_MOUSEBUTTONDOWN, 200, 400);
  EXPECT_TRUE(TouchSource::shared().handleSDLEvent(e));
  e = SDL_Event{};
  // The event's own button state stays zero, so it is the earlier press that makes this motion a
  // Moved touch. After the release below, a motion event is refused.
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 220;
  e.motion.y = 420;
  EXPECT_TRUE(TouchSource::shared().handleSDLEvent(e));
  e = mouseButton(SDL_MOUSEBUTTONUP, 220, 420);
  EXPECT_TRUE(TouchSource::shared().handleSDLEvent(e));

  // A mouse event that SDL made from a finger is not a second touch.
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  EXPECT_FALSE(TouchSource::shared().handleSDLEvent(e));
  // Motion without a pressed button is no touch.
  e = SDL_Event{};
  e.type = SDL_MOUSEMOTION;
  EXPECT_FALSE(TouchSource::shared().handleSDLEvent(e));

  e = SDL_Event{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 99;
  // SDL gives finger positions as fractions of the window, so they scale by the size in points:
  // 0.25 of 480 is 120.
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  EXPECT_TRUE(TouchSource::shared().handleSDLEvent(e));
  // Only the type changes; the finger id stays 99, which is how the release finds the touch that
  // the press began.
  e.type = SDL_FINGERUP;
  EXPECT_TRUE(TouchSource::shared().handleSDLEvent(e));

  // Three batches come from the mouse and two from the finger; the two refused events added none.
  ASSERT_EQ(batches.size(), 5u);
  EXPECT_EQ(batches[0].phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(batches[0].touches[0].x, 100);
  EXPECT_FLOAT_EQ(batches[0].touches[0].y, 200);
  EXPECT_EQ(batches[1].phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(batches[1].touches[0].y, 210);
  EXPECT_EQ(batches[1].touches[0].id, batches[0].touches[0].id);
  EXPECT_EQ(batches[2].phase, TouchPhase::Ended);
  EXPECT_EQ(batches[3].phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(batches[3].touches[0].x, 160);  // normalised x 0.5 of 320 points
  EXPECT_FLOAT_EQ(batches[3].touches[0].y, 120);
  EXPECT_EQ(batches[4].touches[0].id, batches[3].touches[0].id);
  EXPECT_EQ(TouchSource::shared().downCount(), 0u);
}

TEST_F(TouchSourceTest, AttachedWindowInputMakesTouchesUntilItsHandleGoes) {
  SDL_Event down = mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
  SDL_Event up = mouseButton(SDL_MOUSEBUTTONUP, 10, 20);
  {
    // The window has as many pixels as points here, so no scaling takes part. The returned handle
    // keeps the input attached, and leaving the block destroys it, after which the same press
    // makes no batch.
    os::Registration input = os::input::attachWindowInput(320, 480, 320, 480);
    os::gl::dispatchWindowEvent(&down);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].phase, TouchPhase::Began);
    os::gl::dispatchWindowEvent(&up);
    EXPECT_EQ(batches.size(), 2u);
  }
  os::gl::dispatchWindowEvent(&down);
  EXPECT_EQ(batches.size(), 2u);
}

TEST_F(TouchSourceTest, WithoutAReceiverTouchesAreDropped) {
  // A tap without a receiver must neither call an empty function nor store its batches for later.
  TouchSource::shared().setReceiver(nullptr);
  TouchSource::shared().tap(1, 1);
  EXPECT_TRUE(batches.empty());
}

}  // namespace

// Touches from the touch source through hit testing, and tap recognisers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/input/TouchSource.h"
#include "os/ui/Driver.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Touch.h"
#include "os/ui/Window.h"
#include "tests/os/ui/UiTestSupport.h"

namespace {

using os::Ref;
using os::input::TouchPhase;
using os::input::TouchSource;
using os::ui::Point;
using os::ui::Rect;
using os::ui::View;
using os::ui::Window;
using uitest::RecordingView;
using Log = std::vector<std::string>;

// Reports touch-down when touched and touch-up-inside when a touch ends inside its bounds (else
// touch-up-outside), as a button does.
class ButtonLike final : public View {
 public:
  // The log is a plain pointer to the fixture's vector, so buttons and recording views write into
  // one list and the order of their entries can be compared.
  ButtonLike(const Rect& frame, Log* log) : View(frame), log_(log) {}
  void touchesBegan(const os::ui::Touches&) override { log_->push_back("touch-down"); }
  void touchesEnded(const os::ui::Touches& t) override {
    // Only the first touch decides. Its location is taken in this view's own coordinates, so it is
    // compared with the bounds and not the frame: a lift at (200, 300) is (180, 270) in a button
    // at (20, 30) sized 80 x 40, which is outside.
    log_->push_back(pointInside(t.front()->locationInView(this)) ? "touch-up-inside" : "touch-up-outside");
  }
  void touchesCancelled(const os::ui::Touches&) override { log_->push_back("touch-cancel"); }

 private:
  Log* log_;
};

class TouchRouting : public uitest::UiTest {
 protected:
  // The base SetUp resets the application and the touch source, so it has to run before the key
  // window is made.
  void SetUp() override {
    uitest::UiTest::SetUp();
    window = Window::make();
    window->makeKeyAndVisible();
  }
  Ref<Window> window;
  Log log;
};

TEST_F(TouchRouting, AButtonLikeViewGetsTouchDownThenTouchUpInside) {
  Ref<ButtonLike> button = os::make<ButtonLike>(Rect(20, 30, 80, 40), &log);
  window->addSubview(button);
  EXPECT_TRUE(os::ui::Driver::tap(button.get()));
  EXPECT_EQ(log, (Log{"touch-down", "touch-up-inside"}));
  // Dragged off before lifting: it still has the touch, which ends outside.
  log.clear();
  // The drag starts inside the button's frame (x 20 to 100, y 30 to 70), so the button takes the
  // touch. Moves leave no entry because ButtonLike does not override touchesMoved.
  os::ui::Driver::drag(Point{30, 40}, Point{200, 300});
  EXPECT_EQ(log, (Log{"touch-down", "touch-up-outside"}));
}

TEST_F(TouchRouting, TheViewThatTookBeganGetsMovedAndEndedWhereverTheFingerGoes) {
  Ref<RecordingView> a = RecordingView::make(Rect(0, 0, 100, 100), "a", &log);
  Ref<RecordingView> b = RecordingView::make(Rect(100, 0, 100, 100), "b", &log);
  b->setMultipleTouchEnabled(true);
  window->addSubview(a);
  window->addSubview(b);
  auto& source = TouchSource::shared();
  // One batch with a finger on each view, then a second finger on b.
  source.inject(TouchPhase::Began, {{1, 10, 10}, {2, 150, 10}});
  source.inject(TouchPhase::Began, {{3, 160, 20}});
  // Fingers 1 and 2 swap sides here. Delivery follows the view that took the began, so a still
  // hears of finger 1 although it is now over b.
  source.inject(TouchPhase::Moved, {{1, 150, 50}, {2, 20, 20}, {3, 161, 21}});
  source.inject(TouchPhase::Ended, {{1, 150, 50}, {2, 20, 20}, {3, 161, 21}});
  // The number in an entry is how many touches the call carried, not a finger's id. Hence b has
  // two separate "began 1" entries, one for each batch, and then a single "moved 2" for both of
  // its fingers.
  EXPECT_EQ(log, (Log{"a began 1", "b began 1", "b began 1", "a moved 1", "b moved 2", "a ended 1", "b ended 2"}));
  // A view without multiple touches takes only its first finger.
  log.clear();
  source.inject(TouchPhase::Began, {{1, 10, 10}});
  source.inject(TouchPhase::Began, {{2, 20, 20}});
  // Finger 2 was not taken by a, so its end is not reported either and the batch of two arrives as
  // "ended 1".
  source.inject(TouchPhase::Ended, {{1, 10, 10}, {2, 20, 20}});
  EXPECT_EQ(log, (Log{"a began 1", "a ended 1"}));
}

TEST_F(TouchRouting, AnExclusiveViewTracksAlone) {
  Ref<RecordingView> a = RecordingView::make(Rect(0, 0, 100, 100), "a", &log);
  Ref<RecordingView> b = RecordingView::make(Rect(100, 0, 100, 100), "b", &log);
  a->setExclusiveTouch(true);
  window->addSubview(a);
  window->addSubview(b);
  auto& source = TouchSource::shared();
  source.inject(TouchPhase::Began, {{1, 10, 10}});
  source.inject(TouchPhase::Began, {{2, 150, 10}});  // blocked while a tracks
  // Finger 2 lifts in the same batch, but its began was blocked, so b logs nothing for it. Lifting
  // finger 1 ends the exclusive tracking, which lets finger 3 start on b.
  source.inject(TouchPhase::Ended, {{1, 10, 10}, {2, 150, 10}});
  source.inject(TouchPhase::Began, {{3, 150, 10}});
  source.inject(TouchPhase::Began, {{4, 10, 10}});  // a starts nothing while b tracks
  source.inject(TouchPhase::Ended, {{3, 150, 10}, {4, 10, 10}});
  EXPECT_EQ(log, (Log{"a began 1", "a ended 1", "b began 1", "b ended 1"}));
}

// It derives from os::Object as well so that a Ref can own it, which lets the test destroy it
// while the recogniser still has it as delegate.
class Refusing final : public os::Object, public os::ui::GestureRecognizerDelegate {
 public:
  bool gestureRecognizerShouldReceiveTouch(os::ui::GestureRecognizer&, const os::ui::Touch&) override {
    ++asked;
    return false;
  }
  int asked = 0;
};

TEST_F(TouchRouting, TapRecognisersRecogniseUnlessDisabledOrRefusedByTheirDelegate) {
  Ref<RecordingView> container = RecordingView::make(Rect(0, 0, 200, 200), "container", &log);
  Ref<RecordingView> child = RecordingView::make(Rect(50, 50, 50, 50), "child", &log);
  window->addSubview(container);
  container->addSubview(child);
  int taps = 0;
  Point where;
  auto tap = os::ui::TapGestureRecognizer::make([&](os::ui::GestureRecognizer& g) {
    ++taps;
    where = g.locationInView(container.get());
  });
  container->addGestureRecognizer(tap);

  // A tap on the subview is the container's recogniser's: the view's touch ends cancelled.
  os::ui::Driver::tapAt(60, 70);
  EXPECT_EQ(taps, 1);
  // The container sits at the window's origin, so the point comes back unchanged. In the child's
  // coordinates it would have been (10, 20).
  EXPECT_EQ(where, (Point{60, 70}));
  EXPECT_EQ(log, (Log{"child began 1", "child cancelled 1"}));
  // A finger that wanders is no tap.
  log.clear();
  os::ui::Driver::drag(Point{60, 70}, Point{90, 70});
  EXPECT_EQ(taps, 1);
  // Just the last entry is checked, since the drag may log moves before it. Ended instead of
  // cancelled shows that the recogniser did not claim the touch.
  EXPECT_EQ(log.back(), "child ended 1");

  struct Case {
    const char* what;
    std::function<void()> block, unblock;
  };
  Ref<Refusing> refusing = os::make<Refusing>();
  // Both cases undo their block at the end, so the second one tests the delegate alone with the
  // recogniser enabled again.
  for (const Case& c : {Case{"disabled", [&] { tap->setEnabled(false); }, [&] { tap->setEnabled(true); }},
                        Case{"delegate refuses", [&] { tap->setDelegate(refusing.get()); },
                             [&] { tap->setDelegate(nullptr); }}}) {
    SCOPED_TRACE(c.what);
    log.clear();
    c.block();
    os::ui::Driver::tapAt(60, 70);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(log, (Log{"child began 1", "child ended 1"}));
    c.unblock();
  }
  // The single question comes from the second case: during the first one the recogniser had no
  // delegate yet.
  EXPECT_EQ(refusing->asked, 1);
  // A delegate that is gone is never asked.
  tap->setDelegate(refusing.get());
  // This drops the test's own reference while the recogniser keeps its delegate set. The next tap
  // is then recognised as if there were no delegate, taking the count from 1 to 2.
  refusing.reset();
  os::ui::Driver::tapAt(60, 70);
  EXPECT_EQ(taps, 2);
}

TEST_F(TouchRouting, ADisabledRecogniserOfAnotherViewDoesNotStopTouches) {
  Ref<RecordingView> v = RecordingView::make(Rect(0, 0, 100, 100), "v", &log);
  window->addSubview(v);
  auto tap = os::ui::TapGestureRecognizer::make();
  tap->setEnabled(false);
  window->addGestureRecognizer(tap);
  os::ui::Driver::tapAt(10, 10);
  // The window is an ancestor of v, so its recogniser could have claimed this tap. Being disabled,
  // it leaves v with a normal end instead of a cancel.
  EXPECT_EQ(log, (Log{"v began 1", "v ended 1"}));
  EXPECT_EQ(tap->view(), window.get());
}

}  // namespace

/*
 * Exercises the worker queue, hand-over to the main thread, one-time calls and timers, with the
 * test's own thread as the main thread. Work queued for that thread runs only when a test drives
 * the loop through runUntil, runUntilIdle or advance, so each test decides when completions and
 * timers happen. State touched by several threads is atomic or under a mutex; counters that only
 * main-thread callbacks change are plain integers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "os/dispatch/GlobalQueue.h"
#include "os/dispatch/MainThread.h"
#include "os/dispatch/Once.h"
#include "os/dispatch/Timer.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace os;

class DispatchTest : public ::testing::Test {
 protected:
  vorta::test::ScopedManualClock clock_;
  RunLoop& loop_ = RunLoop::main();
};

TEST_F(DispatchTest, GlobalQueueRunsWorkOffMainAndCompletesOnMain) {
  auto& queue = GlobalQueue::shared();
  EXPECT_GE(queue.workerCount(), 2u);
  constexpr int kJobs = 16;
  std::mutex mutex;
  std::set<std::thread::id> workers;
  std::atomic<int> offMain{0};
  int completions = 0, completionsOnMain = 0;
  for (int i = 0; i < kJobs; ++i) {
    // The first closure runs on a worker, the second on the main thread. Several workers may
    // insert at once, so the set needs the mutex, while completions does not.
    queue.async(
        [&] {
          if (!loop_.isMainThread() && queue.isWorker()) ++offMain;
          std::lock_guard<std::mutex> lock(mutex);
          workers.insert(std::this_thread::get_id());
        },
        [&] {
          ++completions;
          if (loop_.isMainThread()) ++completionsOnMain;
        });
  }
  ASSERT_TRUE(loop_.runUntil([&] { return completions == kJobs; }, 30.0));
  EXPECT_EQ(offMain, kJobs);
  EXPECT_EQ(completionsOnMain, kJobs);
  EXPECT_EQ(workers.count(std::this_thread::get_id()), 0u);
}

TEST_F(DispatchTest, PerformOnMainAndWaitBlocksTheWorkerUntilTheLoopRanIt) {
  std::atomic<bool> ran{false}, returned{false}, ranOnMain{false};
  std::thread worker([&] {
    performOnMain(
        [&] {
          ranOnMain = loop_.isMainThread();
          ran = true;
        },
        true);
    // Only reached after the main thread ran the task.
    returned = ran.load();
  });
  // The loop must run before the join: the worker stays inside performOnMain until the main thread
  // has run its task, so joining first would leave each waiting for the other.
  EXPECT_TRUE(loop_.runUntil([&] { return ran.load(); }, 30.0));
  worker.join();
  EXPECT_TRUE(ranOnMain);
  EXPECT_TRUE(returned);

  // On the main thread the waiting form runs inline; the other form waits for the next pass.
  int inlineRuns = 0, queued = 0;
  performOnMain([&] { ++inlineRuns; }, true);
  performOnMain([&] { ++queued; }, false);
  EXPECT_EQ(inlineRuns, 1);
  EXPECT_EQ(queued, 0);
  loop_.runUntilIdle();
  EXPECT_EQ(queued, 1);
}

TEST_F(DispatchTest, OnceUnderEightThreadsRunsOneTime) {
  for (int round = 0; round < 20; ++round) {
    // A Once is used up by its first call, so each round needs a new one. The go flag holds the
    // threads back until all eight exist, which makes them reach the guard close together.
    Once once;
    std::atomic<int> runs{0};
    std::atomic<bool> go{false};
    std::atomic<int> sawRun{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&] {
        while (!go) std::this_thread::yield();
        once.call([&] { ++runs; });
        // Nobody passes the guard before the one run has finished.
        if (runs == 1) ++sawRun;
      });
    go = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(sawRun, 8);
  }
}

TEST_F(DispatchTest, TimersRunOnTheManualClockAndStopWhenInvalidated) {
  int ticks = 0;
  Ref<Timer> repeating = Timer::schedule(1.0, true, [&](Timer& t) {
    if (++ticks == 3) t.invalidate();
  });
  EXPECT_TRUE(repeating->isValid());
  loop_.advance(0.99);
  EXPECT_EQ(ticks, 0);
  // This step goes from 0.99 to 5.99 and passes the due times 1, 2, 3, 4 and 5, but the callback
  // invalidates its timer on the third tick, so the count stays at 3.
  loop_.advance(5.0);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(repeating->isValid());

  int once = 0;
  Ref<Timer> oneShot = Timer::schedule(0.3, false, [&](Timer& t) {
    ++once;
    EXPECT_FALSE(t.userInfo());
  });
  loop_.advance(1.0);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(oneShot->isValid());

  // fire() runs it now; a one-shot timer is then done and never fires again.
  int fired = 0;
  Ref<Timer> early = Timer::schedule(10.0, false, [&](Timer&) { ++fired; });
  early->fire();
  // Passes the original due time of 10 seconds, where a timer still scheduled would raise fired to
  // 2.
  loop_.advance(20.0);
  EXPECT_EQ(fired, 1);
}

TEST_F(DispatchTest, ALoopHeldTimerKeepsWhatItsCallbackHoldsUntilInvalidated) {
  auto held = std::make_shared<int>(7);
  std::weak_ptr<int> weak = held;
  Weak<Timer> weakTimer;
  {
    // The callback copies the shared pointer. Once held is reset below, that copy is the only
    // owner, so weak tells whether the callback still exists.
    Ref<Timer> timer = Timer::schedule(1.0, true, [held](Timer&) {});
    weakTimer = Weak<Timer>(timer);
  }
  held.reset();
  loop_.advance(2.0);
  EXPECT_FALSE(weak.expired());
  auto timer = weakTimer.lock();
  ASSERT_TRUE(timer);
  // The local reference keeps the timer itself alive here, so the expired pointer shows that
  // invalidating releases the callback at once and not only when the timer is destroyed.
  timer->invalidate();
  EXPECT_TRUE(weak.expired());
  timer.reset();
  EXPECT_FALSE(weakTimer.lock());
}

TEST_F(DispatchTest, MainThreadOnlyCallsFromAWorkerEndTheProcess) {
  // The statement runs in a child process, and the text is matched against what that child writes
  // to stderr.
  EXPECT_DEATH(
      {
        std::thread t([] { Timer::schedule(1.0, false, [](Timer&) {}); });
        t.join();
      },
      "Timer::schedule must be called on the main thread");
}

}  // namespace

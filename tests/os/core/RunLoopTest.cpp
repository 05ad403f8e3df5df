/*
 * Drives the process's main run loop by hand and checks when timers, posted tasks, synchronous
 * calls, frame sources and pass hooks run, and when they stop. A test queues work, in some cases
 * from a worker thread, then moves time on or runs passes and compares what the callbacks
 * recorded. Callbacks capture locals by reference, so a test has to run, cancel or detach its work
 * and join its worker before those locals go.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "tests/support/TestSupport.h"

namespace {

using os::RunLoop;

class RunLoopTest : public ::testing::Test {
 protected:
  vorta::test::ScopedManualClock clock_;
  RunLoop& loop_ = RunLoop::main();
};

TEST_F(RunLoopTest, TimersFireInDueOrderWithTiesInCreationOrder) {
  std::vector<std::string> order;
  // The timers are created out of due order, so the expected order can come only from their due
  // times; b1 and b2 share 0.2 and fall back on creation order.
  loop_.after(0.3, [&] { order.push_back("c"); });
  loop_.after(0.1, [&] { order.push_back("a"); });
  loop_.after(0.2, [&] { order.push_back("b1"); });
  loop_.after(0.2, [&] { order.push_back("b2"); });
  loop_.advance(0.15);
  EXPECT_EQ(order, (std::vector<std::string>{"a"}));
  // Time now stands at 0.15 + 0.2 = 0.35, past both 0.2 and 0.3, so one advance has to fire three
  // timers in the right order.
  loop_.advance(0.2);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b1", "b2", "c"}));
}

TEST_F(RunLoopTest, ZeroDelayRunsNextPassNotInlineAndCancelStopsCalls) {
  int zero = 0, cancelled = 0, repeats = 0;
  loop_.after(0, [&] { ++zero; });
  EXPECT_EQ(zero, 0);
  auto id = loop_.after(0.5, [&] { ++cancelled; });
  auto rep = loop_.every(1.0, [&] { ++repeats; });
  // Returns although the repeating timer is still set: a timer due in the future does not keep the
  // loop from being idle.
  loop_.runUntilIdle();
  EXPECT_EQ(zero, 1);
  loop_.cancel(id);
  // 3.5 seconds cover the repeats due at 1, 2 and 3, and also the 0.5 at which the cancelled timer
  // would have fired.
  loop_.advance(3.5);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(repeats, 3);
  loop_.cancel(rep);
  loop_.advance(2);
  EXPECT_EQ(repeats, 3);
}

TEST_F(RunLoopTest, PostFromAnotherThreadRunsOnMainThread) {
  std::atomic<bool> onMain{false};
  std::atomic<bool> ran{false};
  std::thread worker([&] {
    loop_.post([&] {
      onMain = loop_.isMainThread();
      ran = true;
    });
  });
  // After the join the task is surely queued, so ran being false shows that post did not run it on
  // the worker.
  worker.join();
  EXPECT_FALSE(ran);
  loop_.runUntilIdle();
  EXPECT_TRUE(ran);
  EXPECT_TRUE(onMain);
}

TEST_F(RunLoopTest, SyncRunsInlineOnMainAndWaitsFromWorkers) {
  bool inlineRan = false;
  loop_.sync([&] { inlineRan = true; });
  EXPECT_TRUE(inlineRan);

  std::atomic<bool> workerSawResult{false};
  int value = 0;
  std::thread worker([&] {
    loop_.sync([&] { value = 42; });
    workerSawResult = (value == 42);
  });
  // The worker blocks in sync until this thread runs its task, so the loop has to turn before the
  // join; joining first would leave both threads waiting.
  EXPECT_TRUE(loop_.runUntil([&] { return workerSawResult.load(); }, 10.0));
  worker.join();
  EXPECT_TRUE(workerSawResult);
}

// A worker's task that the loop drops unrun (a reset clears the queue) ends the worker's wait too.
TEST_F(RunLoopTest, SyncFromAWorkerEndsWhenTheLoopDropsTheTask) {
  std::atomic<bool> returned{false};
  bool ran = false;
  std::thread worker([&] {
    loop_.sync([&] { ran = true; });
    returned = true;
  });
  // The queue is cleared again and again, never run, until the worker's task was in it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // One reset may come before the worker has queued its task, hence the repetition. The deadline
  // is on the steady clock, so real time ends the loop if the worker never returns.
  while (!returned && std::chrono::steady_clock::now() < deadline) {
    loop_.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(returned);
  // A worker still waiting is let go by running its task.
  if (!returned) loop_.runUntil([&] { return returned.load(); }, 10);
  worker.join();
  // Shows that sync returned because its task was dropped, not because it ran.
  EXPECT_FALSE(ran);
}

TEST_F(RunLoopTest, FrameSourceFiresOncePerRefreshInterval) {
  int frames = 0, slow = 0;
  auto source = loop_.addFrameSource(1, [&] { ++frames; });
  auto paused = loop_.addFrameSource(15, [&] { ++slow; });
  for (int i = 0; i < 60; ++i) {
    loop_.advance(1 / 60.0);
    ASSERT_EQ(frames, i + 1) << "after " << i + 1 << " refreshes";
  }
  // The second source fires at each 15th refresh: 60 / 15 = 4. The further second below adds 4
  // more, while the invalidated source stays at 60.
  EXPECT_EQ(slow, 4);
  source.invalidate();
  loop_.advance(1.0);
  EXPECT_EQ(frames, 60);
  EXPECT_EQ(slow, 8);
  paused.invalidate();
}

TEST_F(RunLoopTest, HandlesThatGoDetachFrameSourcesAndPassHooks) {
  int frames = 0, moved = 0, hooks = 0;
  // Declared outside the block so that the source moved into it outlives the handles destroyed at
  // the block's end.
  os::FrameSource kept;
  {
    os::FrameSource source = loop_.addFrameSource(1, [&] { ++frames; });
    os::FrameSource other = loop_.addFrameSource(1, [&] { ++moved; });
    kept = std::move(other);  // a moved handle keeps its source
    os::Registration hook = loop_.addPassHook([&] { ++hooks; });
    loop_.advance(1 / 60.0);
    EXPECT_EQ(frames, 1);
    EXPECT_GE(hooks, 1);
  }
  int hooksBefore = hooks;
  loop_.advance(1.0);
  EXPECT_EQ(frames, 1);  // the destroyed source no longer fires
  EXPECT_EQ(hooks, hooksBefore);
  EXPECT_GE(moved, 60);
  int movedBefore = moved;
  kept = os::FrameSource();  // replacing a handle detaches its source
  loop_.advance(1.0);
  EXPECT_EQ(moved, movedBefore);
}

TEST_F(RunLoopTest, StalledFrameSourceSkipsMissedRefreshes) {
  int frames = 0;
  auto source = loop_.addFrameSource(1, [&] { ++frames; });
  // Moves the clock without running the loop, so some 180 refreshes go by unserved. The next pass
  // fires the source once for the lot, and two more frames make 3.
  clock_.clock().advance(3.0);  // the process was stopped for three seconds
  loop_.runOnce();
  EXPECT_EQ(frames, 1);
  loop_.runFrames(2);
  EXPECT_EQ(frames, 3);
  source.invalidate();
}

TEST_F(RunLoopTest, TaskPostedWhileDrainingRunsInTheNextPass) {
  int passes = 0;
  // The function captures itself by reference to post itself again, so it has to stay alive until
  // the last pass has run.
  std::function<void()> again = [&] {
    if (++passes < 3) loop_.post(again);
  };
  loop_.post(again);
  loop_.runOnce();
  EXPECT_EQ(passes, 1);
  // The first pass left one task queued; it posts a third, which posts nothing more, so the loop
  // goes idle at 3.
  loop_.runUntilIdle();
  EXPECT_EQ(passes, 3);
}

// What a task holds may use the loop when it goes (a delayed perform releasing its target, which
// schedules or cancels more): the loop destroys tasks outside its lock, however they leave it.
TEST_F(RunLoopTest, ATaskWhoseEndUsesTheLoopGoesWhenCancelledResetOrRun) {
  struct UsesLoopWhenGone {
    UsesLoopWhenGone(RunLoop& loop, int& ended) : loop(loop), ended(ended) {}
    UsesLoopWhenGone(const UsesLoopWhenGone&) = delete;
    ~UsesLoopWhenGone() {
      loop.cancel(loop.after(1, [] {}));
      ++ended;
    }
    RunLoop& loop;
    int& ended;
  };
  auto holding = [&](int& ended) {
    // Shared ownership lets the callback be copied while the held object stays single: its
    // destructor counts once, when the last copy goes.
    auto held = std::make_shared<UsesLoopWhenGone>(loop_, ended);
    return [held] {};
  };
  int cancelled = 0, reset = 0, ran = 0;
  loop_.cancel(loop_.after(5, holding(cancelled)));
  EXPECT_EQ(cancelled, 1);
  loop_.after(0.5, holding(ran));
  loop_.advance(1);
  EXPECT_EQ(ran, 1);
  loop_.after(5, holding(reset));
  loop_.every(5, holding(reset));
  loop_.post(holding(reset));
  loop_.reset();
  // One each for the delayed, the repeating and the posted task, none of which has run.
  EXPECT_EQ(reset, 3);
}

}  // namespace

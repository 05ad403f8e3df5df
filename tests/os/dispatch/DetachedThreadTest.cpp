#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "os/dispatch/DetachedThread.h"
#include "os/dispatch/MainThread.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace os;

// Detached threads run off the main thread, are counted while they run, and hand their results
// back through the main loop; the wait is bounded and tells whether they all ended.
TEST(DetachedThreadTest, CountedOffMainWithResultsOnMainAndABoundedWait) {
  vorta::test::ScopedManualClock clock;
  RunLoop& loop = RunLoop::main();
  std::mutex mutex;
  std::condition_variable cv;
  bool release = false;
  std::atomic<int> offMain{0};
  int resultsOnMain = 0;
  for (int i = 0; i < 3; ++i) {
    detachThread([&] {
      if (!loop.isMainThread()) ++offMain;
      std::unique_lock<std::mutex> lock(mutex);
      cv.wait(lock, [&] { return release; });
      performOnMain([&] { if (loop.isMainThread()) ++resultsOnMain; }, false);
    });
  }
  EXPECT_EQ(runningDetachedThreads(), 3);
  EXPECT_FALSE(waitForDetachedThreads(0.01));  // all three still blocked
  {
    std::lock_guard<std::mutex> lock(mutex);
    release = true;
  }
  cv.notify_all();
  ASSERT_TRUE(waitForDetachedThreads(10));
  EXPECT_EQ(runningDetachedThreads(), 0);
  EXPECT_EQ(offMain.load(), 3);
  EXPECT_EQ(resultsOnMain, 0);  // queued, not run inline
  loop.runUntilIdle();
  EXPECT_EQ(resultsOnMain, 3);
}

}  // namespace

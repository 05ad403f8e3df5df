#include "os/dispatch/DetachedThread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace os {

namespace {

// The longest the process waits at exit for running threads (a forum request's 5 s time-out and
// a little more).
constexpr double kExitWaitSeconds = 6;

struct DetachedThreads {
  std::mutex mutex;
  std::condition_variable ended;
  int running = 0;

  // Destroyed at exit before the main run loop (made after it): the last running threads get
  // their bounded time to end.
  ~DetachedThreads() { wait(kExitWaitSeconds); }

  bool wait(double seconds) {
    std::unique_lock<std::mutex> lock(mutex);
    return ended.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return running == 0; });
  }
};

DetachedThreads& detachedThreads() {
  RunLoop::main();  // made first, so it goes after the threads' table
  static DetachedThreads threads;
  return threads;
}

}  // namespace

void detachThread(Task task) {
  DetachedThreads& threads = detachedThreads();
  {
    std::lock_guard<std::mutex> lock(threads.mutex);
    ++threads.running;
  }
  std::thread([&threads, task = std::move(task)]() mutable {
    task();
    task = nullptr;  // what the task held goes before the thread counts as ended
    std::lock_guard<std::mutex> lock(threads.mutex);
    --threads.running;
    threads.ended.notify_all();
  }).detach();
}

int runningDetachedThreads() {
  DetachedThreads& threads = detachedThreads();
  std::lock_guard<std::mutex> lock(threads.mutex);
  return threads.running;
}

bool waitForDetachedThreads(double seconds) { return detachedThreads().wait(seconds); }

}  // namespace os

#pragma once
// The global concurrent queue: a fixed pool of worker threads that runs submitted work off the
// main thread, in no promised order. A completion given with the work runs on the main run loop
// after it. The pool is joined at exit; work still queued then is dropped.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "os/foundation/RunLoop.h"

namespace os {

class GlobalQueue {
 public:
  static GlobalQueue& shared();

  explicit GlobalQueue(unsigned workers);
  ~GlobalQueue();
  GlobalQueue(const GlobalQueue&) = delete;
  GlobalQueue& operator=(const GlobalQueue&) = delete;

  // Any thread.
  void async(Task work);
  // Any thread: `work` on a worker, then `completionOnMain` posted to the main run loop.
  void async(Task work, Task completionOnMain);

  unsigned workerCount() const { return static_cast<unsigned>(threads_.size()); }
  // Whether the calling thread is one of this queue's workers.
  bool isWorker() const;

 private:
  void workerLoop();

  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Task> queue_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

}  // namespace os

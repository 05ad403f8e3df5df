/*
 * Runs tasks on a small pool of worker threads that take them from one queue in the order they
 * were added. Several run at once, so they may finish in another order. The mutex covers the queue
 * and the stop flag, and the condition variable wakes workers when either changes.
 */
#include "os/dispatch/GlobalQueue.h"

#include <algorithm>

namespace os {

GlobalQueue& GlobalQueue::shared() {
  // hardware_concurrency may return 0 when the count is unknown; the clamp then gives two workers.
  static GlobalQueue queue(std::clamp(std::thread::hardware_concurrency(), 2u, 4u));
  return queue;
}

GlobalQueue::GlobalQueue(unsigned workers) {
  threads_.reserve(workers);
  for (unsigned i = 0; i < std::max(1u, workers); ++i) threads_.emplace_back([this] { workerLoop(); });
}

GlobalQueue::~GlobalQueue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    // Waiting tasks are dropped; a task already running is finished, since join waits for it.
    queue_.clear();
  }
  cv_.notify_all();
  for (auto& t : threads_) t.join();
}

void GlobalQueue::async(Task work) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    queue_.push_back(std::move(work));
  }
  cv_.notify_one();
}

void GlobalQueue::async(Task work, Task completionOnMain) {
  async([work = std::move(work), completion = std::move(completionOnMain)]() mutable {
    work();
    if (completion) RunLoop::main().post(std::move(completion));
  });
}

bool GlobalQueue::isWorker() const {
  auto me = std::this_thread::get_id();
  return std::any_of(threads_.begin(), threads_.end(), [me](const std::thread& t) { return t.get_id() == me; });
}

void GlobalQueue::workerLoop() {
  for (;;) {
    Task task;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    // Runs without the mutex, so a task may call async itself.
    task();
  }
}

}  // namespace os

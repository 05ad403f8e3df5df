/*
 * Keeps started threads in one mutex-guarded list, from which a wait or the exit of the process
 * joins them.
 */
#include "TesseraAudio/linux/OperationQueue.h"

#include <mutex>
#include <thread>
#include <vector>

namespace TesseraAudio {

namespace {

struct Threads {
  std::mutex mutex;
  std::vector<std::thread> running;
  ~Threads() {
    for (auto& t : running) {
      if (t.joinable()) t.join();
    }
  }
};

Threads& threads() {
  static Threads t;
  return t;
}

}  // namespace

void OperationQueue::addOperation(std::function<void()> operation) {
  std::lock_guard<std::mutex> lock(threads().mutex);
  threads().running.emplace_back(std::move(operation));
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
  // Joining happens outside the lock, so a running operation can still add another; the loop
  // repeats until it finds the list empty.
  for (;;) {
    std::vector<std::thread> batch;
    {
      std::lock_guard<std::mutex> lock(threads().mutex);
      batch.swap(threads().running);
    }
    if (batch.empty()) return;
    for (auto& t : batch) t.join();
  }
}

}  // namespace TesseraAudio

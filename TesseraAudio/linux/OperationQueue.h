#pragma once
// A new queue per call whose one operation runs on a thread of its own, as the audio engine's
// asynchronous set-up and loading need. Threads are joined when they are waited for and at exit.
#include <functional>

namespace TesseraAudio {

class OperationQueue {
 public:
  static void addOperation(std::function<void()> operation);
  // Blocks until every operation started so far has finished.
  static void waitUntilAllOperationsAreFinished();
};

}  // namespace TesseraAudio

#pragma once
// Detached threads: a task on a thread of its own that nobody joins. The threads are counted;
// before the main run loop goes at exit, the process waits (bounded) for those still running, so
// none outlives what it reaches. Results go back to the main thread through performOnMain.
#include "os/foundation/RunLoop.h"

namespace os {

// Any thread: runs `task` on a new detached thread.
void detachThread(Task task);

// How many detached threads are running now.
int runningDetachedThreads();

// Blocks until no detached thread runs or `seconds` (real time) have passed; whether none runs.
// Tests call it to let every started request end (their replies are then queued on the main loop).
bool waitForDetachedThreads(double seconds);

}  // namespace os

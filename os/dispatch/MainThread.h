#pragma once
// The main-thread rules of the platform kit's stand-ins: work handed to the main run loop from any
// thread, with or without waiting, and the check that a main-thread-only call is on it.
#include "os/foundation/RunLoop.h"

namespace os {

// Ends the process with "<what> must be called on the main thread" when called on another thread.
void assertMainThread(const char* what);

// Runs `task` on the main thread. With `wait`: inline on the main thread, otherwise the caller
// blocks until the main loop ran it (a thread the main thread waits for must not wait here).
// Without: queued for a later pass, also when called on the main thread.
void performOnMain(Task task, bool wait);

}  // namespace os

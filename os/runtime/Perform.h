#pragma once
// Calls by selector that run later or elsewhere, all on the main run loop and its clock: on the
// main thread (waiting or not), after a delay, and from a timer. Each keeps its target and
// argument alive until the call has run (or the delayed call was cancelled). A target that does
// not answer the selector when the call runs gets nothing, and one line in the log.
#include <string>

#include "os/dispatch/Timer.h"
#include "os/foundation/RunLoop.h"
#include "os/runtime/Runtime.h"

namespace os::runtime {

// Any thread. With `wait` the caller blocks until the main thread ran it (inline on main).
void performOnMain(const Ref<Object>& target, std::string selector, Ref<Object> argument, bool wait);
// Main run loop, after `seconds`; cancel(id) on the main loop before it runs drops the call.
TimerId performAfterDelay(const Ref<Object>& target, std::string selector, Ref<Object> argument, double seconds);
// Main thread: a timer calling the selector with the timer itself as the argument (a selector
// without argument is called without).
Ref<Timer> scheduleTimer(double seconds, const Ref<Object>& target, std::string selector, Ref<Object> userInfo,
                         bool repeats);

}  // namespace os::runtime

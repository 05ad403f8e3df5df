/*
 * Both helpers lean on the main run loop: one asks it which thread is calling, the other chooses
 * between sync and post.
 */
#include "os/dispatch/MainThread.h"

#include <string>

#include "os/foundation/Log.h"

namespace os {

void assertMainThread(const char* what) {
  if (!RunLoop::main().isMainThread()) fatal(std::string(what) + " must be called on the main thread");
}

void performOnMain(Task task, bool wait) {
  if (wait)
    RunLoop::main().sync(std::move(task));
  else
    RunLoop::main().post(std::move(task));
}

}  // namespace os

/*
 * Packs a target, a selector and an argument into closures for the main run loop or a timer. Each
 * closure ends in performLogged, so the selector is looked up when the call runs, and a class
 * registered after scheduling still answers.
 */
#include "os/runtime/Perform.h"

#include <typeinfo>

#include "os/dispatch/MainThread.h"
#include "os/foundation/Log.h"

namespace os::runtime {

namespace {

// A null target is dropped without a log line. The C++ type name stands in when the target's class
// has no record.
void performLogged(Object* target, const std::string& selector, const Ref<Object>& argument) {
  if (!target) return;
  if (!perform(target, selector, argument).responded()) {
    auto cls = classOf(target);
    log("runtime: %s does not answer %s", cls ? cls->name().c_str() : typeid(*target).name(), selector.c_str());
  }
}

}  // namespace

void performOnMain(const Ref<Object>& target, std::string selector, Ref<Object> argument, bool wait) {
  // The os:: qualifier is needed: unqualified, the name finds this function first, which takes no
  // closure.
  os::performOnMain([target, selector = std::move(selector), argument = std::move(argument)] {
    performLogged(target.get(), selector, argument);
  }, wait);
}

TimerId performAfterDelay(const Ref<Object>& target, std::string selector, Ref<Object> argument, double seconds) {
  return RunLoop::main().after(seconds, [target, selector = std::move(selector), argument = std::move(argument)] {
    performLogged(target.get(), selector, argument);
  });
}

Ref<Timer> scheduleTimer(double seconds, const Ref<Object>& target, std::string selector, Ref<Object> userInfo,
                         bool repeats) {
  return Timer::schedule(
      seconds, repeats,
      [target, selector = std::move(selector)](Timer& timer) { performLogged(target.get(), selector, Ref<Object>(&timer)); },
      std::move(userInfo));
}

}  // namespace os::runtime

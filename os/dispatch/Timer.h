#pragma once
// A timer on the main run loop (and so on the process clock: tests step it with a manual clock).
// While scheduled, the loop keeps the timer, and with it what its callback holds, alive: a
// repeating timer until it is invalidated, a one-shot timer until it has fired.
#include <functional>

#include "os/foundation/RunLoop.h"
#include "os/values/Object.h"

namespace os {

class Timer final : public Object {
 public:
  using Callback = std::function<void(Timer&)>;

  // Main thread. A repeating timer fires every `seconds` (at least 0.1 ms); a one-shot timer
  // once, `seconds` from now (0: the next pass).
  static Ref<Timer> schedule(double seconds, bool repeats, Callback callback, Ref<Object> userInfo = nullptr);

  // Main thread: no call after it returns; the loop lets go of the timer.
  void invalidate();
  bool isValid() const { return valid_; }
  // Main thread: runs the callback now; a one-shot timer is then invalidated.
  void fire();

  double interval() const { return interval_; }
  bool repeats() const { return repeats_; }
  const Ref<Object>& userInfo() const { return userInfo_; }

  ~Timer() override;

 private:
  Timer() = default;
  void fired();

  TimerId id_ = 0;
  double interval_ = 0;
  bool repeats_ = false;
  bool valid_ = false;
  Callback callback_;
  Ref<Object> userInfo_;
};

}  // namespace os

#include "os/dispatch/Timer.h"

#include <algorithm>

#include "os/dispatch/MainThread.h"

namespace os {

Ref<Timer> Timer::schedule(double seconds, bool repeats, Callback callback, Ref<Object> userInfo) {
  assertMainThread("Timer::schedule");
  Ref<Timer> timer(new Timer());
  timer->repeats_ = repeats;
  timer->interval_ = repeats ? std::max(seconds, 0.0001) : std::max(seconds, 0.0);
  timer->callback_ = std::move(callback);
  timer->userInfo_ = std::move(userInfo);
  timer->valid_ = true;
  // The loop's task holds the timer; it goes when the loop drops the task.
  auto task = [timer] { timer->fired(); };
  timer->id_ = repeats ? RunLoop::main().every(timer->interval_, task) : RunLoop::main().after(timer->interval_, task);
  return timer;
}

Timer::~Timer() = default;

void Timer::fired() {
  if (!valid_) return;
  Ref<Timer> self(this);
  Callback callback = callback_;
  if (callback) callback(*this);
  if (!repeats_) invalidate();
}

void Timer::fire() {
  assertMainThread("Timer::fire");
  fired();
}

void Timer::invalidate() {
  assertMainThread("Timer::invalidate");
  if (!valid_) return;
  valid_ = false;
  // What the callback holds, and the timer itself, are let go of outside the loop's lock: a
  // destructor they run may use the loop again.
  Ref<Timer> self(this);
  Callback callback = std::move(callback_);
  callback_ = nullptr;
  Ref<Object> info = std::move(userInfo_);
  RunLoop::main().cancel(id_);
}

}  // namespace os

/*
 * Reads time from the system clocks or from a hand-stepped pair of readings, and routes callers to
 * whichever clock is installed. The installed pointer is atomic and null stands for the real
 * clock, so nothing needs setting up before the first call. The manual clock changes both its
 * readings under one mutex.
 */
#include "os/foundation/Clock.h"

#include <chrono>
#include <thread>

namespace os {

double RealClock::now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool RealClock::timeOfDay(timeval& out) { return gettimeofday(&out, nullptr) == 0; }

double RealClock::unixTime() const {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

ManualClock::ManualClock(double start, double wallStart) : now_(start), wall_(wallStart) {}

double ManualClock::now() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return now_;
}

bool ManualClock::timeOfDay(timeval& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (failNext_) {
    failNext_ = false;
    return false;
  }
  double whole = static_cast<double>(static_cast<long long>(wall_));
  out.tv_sec = static_cast<time_t>(whole);
  out.tv_usec = static_cast<suseconds_t>((wall_ - whole) * 1e6 + 0.5);
  // Rounding to the nearest microsecond can reach a full second: a wall time of 5.9999997 gives
  // 999999.7 + 0.5, cut to 1000000, which becomes 6 s and 0 µs.
  if (out.tv_usec >= 1000000) {
    out.tv_sec += 1;
    out.tv_usec -= 1000000;
  }
  return true;
}

double ManualClock::unixTime() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return wall_;
}

void ManualClock::advance(double seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (seconds < 0) seconds = 0;
  now_ += seconds;
  wall_ += seconds;
}

void ManualClock::setNow(double seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The wall clock moves by the same step, not to the same value: going from 1000 to 1005 adds 5
  // to it. An earlier target changes neither.
  if (seconds > now_) {
    wall_ += seconds - now_;
    now_ = seconds;
  }
}

void ManualClock::setWallClock(double unixSeconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  wall_ = unixSeconds;
}

void ManualClock::failNextTimeOfDay() {
  std::lock_guard<std::mutex> lock(mutex_);
  failNext_ = true;
}

namespace {
RealClock& realClock() {
  static RealClock c;
  return c;
}
std::atomic<Clock*>& installed() {
  static std::atomic<Clock*> c{nullptr};
  return c;
}
}  // namespace

Clock& clock() {
  Clock* c = installed().load(std::memory_order_acquire);
  return c ? *c : realClock();
}

Clock* setClock(Clock* c) {
  Clock* prev = installed().exchange(c, std::memory_order_acq_rel);
  // Not null even when nothing was installed, so a caller can hand the result back to setClock
  // later.
  return prev ? prev : &realClock();
}

void sleepFor(double seconds) {
  Clock& c = clock();
  if (c.isManual()) {
    // The cast is valid only while ManualClock is the one class whose isManual returns true.
    static_cast<ManualClock&>(c).advance(seconds);
    return;
  }
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace os

#pragma once
// Time sources. Everything that waits or measures time asks the installed clock, so tests can
// step time exactly with a ManualClock instead of sleeping.
#include <sys/time.h>

#include <atomic>
#include <mutex>

namespace os {

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic seconds since an arbitrary origin.
  virtual double now() const = 0;
  // Time of day with microseconds; false when the read fails.
  virtual bool timeOfDay(timeval& out) = 0;
  // Seconds since the Unix epoch (wall clock).
  virtual double unixTime() const = 0;
  virtual bool isManual() const { return false; }
};

class RealClock final : public Clock {
 public:
  double now() const override;
  bool timeOfDay(timeval& out) override;
  double unixTime() const override;
};

// A clock that only moves when told to. The wall clock moves with it and can be set separately.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(double start = 1000.0, double wallStart = 1700000000.0);
  double now() const override;
  bool timeOfDay(timeval& out) override;
  double unixTime() const override;
  bool isManual() const override { return true; }

  void advance(double seconds);
  void setNow(double seconds);  // never moves backwards for the monotonic reading
  void setWallClock(double unixSeconds);
  void failNextTimeOfDay();

 private:
  mutable std::mutex mutex_;
  double now_;
  double wall_;
  bool failNext_ = false;
};

// The process clock; a RealClock unless a test installs another.
Clock& clock();
// Installs `c` (not owned; null restores the real clock). Returns the previous one.
Clock* setClock(Clock* c);

// Sleeps for the given time on the real clock; with a manual clock installed it advances it
// instead, so retry loops run instantly in tests.
void sleepFor(double seconds);

}  // namespace os

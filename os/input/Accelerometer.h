#pragma once
// The device accelerometer. There is no hardware: samples are injected (by tests or a demo) and
// reach the handler on the next pass of the main run loop. Without a handler the accelerometer
// is off and samples are dropped. Main thread only.
#include <functional>

namespace os::input {

struct AccelerationSample {
  double x = 0, y = 0, z = 0;  // in g, on the portrait device axes
  double timestamp = 0;        // seconds
};

using AccelerationHandler = std::function<void(const AccelerationSample&)>;

class Accelerometer {
 public:
  static Accelerometer& shared();

  // An empty handler switches the accelerometer off.
  void setHandler(AccelerationHandler handler);
  bool isActive() const { return static_cast<bool>(handler_); }

  void setInterval(double seconds) { interval_ = seconds; }
  double interval() const { return interval_; }

  // Delivered on the next pass to the handler installed at that time.
  void inject(double x, double y, double z, double timestamp);

  // Drops the handler and the samples not yet delivered.
  void reset();

 private:
  Accelerometer() = default;
  AccelerationHandler handler_;
  double interval_ = 0;
  unsigned long generation_ = 0;  // samples injected before a reset are dropped
};

}  // namespace os::input

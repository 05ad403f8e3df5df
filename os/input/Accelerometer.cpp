/*
 * Queues each injected sample on the main run loop, stamped with the current generation, so that
 * it runs later against whichever handler is installed then.
 */
#include "os/input/Accelerometer.h"

#include "os/foundation/RunLoop.h"

namespace os::input {

Accelerometer& Accelerometer::shared() {
  static Accelerometer* accelerometer = new Accelerometer();
  return *accelerometer;
}

void Accelerometer::setHandler(AccelerationHandler handler) { handler_ = std::move(handler); }

void Accelerometer::inject(double x, double y, double z, double timestamp) {
  AccelerationSample sample{x, y, z, timestamp};
  unsigned long generation = generation_;
  os::RunLoop::main().post([this, sample, generation] {
    if (generation != generation_) return;
    // Copy: the handler may replace itself while it runs.
    AccelerationHandler handler = handler_;
    if (handler) handler(sample);
  });
}

void Accelerometer::reset() {
  handler_ = nullptr;
  interval_ = 0;
  // Makes queued samples fail their generation check: one injected at 0 is dropped once this is 1.
  ++generation_;
}

}  // namespace os::input

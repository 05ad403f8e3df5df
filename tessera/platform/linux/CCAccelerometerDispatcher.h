#pragma once
// The platform side of the accelerometer: takes the device's samples, turns their axes by the
// interface orientation and hands them to the one callback. One shared instance.
#include <functional>

#include "tessera/input/Acceleration.h"

namespace os::input {
struct AccelerationSample;
}

namespace tessera {

class CCAccelerometerDispatcher {
public:
    using Callback = std::function<void(Acceleration*)>;

    static CCAccelerometerDispatcher* sharedAccelerometerDispather();
    ~CCAccelerometerDispatcher();

    // A non-empty callback makes this dispatcher the device accelerometer's handler; an empty one
    // switches the device accelerometer off.
    void addDelegate(const Callback& callback);
    void setAccelerometerInterval(double seconds);
    // The device's sample callback.
    void accelerometer(const os::input::AccelerationSample& sample);

private:
    CCAccelerometerDispatcher();
    Callback _callback;
    Acceleration* _acceleration;  // the one record filled and passed for every sample
};

}  // namespace tessera

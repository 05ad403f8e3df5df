#pragma once
// The director's front to the platform accelerometer: one callback receives the samples.
#include <functional>

#include "tessera/input/Acceleration.h"

namespace tessera {

class Accelerometer {
public:
    using Callback = std::function<void(Acceleration*)>;

    // A copy goes to the platform dispatcher; an empty callback switches the accelerometer off.
    void setDelegate(const Callback& callback);
    void setAccelerometerInterval(float seconds);
};

}  // namespace tessera

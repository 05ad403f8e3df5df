/*
 * Forwards the sample callback and the interval to the shared platform dispatcher; it stores
 * nothing, so every Accelerometer object drives the same dispatcher.
 */
#include "tessera/input/Accelerometer.h"

#include "tessera/platform/linux/CCAccelerometerDispatcher.h"

namespace tessera {

void Accelerometer::setDelegate(const Callback& callback) {
    CCAccelerometerDispatcher::sharedAccelerometerDispather()->addDelegate(callback);
}

void Accelerometer::setAccelerometerInterval(float seconds) {
    CCAccelerometerDispatcher::sharedAccelerometerDispather()->setAccelerometerInterval(seconds);
}

}  // namespace tessera

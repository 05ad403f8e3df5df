/*
 * Passes device acceleration samples to a single callback, with the axes turned to suit the
 * interface orientation. Setting a callback installs a handler on the shared device accelerometer,
 * and that handler feeds each sample through accelerometer(). One record is reused for all
 * samples, so a receiver that wants to keep the values must copy them.
 */
#include "tessera/platform/linux/CCAccelerometerDispatcher.h"

#include "os/input/Accelerometer.h"
#include "tessera/platform/linux/StatusBarOrientation.h"

namespace tessera {

namespace {
CCAccelerometerDispatcher* s_sharedDispatcher = nullptr;
}

CCAccelerometerDispatcher* CCAccelerometerDispatcher::sharedAccelerometerDispather() {
    if (!s_sharedDispatcher) s_sharedDispatcher = new CCAccelerometerDispatcher();
    return s_sharedDispatcher;
}

CCAccelerometerDispatcher::CCAccelerometerDispatcher() : _acceleration(new Acceleration()) {}

CCAccelerometerDispatcher::~CCAccelerometerDispatcher() {
    if (s_sharedDispatcher == this) s_sharedDispatcher = nullptr;
    // The installed handler captures this object, so it has to be removed before the object goes
    // away.
    os::input::Accelerometer::shared().setHandler(nullptr);
    _callback = nullptr;
    delete _acceleration;
}

void CCAccelerometerDispatcher::addDelegate(const Callback& callback) {
    // A new callback replaces the previous one; there is no list of delegates.
    _callback = callback;
    if (_callback)
        os::input::Accelerometer::shared().setHandler(
            [this](const os::input::AccelerationSample& sample) { accelerometer(sample); });
    else
        os::input::Accelerometer::shared().setHandler(nullptr);
}

void CCAccelerometerDispatcher::setAccelerometerInterval(double seconds) {
    os::input::Accelerometer::shared().setInterval(seconds);
}

void CCAccelerometerDispatcher::accelerometer(const os::input::AccelerationSample& sample) {
    if (!_callback) return;
    _acceleration->x = sample.x;
    _acceleration->y = sample.y;
    _acceleration->z = sample.z;
    _acceleration->timestamp = sample.timestamp;
    // The cases below overwrite x before they compute y, so the original x is kept here. In
    // LandscapeRight a sample of (0.5, -1) becomes (1, 0.5). Orientations without a case keep the
    // device's axes.
    double x0 = _acceleration->x;
    switch (getStatusBarOrientation()) {
        case kInterfaceOrientationPortraitUpsideDown:
            _acceleration->x = -_acceleration->y;
            _acceleration->y = -x0;
            break;
        case kInterfaceOrientationLandscapeRight:
            _acceleration->x = -_acceleration->y;
            _acceleration->y = x0;
            break;
        case kInterfaceOrientationLandscapeLeft:
            _acceleration->x = _acceleration->y;
            _acceleration->y = -x0;
            break;
        default:
            break;
    }
    // A copy: the callback may replace itself while it runs.
    Callback callback = _callback;
    callback(_acceleration);
}

}  // namespace tessera

#pragma once
// One accelerometer sample, in g on the axes of the interface orientation.
namespace tessera {

struct Acceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;  // seconds
};

}  // namespace tessera

#pragma once
// The angle actions turn the short way: a turn (degrees) is brought into -180..180 by at most one
// correction each way.
namespace tessera {

inline float shortTurn(float delta) {
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return delta;
}

}  // namespace tessera

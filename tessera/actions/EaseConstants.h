#pragma once
// The float constants the ease curves compute with.
namespace tessera::ease {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kHalfPi = 1.5707964f;

}  // namespace tessera::ease

/*
 * Computes a value on one of three curves from a progress and two end values.
 */
#include "TesseraAudio/linux/CDFloatInterpolator.h"

#include <cmath>

namespace TesseraAudio {

bool CDFloatInterpolator::init(int type, float startVal, float endVal) {
  interpolationType_ = type;
  start_ = startVal;
  end_ = endVal;
  return true;
}

float CDFloatInterpolator::interpolate(float t) const {
  const float s = start_;
  const float e = end_;
  if (t >= 1.0f) return e;
  switch (interpolationType_) {
    case kIT_Linear:
      return s + (e - s) * t;
    case kIT_SCurve: {
      // Eases both ends: t = 0.25 gives 0.15625.
      float u = static_cast<float>(double(t) * double(t) * (3.0 - 2.0 * double(t)));
      return s + u * (e - s);
    }
    case kIT_Exponential:
      if (e > s) {
        // The rising formula gives about -0.00002 at zero, not 0, so the exact start is returned.
        if (t == 0.0f) return s;
        return s + (std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f) * (e - s);
      }
      // Falling from 1 to 0, t = 0.5 gives 0.03125.
      return s + (e - s) * (1.0f - std::pow(2.0f, -10.0f * t));
    default:
      return 0.0f;
  }
}

}  // namespace TesseraAudio

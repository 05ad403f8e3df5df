#pragma once
// Maps a progress t (0 to 1) to a value between a start and an end along a curve: 0 linear,
// 1 S-curve, 2 exponential; any other type answers 0.0. t at or above 1 answers the end value;
// t below 0 is not clamped.
#include "tessera/base/Object.h"

namespace TesseraAudio {

enum tCDInterpolationType { kIT_Linear = 0, kIT_SCurve = 1, kIT_Exponential = 2 };

class CDFloatInterpolator : public tessera::Object {
 public:
  bool init(int type, float startVal, float endVal);
  float interpolate(float t) const;

  float start() const { return start_; }
  void setStart(float value) { start_ = value; }
  float end() const { return end_; }
  void setEnd(float value) { end_ = value; }
  int interpolationType() const { return interpolationType_; }
  void setInterpolationType(int type) { interpolationType_ = type; }

 private:
  float start_ = 0.0f;
  float end_ = 0.0f;
  int interpolationType_ = kIT_Linear;
};

}  // namespace TesseraAudio

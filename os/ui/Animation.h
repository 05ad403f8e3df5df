#pragma once
// View animations. A change made inside an animation (the block form or between begin and
// commit) takes its end value at once, as the model reads it; what is drawn moves from the value
// shown before to the end value over the duration on the run loop's clock, along the curve. The
// completion runs once, at the end time. Animated: frame, bounds, centre, transform, alpha and the
// background colour. Main thread only.
#include <functional>
#include <string>

namespace os::ui {

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

struct AnimationOptions {
  double delay = 0;
  AnimationCurve curve = AnimationCurve::EaseInOut;
};

// The block form: `animations` makes the changes; `completion` (given whether it ran to its end)
// runs once at the end time.
void animate(double duration, const std::function<void()>& animations,
             std::function<void(bool finished)> completion = nullptr, AnimationOptions options = {});

// The begin/commit form: changes between beginAnimations and commitAnimations are animated with
// the duration, delay and curve set in between; the did-stop call runs once at the end time.
void beginAnimations(const std::string& name = {});
void setAnimationDuration(double seconds);
void setAnimationDelay(double seconds);
void setAnimationCurve(AnimationCurve curve);
void setAnimationDidStop(std::function<void(const std::string& name, bool finished)> didStop);
void commitAnimations();

// Whether changes are being recorded for an animation now.
bool isAnimating();

// The seconds on the clock that animations run by (the process clock, which tests step).
double mediaTime();

// The part of an animation done at `fraction` of its time, along `curve` (0 to 1).
double curveValue(AnimationCurve curve, double fraction);

}  // namespace os::ui

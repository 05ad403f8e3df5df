/*
 * Moves one property of a target along a curve as progress is fed in. modify() asks the
 * interpolator for a value and hands it to the subclass, which writes volume, gain, pan, pitch or
 * master gain; at the end it can also stop the target. init() must succeed first, because the
 * other methods use the interpolator unchecked.
 */
#include "TesseraAudio/linux/CDPropertyModifier.h"

#include "TesseraAudio/linux/CDFloatInterpolator.h"
#include "TesseraAudio/linux/CDLongAudioSource.h"
#include "TesseraAudio/linux/CDSoundEngine.h"
#include "TesseraAudio/linux/CDSoundSource.h"
#include "tessera/base/Create.h"

namespace TesseraAudio {

CDPropertyModifier::CDPropertyModifier() = default;
CDPropertyModifier::~CDPropertyModifier() = default;

bool CDPropertyModifier::init(tessera::Object* target, int interpolationType, float startVal, float endVal) {
  // An unsuitable target is refused before anything is stored, as the subclass methods use
  // typedTarget() without a test.
  if (!acceptsTarget(target)) return false;
  target_ = target;
  startValue_ = startVal;
  endValue_ = endVal;
  interpolator_ = tessera::makeRetained<CDFloatInterpolator>(&CDFloatInterpolator::init, interpolationType, startVal, endVal);
  stopTargetWhenComplete_ = false;
  return interpolator_ != nullptr;
}

void CDPropertyModifier::modify(float t) {
  if (t < 1.0f) {
    // A linear fade from 1 to 0 at t = 0.25 sets 0.75.
    _setTargetProperty(interpolator_->interpolate(t));
    return;
  }
  // The stored end value is used directly, so the last step is exact for every curve type, even an
  // unknown one.
  _setTargetProperty(endValue_);
  if (stopTargetWhenComplete_) _stopTarget();
}

void CDPropertyModifier::setStartValue(float value) {
  // The value lives here and in the interpolator, and both must change together. A stale end value
  // would make the final step jump.
  startValue_ = value;
  interpolator_->setStart(value);
}

void CDPropertyModifier::setEndValue(float value) {
  endValue_ = value;
  interpolator_->setEnd(value);
}

int CDPropertyModifier::interpolationType() const { return interpolator_->interpolationType(); }

void CDPropertyModifier::setInterpolationType(int type) { interpolator_->setInterpolationType(type); }

void CDLongAudioSourceFader::_setTargetProperty(float value) { typedTarget()->setVolume(value); }
float CDLongAudioSourceFader::_getTargetProperty() { return typedTarget()->volume(); }
// Pausing, unlike stopping, leaves the source marked as paused, so resumeBackgroundMusic() can
// continue it after a fade.
void CDLongAudioSourceFader::_stopTarget() { typedTarget()->pause(); }

void CDSoundSourceFader::_setTargetProperty(float value) { typedTarget()->setGain(value); }
float CDSoundSourceFader::_getTargetProperty() { return typedTarget()->gain(); }
void CDSoundSourceFader::_stopTarget() { typedTarget()->stop(); }

void CDSoundSourcePanner::_setTargetProperty(float value) { typedTarget()->setPan(value); }
float CDSoundSourcePanner::_getTargetProperty() { return typedTarget()->pan(); }
void CDSoundSourcePanner::_stopTarget() { typedTarget()->stop(); }

void CDSoundSourcePitchBender::_setTargetProperty(float value) { typedTarget()->setPitch(value); }
float CDSoundSourcePitchBender::_getTargetProperty() { return typedTarget()->pitch(); }
void CDSoundSourcePitchBender::_stopTarget() { typedTarget()->stop(); }

void CDSoundEngineFader::_setTargetProperty(float value) { typedTarget()->setMasterGain(value); }
float CDSoundEngineFader::_getTargetProperty() { return typedTarget()->masterGain(); }
// The target is the whole engine, so completion stops all its sounds.
void CDSoundEngineFader::_stopTarget() { typedTarget()->stopAllSounds(); }

}  // namespace TesseraAudio

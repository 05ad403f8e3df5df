#pragma once
// Drives one float property of a target along an interpolator: the caller advances t and calls
// modify(t); at t >= 1 the property takes the end value and, when asked, the target is stopped.
// The subclasses bind the modifier to the volumes, gains, pans and pitches of the audio objects.
#include <typeinfo>

#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"

namespace TesseraAudio {

class CDFloatInterpolator;
class CDLongAudioSource;
class CDSoundEngine;
class CDSoundSource;

class CDPropertyModifier : public tessera::Object {
 public:
  CDPropertyModifier();
  ~CDPropertyModifier() override;
  // Keeps the target; false for a target of the wrong class.
  bool init(tessera::Object* target, int interpolationType, float startVal, float endVal);
  void modify(float t);

  float startValue() const { return startValue_; }
  void setStartValue(float value);
  float endValue() const { return endValue_; }
  void setEndValue(float value);
  int interpolationType() const;
  void setInterpolationType(int type);
  bool stopTargetWhenComplete() const { return stopTargetWhenComplete_; }
  void setStopTargetWhenComplete(bool stop) { stopTargetWhenComplete_ = stop; }
  tessera::Object* target() const { return target_; }

  // Hooks of the subclasses; here they do nothing and the property reads 0.0.
  virtual void _setTargetProperty(float) {}
  virtual float _getTargetProperty() { return 0.0f; }
  virtual void _stopTarget() {}
  virtual const std::type_info& _allowableType() const { return typeid(tessera::Object); }

 protected:
  // Whether the target is of the class the hooks work on.
  virtual bool acceptsTarget(tessera::Object* target) const { return target != nullptr; }

 private:
  tessera::Retained<CDFloatInterpolator> interpolator_;
  float startValue_ = 0.0f;
  float endValue_ = 0.0f;
  tessera::Retained<tessera::Object> target_;
  bool stopTargetWhenComplete_ = false;
};

// A modifier whose target must be a T.
template <typename T>
class CDTypedModifier : public CDPropertyModifier {
 public:
  const std::type_info& _allowableType() const override { return typeid(T); }

 protected:
  bool acceptsTarget(tessera::Object* target) const override { return dynamic_cast<T*>(target) != nullptr; }
  T* typedTarget() const { return static_cast<T*>(target()); }
};

// Fades a long-sound channel's volume; completion pauses it.
class CDLongAudioSourceFader : public CDTypedModifier<CDLongAudioSource> {
 public:
  void _setTargetProperty(float value) override;
  float _getTargetProperty() override;
  void _stopTarget() override;
};

// Fades a reserved source's gain; completion stops it.
class CDSoundSourceFader : public CDTypedModifier<CDSoundSource> {
 public:
  void _setTargetProperty(float value) override;
  float _getTargetProperty() override;
  void _stopTarget() override;
};

// Pans a reserved source; completion stops it.
class CDSoundSourcePanner : public CDTypedModifier<CDSoundSource> {
 public:
  void _setTargetProperty(float value) override;
  float _getTargetProperty() override;
  void _stopTarget() override;
};

// Bends a reserved source's pitch; completion stops it.
class CDSoundSourcePitchBender : public CDTypedModifier<CDSoundSource> {
 public:
  void _setTargetProperty(float value) override;
  float _getTargetProperty() override;
  void _stopTarget() override;
};

// Fades the sound engine's master gain; completion stops every sound.
class CDSoundEngineFader : public CDTypedModifier<CDSoundEngine> {
 public:
  void _setTargetProperty(float value) override;
  float _getTargetProperty() override;
  void _stopTarget() override;
};

}  // namespace TesseraAudio

#pragma once
// A list of interrupt targets that pass mute and enable changes on to every member.
#include "TesseraAudio/linux/CDProtocols.h"
#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"

namespace tessera {
class Array;
}

namespace TesseraAudio {

class CDAudioInterruptTargetGroup : public tessera::Object, public CDAudioInterruptProtocol {
 public:
  CDAudioInterruptTargetGroup();
  ~CDAudioInterruptTargetGroup() override;
  bool init();

  // The target first takes the group's mute and enabled values. Objects that are no interrupt
  // target are not added.
  void addAudioInterruptTarget(tessera::Object* target);
  void removeAudioInterruptTarget(tessera::Object* target);

  bool mute() override { return mute_; }
  void setMute(bool mute) override;
  bool enabled() override { return enabled_; }
  void setEnabled(bool enabled) override;

 private:
  bool mute_ = false;
  bool enabled_ = true;
  tessera::Retained<tessera::Array> children_;
};

}  // namespace TesseraAudio

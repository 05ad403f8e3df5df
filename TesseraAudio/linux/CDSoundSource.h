#pragma once
// A source of the sound engine reserved for one caller: no play of the engine takes it while this
// object lives. It knows the engine only weakly: once the engine is gone, it no longer calls it.
#include <AL/al.h>

#include <memory>

#include "TesseraAudio/linux/CDProtocols.h"
#include "tessera/base/Object.h"

namespace TesseraAudio {

class CDSoundEngine;

class CDSoundSource : public tessera::Object, public CDAudioTransportProtocol, public CDAudioInterruptProtocol {
 public:
  CDSoundSource() = default;
  ~CDSoundSource() override;
  bool init(ALuint sourceId, unsigned sourceIndex, CDSoundEngine* engine);

  void setPitch(float pitch);
  float pitch();
  void setGain(float gain);
  float gain();
  void setPan(float pan);
  float pan();
  void setLooping(bool looping);
  bool looping();
  bool isPlaying();

  bool play() override;
  bool pause() override;
  bool stop() override;
  bool rewind() override;

  // Attaches the engine's buffer of that id (stopping the source first).
  void setSoundId(int soundId);
  int soundId() const { return _soundId; }
  float durationInSeconds();

  bool mute() override { return mute_; }
  void setMute(bool mute) override;
  bool enabled() override { return enabled_; }
  void setEnabled(bool enabled) override;
  int lastError() const { return lastError_; }

  ALuint sourceId() const { return _sourceId; }
  unsigned sourceIndex() const { return _sourceIndex; }
  // The engine records the id of a buffer it attached.
  void storeSoundId(int soundId) { _soundId = soundId; }

 private:
  CDSoundEngine* liveEngine() const;
  void readError() { lastError_ = alGetError(); }

  int lastError_ = AL_NO_ERROR;
  ALuint _sourceId = 0;
  unsigned _sourceIndex = 0;
  CDSoundEngine* _engine = nullptr;
  std::weak_ptr<const void> engineAlive_;
  int _soundId = -1;
  float _preMuteGain = 1.0f;
  bool enabled_ = true;
  bool mute_ = false;
};

}  // namespace TesseraAudio

/*
 * Drives one OpenAL source: each AL call is followed by readError(), which stores the code that
 * play, pause, stop and rewind turn into their result. Mute and enabled are flags kept here on top
 * of AL: mute sets the wanted gain aside while the source is at 0, and disabling stops the source
 * and refuses play. Calls to the engine go through liveEngine(), so they are skipped once the
 * engine's life token has expired.
 */
#include "TesseraAudio/linux/CDSoundSource.h"

#include <AL/alc.h>

#include "TesseraAudio/linux/CDConfig.h"
#include "TesseraAudio/linux/CDSoundEngine.h"
#include "os/foundation/NotificationCenter.h"

namespace TesseraAudio {

bool CDSoundSource::init(ALuint sourceId, unsigned sourceIndex, CDSoundEngine* engine) {
  _sourceId = sourceId;
  _sourceIndex = sourceIndex;
  _engine = engine;
  engineAlive_ = engine ? engine->lifeToken() : std::weak_ptr<const void>();
  enabled_ = true;
  mute_ = false;
  alGetSourcef(_sourceId, AL_GAIN, &_preMuteGain);
  readError();
  return true;
}

CDSoundSource::~CDSoundSource() {
  // Unlocking by index lets the engine use this source for its own plays again.
  if (CDSoundEngine* engine = liveEngine()) engine->_lockSource(static_cast<int>(_sourceIndex), false);
}

// _engine is not cleared when the engine goes, so the token must be tested before the pointer is
// used. A null engine given to init leaves an empty token, which also counts as expired.
CDSoundEngine* CDSoundSource::liveEngine() const { return engineAlive_.expired() ? nullptr : _engine; }

void CDSoundSource::setPitch(float pitch) {
  alSourcef(_sourceId, AL_PITCH, pitch);
  readError();
}

float CDSoundSource::pitch() {
  ALfloat value = 0.0f;
  alGetSourcef(_sourceId, AL_PITCH, &value);
  readError();
  return value;
}

void CDSoundSource::setGain(float gain) {
  if (mute_) {
    // Set to 0.3 while muted, the source stays silent, gain() answers 0.3, and unmuting applies
    // 0.3.
    _preMuteGain = gain;
    return;
  }
  alSourcef(_sourceId, AL_GAIN, gain);
  readError();
}

float CDSoundSource::gain() {
  if (mute_) return _preMuteGain;
  ALfloat value = 0.0f;
  alGetSourcef(_sourceId, AL_GAIN, &value);
  readError();
  return value;
}

void CDSoundSource::setPan(float pan) {
  alSource3f(_sourceId, AL_POSITION, pan, 0.0f, 0.0f);
  readError();
}

float CDSoundSource::pan() {
  ALfloat x = 0.0f, y = 0.0f, z = 0.0f;
  alGetSource3f(_sourceId, AL_POSITION, &x, &y, &z);
  readError();
  return x;
}

void CDSoundSource::setLooping(bool looping) {
  alSourcei(_sourceId, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
  readError();
}

bool CDSoundSource::looping() {
  ALfloat value = 0.0f;
  alGetSourcef(_sourceId, AL_LOOPING, &value);
  readError();
  return static_cast<int>(value) != 0;
}

bool CDSoundSource::isPlaying() {
  ALint state = AL_INITIAL;
  alGetSourcei(_sourceId, AL_SOURCE_STATE, &state);
  readError();
  return state == AL_PLAYING;
}

bool CDSoundSource::play() {
  if (!enabled_) return false;
  alSourcePlay(_sourceId);
  readError();
  if (lastError_ != AL_NO_ERROR) {
    if (!alcGetCurrentContext()) os::NotificationCenter::defaultCenter().post(kCDN_BadAlContext);
    return false;
  }
  return true;
}

bool CDSoundSource::pause() {
  alSourcePause(_sourceId);
  readError();
  return lastError_ == AL_NO_ERROR;
}

bool CDSoundSource::stop() {
  alSourceStop(_sourceId);
  readError();
  return lastError_ == AL_NO_ERROR;
}

bool CDSoundSource::rewind() {
  alSourceRewind(_sourceId);
  readError();
  return lastError_ == AL_NO_ERROR;
}

void CDSoundSource::setSoundId(int soundId) {
  if (CDSoundEngine* engine = liveEngine()) engine->_soundSourceAttachToBuffer(this, soundId);
}

float CDSoundSource::durationInSeconds() {
  CDSoundEngine* engine = liveEngine();
  return engine ? engine->bufferDurationInSeconds(_soundId) : -1.0f;
}

void CDSoundSource::setMute(bool mute) {
  if (mute == mute_) return;
  if (mute) {
    // gain() must be read before mute_ is set; afterwards it would only return the old
    // _preMuteGain.
    _preMuteGain = gain();
    alSourcef(_sourceId, AL_GAIN, 0.0f);
    readError();
    mute_ = true;
  } else {
    // Cleared first, because setGain would otherwise just store the value and leave the source at
    // 0.
    mute_ = false;
    setGain(_preMuteGain);
  }
}

void CDSoundSource::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!enabled) stop();
}

}  // namespace TesseraAudio

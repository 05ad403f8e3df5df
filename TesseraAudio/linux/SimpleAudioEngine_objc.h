#pragma once
// The shared audio engine object behind the facade TesseraAudio::SimpleAudioEngine: it joins the
// audio manager (music), the manager's sound engine (effects) and a buffer manager that maps
// effect files to loaded buffers. It keeps the platform layer's class name, outside the facade's
// namespace. Main thread.
#include <string>

#include "TesseraAudio/linux/CDProtocols.h"
#include "tessera/base/Object.h"

namespace TesseraAudio {
class CDSoundSource;
class CDAudioManager;
class CDSoundEngine;
class CDBufferManager;
}  // namespace TesseraAudio

class SimpleAudioEngine : public tessera::Object, public TesseraAudio::CDAudioInterruptProtocol {
 public:
  // The shared instance, made on the first call.
  static SimpleAudioEngine* sharedEngine();
  // Tears the audio engine down: manager, sound engine, buffer manager and the shared instance.
  static void end();

  ~SimpleAudioEngine() override;
  bool init();

  void preloadBackgroundMusic(const std::string& filePath);
  void playBackgroundMusic(const std::string& filePath);
  void playBackgroundMusic(const std::string& filePath, bool loop);
  void stopBackgroundMusic();
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  void rewindBackgroundMusic();
  bool isBackgroundMusicPlaying();
  bool willPlayBackgroundMusic();

  float backgroundMusicVolume();
  void setBackgroundMusicVolume(float volume);
  float effectsVolume();
  void setEffectsVolume(float volume);

  unsigned int playEffect(const std::string& filePath, bool loop);
  unsigned int playEffect(const std::string& filePath, bool loop, float pitch, float pan, float gain);
  void stopEffect(unsigned int soundId);
  void pauseEffect(unsigned int soundId);
  void resumeEffect(unsigned int soundId);
  void stopAllEffects();
  void pauseAllEffects();
  void resumeAllEffects();
  void preloadEffect(const std::string& filePath);
  void unloadEffect(const std::string& filePath);
  // A source for the file under the caller's control (autoreleased), or null.
  TesseraAudio::CDSoundSource* soundSourceForFile(const std::string& filePath);

  bool mute() override { return mute_; }
  void setMute(bool mute) override;
  bool enabled() override { return enabled_; }
  void setEnabled(bool enabled) override;

  // The collaborators of the live engine (null when there is none).
  static TesseraAudio::CDAudioManager* audioManager();
  static TesseraAudio::CDSoundEngine* soundEngine();
  static TesseraAudio::CDBufferManager* bufferManager();

 private:
  SimpleAudioEngine() = default;
  // Refuses (fatally) a second instance while the shared one lives.
  static SimpleAudioEngine* alloc();

  bool mute_ = false;
  bool enabled_ = true;
};

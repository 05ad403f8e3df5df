#pragma once
// The owner of the audio side of the game: the audio session's category by mode, the sound
// engine, and two long-sound channels of which channel 0 carries the background music. It follows
// audio-session interruptions and a lost OpenAL context, and optionally the application's resign,
// activate and terminate events.
#include <string>

#include "TesseraAudio/linux/CDConfig.h"
#include "TesseraAudio/linux/CDLongAudioSource.h"
#include "TesseraAudio/linux/CDProtocols.h"
#include "os/audio/AudioSession.h"
#include "os/foundation/NotificationCenter.h"
#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"

namespace tessera {
class Array;
}

namespace TesseraAudio {

class CDSoundEngine;

class CDAudioManager : public tessera::Object,
                       public CDLongAudioSourceDelegate,
                       public CDAudioInterruptProtocol,
                       public os::audio::AudioSessionDelegate {
 public:
  using CompletionSelector = void (tessera::Object::*)();

  // The shared manager, made in the configured mode (2 unless configured) on the first call.
  static CDAudioManager* sharedManager();
  static tAudioManagerState sharedManagerState();
  // The shared manager when there is one; never makes one.
  static CDAudioManager* existingManager();
  static void configure(int mode);
  // Makes the shared manager on an operation queue's thread.
  static void initAsynchronously(int mode);
  static void end();

  ~CDAudioManager() override;
  bool init(int mode);

  void setMode(int mode);
  int mode() const { return _mode; }
  bool audioSessionSetActive(bool active);
  bool audioSessionSetCategory(const std::string& category);
  const std::string& audioSessionCategory() const { return _audioSessionCategory; }
  bool audioSessionActive() const { return _audioSessionActive; }
  bool isOtherAudioPlaying();
  bool isDeviceMuted();

  CDLongAudioSource* audioSourceForChannel(int channel);
  CDLongAudioSource* audioSourceLoad(const std::string& filePath, int channel);
  CDLongAudioSource* backgroundMusic() const { return backgroundMusic_; }
  CDSoundEngine* soundEngine() const { return soundEngine_; }
  bool willPlayBackgroundMusic() const { return willPlayBackgroundMusic_; }

  void preloadBackgroundMusic(const std::string& filePath);
  void playBackgroundMusic(const std::string& filePath, bool loop);
  void stopBackgroundMusic();
  void pauseBackgroundMusic();
  void rewindBackgroundMusic();
  void resumeBackgroundMusic();
  bool isBackgroundMusicPlaying();
  // The listener is not owned.
  void setBackgroundMusicCompletionListener(tessera::Object* listener, CompletionSelector selector);

  bool mute() override { return _mute; }
  void setMute(bool mute) override;
  bool enabled() override { return enabled_; }
  void setEnabled(bool enabled) override;

  void setResignBehavior(int resignBehavior, bool autoHandle);
  void applicationWillResignActive();
  void applicationDidBecomeActive();
  void applicationWillTerminate();

  // Audio session interruptions.
  void beginInterruption() override { audioSessionInterrupted(); }
  void endInterruption() override { audioSessionResumed(); }
  void audioSessionInterrupted();
  void audioSessionResumed();
  void badAlContextHandler();

  void cdAudioSourceDidFinishPlaying(CDLongAudioSource* audioSource) override;

  bool interrupted() const { return _interrupted; }
  bool resigned() const { return _resigned; }

 private:
  CDAudioManager() = default;
  // Refuses (fatally) a second instance while the shared one lives.
  static CDAudioManager* alloc();

  tessera::Retained<CDSoundEngine> soundEngine_;
  CDLongAudioSource* backgroundMusic_ = nullptr;  // channel 0, kept by the channel array
  tessera::Retained<tessera::Array> audioSourceChannels_;
  std::string _audioSessionCategory;
  int _mode = kAMM_FxPlusMusicIfNoOtherAudio;
  CompletionSelector backgroundMusicCompletionSelector_ = nullptr;
  tessera::Object* backgroundMusicCompletionListener_ = nullptr;
  bool willPlayBackgroundMusic_ = false;
  bool _mute = false;
  bool _resigned = false;
  bool _interrupted = false;
  bool _audioSessionActive = false;
  bool enabled_ = true;
  bool _isObservingAppEvents = false;
  int _resignBehavior = kAMRBDoNothing;
  os::Subscriptions observers_;
};

// The operation that makes the shared manager on its queue's thread.
class CDAsynchInitialiser {
 public:
  void main();
};

}  // namespace TesseraAudio

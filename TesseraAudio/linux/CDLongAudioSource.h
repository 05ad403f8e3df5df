/*
 * Declares a long-sound source that sits between its owner and a music player: commands go down to
 * the player, and finish and file-change events come back up through the delegate.
 */
#pragma once
// One long-sound channel: a music player for the loaded file, with volume, loops, mute and enable
// kept across loads.
#include <memory>
#include <string>

#include "TesseraAudio/linux/CDProtocols.h"
#include "os/audio/MusicPlayer.h"
#include "tessera/base/Object.h"

namespace TesseraAudio {

class CDLongAudioSource;

// Both events have empty defaults, so a delegate overrides just those it needs; CDAudioManager
// takes only the finish event.
class CDLongAudioSourceDelegate {
 public:
  virtual ~CDLongAudioSourceDelegate() = default;
  virtual void cdAudioSourceDidFinishPlaying(CDLongAudioSource*) {}
  virtual void cdAudioSourceFileDidChange(CDLongAudioSource*) {}
};

class CDLongAudioSource : public tessera::Object,
                          public CDAudioInterruptProtocol,
                          public os::audio::MusicPlayerDelegate {
 public:
  CDLongAudioSource();
  ~CDLongAudioSource() override;
  bool init();

  void load(const std::string& filePath);
  void play();
  void stop();
  void pause();
  void rewind();
  void resume();
  bool isPlaying();

  float volume() const { return volume_; }
  void setVolume(float volume);
  bool mute() override { return mute_; }
  void setMute(bool mute) override;
  bool enabled() override { return enabled_; }
  void setEnabled(bool enabled) override;
  int numberOfLoops() const { return numberOfLoops_; }
  void setNumberOfLoops(int loops);
  bool backgroundMusic() const { return backgroundMusic_; }
  void setBackgroundMusic(bool backgroundMusic) { backgroundMusic_ = backgroundMusic; }
  CDLongAudioSourceDelegate* delegate() const { return delegate_; }
  // The delegate must be reset to null before it dies, as the manager's destructor does.
  void setDelegate(CDLongAudioSourceDelegate* delegate) { delegate_ = delegate; }
  // Null before the first load or when no player could be made. Loading another file destroys the
  // player, so the pointer should not be kept.
  os::audio::MusicPlayer* audioSourcePlayer() const { return audioSourcePlayer_.get(); }
  const std::string& audioSourceFilePath() const { return audioSourceFilePath_; }
  bool paused() const { return paused_; }
  bool systemPaused() const { return systemPaused_; }
  void setSystemPaused(bool systemPaused) { systemPaused_ = systemPaused; }
  int state() const { return state_; }

  // The player's delegate calls.
  void musicPlayerDidFinishPlaying(os::audio::MusicPlayer* player, bool successfully) override;
  void musicPlayerBeginInterruption(os::audio::MusicPlayer* player) override;
  void musicPlayerEndInterruption(os::audio::MusicPlayer* player) override;

 private:
  std::unique_ptr<os::audio::MusicPlayer> audioSourcePlayer_;
  std::string audioSourceFilePath_;
  int numberOfLoops_ = 0;
  // The wanted volume, kept unchanged while muting sets the player to 0.
  float volume_ = 1.0f;
  CDLongAudioSourceDelegate* delegate_ = nullptr;  // not owned
  bool mute_ = false;
  bool enabled_ = true;
  bool backgroundMusic_ = false;
  // Set by pause() and cleared by play(), stop(), rewind() and resume().
  bool paused_ = false;
  // Marks a channel that was playing when the application resigned; play() clears it.
  bool systemPaused_ = false;
  // 0 until the first load(), then 1.
  int state_ = 0;
};

}  // namespace TesseraAudio

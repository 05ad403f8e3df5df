/*
 * Drives one music player per source and remembers the settings that must survive a change of
 * file. load() makes or reuses the player, and the playback calls pass through to it while keeping
 * the paused flags. The player's finish event goes on to the delegate. With no player, the calls
 * update just the source's own fields.
 */
#include "TesseraAudio/linux/CDLongAudioSource.h"

#include "TesseraAudio/linux/CDAudioManager.h"
#include "TesseraAudio/linux/CDUtilities.h"

namespace TesseraAudio {

CDLongAudioSource::CDLongAudioSource() = default;

CDLongAudioSource::~CDLongAudioSource() = default;

bool CDLongAudioSource::init() {
  state_ = 0;
  volume_ = 1.0f;
  mute_ = false;
  enabled_ = true;
  return true;
}

void CDLongAudioSource::load(const std::string& filePath) {
  if (state_ == 1 && filePath == audioSourceFilePath_) {
    pause();
    // Rewinding after the pause also clears the paused flag, so a reloaded file counts as ready
    // rather than paused.
    rewind();
  } else {
    audioSourcePlayer_.reset();
    audioSourceFilePath_ = filePath;
    std::string path = CDUtilities::fullPathFromRelativePath(filePath);
    audioSourcePlayer_ = os::audio::MusicPlayer::create(path);
    if (audioSourcePlayer_) {
      audioSourcePlayer_->prepareToPlay();
      audioSourcePlayer_->setDelegate(this);
      if (delegate_) delegate_->cdAudioSourceFileDidChange(this);
    }
  }
  if (audioSourcePlayer_) {
    // A new player knows nothing of earlier settings, so volume, mute and loops are applied on
    // each load.
    audioSourcePlayer_->setVolume(mute_ ? 0.0f : volume_);
    audioSourcePlayer_->setNumberOfLoops(numberOfLoops_);
  }
  state_ = 1;
}

void CDLongAudioSource::play() {
  if (!enabled_) return;
  systemPaused_ = false;
  paused_ = false;
  if (audioSourcePlayer_) audioSourcePlayer_->play();
}

void CDLongAudioSource::stop() {
  paused_ = false;
  if (audioSourcePlayer_) audioSourcePlayer_->stop();
}

void CDLongAudioSource::pause() {
  paused_ = true;
  if (audioSourcePlayer_) audioSourcePlayer_->pause();
}

void CDLongAudioSource::rewind() {
  paused_ = false;
  if (audioSourcePlayer_) audioSourcePlayer_->setCurrentTime(0);
}

void CDLongAudioSource::resume() {
  paused_ = false;
  if (audioSourcePlayer_) audioSourcePlayer_->play();
}

bool CDLongAudioSource::isPlaying() {
  if (state_ == 0 || !audioSourcePlayer_) return false;
  return audioSourcePlayer_->isPlaying();
}

void CDLongAudioSource::setVolume(float volume) {
  volume_ = volume;
  // While muted the volume is only stored; setMute(false) applies it later.
  if (state_ == 1 && !mute_ && audioSourcePlayer_) audioSourcePlayer_->setVolume(volume);
}

void CDLongAudioSource::setMute(bool mute) {
  if (mute == mute_) return;
  if (audioSourcePlayer_) audioSourcePlayer_->setVolume(mute ? 0.0f : volume_);
  mute_ = mute;
}

void CDLongAudioSource::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!enabled) {
    // Pausing first stops the sound, then rewinding makes a later play() start from the beginning.
    pause();
    rewind();
  }
}

void CDLongAudioSource::setNumberOfLoops(int loops) {
  if (audioSourcePlayer_) audioSourcePlayer_->setNumberOfLoops(loops);
  numberOfLoops_ = loops;
}

void CDLongAudioSource::musicPlayerDidFinishPlaying(os::audio::MusicPlayer*, bool) {
  if (delegate_) delegate_->cdAudioSourceDidFinishPlaying(this);
}

void CDLongAudioSource::musicPlayerBeginInterruption(os::audio::MusicPlayer*) {}

void CDLongAudioSource::musicPlayerEndInterruption(os::audio::MusicPlayer* player) {
  // Background music stays silent if the manager's mode rules it out; other sources, or a source
  // without a shared manager, restart.
  if (backgroundMusic_ && CDAudioManager::existingManager() &&
      !CDAudioManager::existingManager()->willPlayBackgroundMusic()) {
    return;
  }
  if (player) player->play();
}

}  // namespace TesseraAudio

/*
 * Keeps the requested category and activation as plain state behind one mutex and logs each
 * request with its outcome. Two countdown counters make coming requests fail before they change
 * that state. The route and other-audio values are read from the settings at each call, outside
 * the mutex, and simulated interruptions reach the music players through MusicOutput.
 */
#include "os/audio/AudioSession.h"

#include <nlohmann/json.hpp>

#include "os/audio/MusicOutput.h"
#include "os/foundation/Settings.h"

namespace os::audio {

// Literal pointers are set before any code runs, so the session can take its default category even
// when first used during static initialisation.
const char* const AudioSession::kCategoryAmbient = "AVAudioSessionCategoryAmbient";
const char* const AudioSession::kCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
const char* const AudioSession::kCategoryPlayback = "AVAudioSessionCategoryPlayback";
const char* const AudioSession::kCategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";

AudioSession& AudioSession::sharedInstance() {
  static AudioSession session;
  return session;
}

void AudioSession::setDelegate(AudioSessionDelegate* delegate) {
  std::lock_guard<std::mutex> lock(mutex_);
  delegate_ = delegate;
}

AudioSessionDelegate* AudioSession::delegate() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return delegate_;
}

bool AudioSession::setCategory(const std::string& category) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A forced failure uses up one count, leaves the category as it was and is still logged.
  if (failCategories_ > 0) {
    --failCategories_;
    calls_.push_back("category " + category + " failed");
    return false;
  }
  category_ = category;
  calls_.push_back("category " + category);
  return true;
}

bool AudioSession::setActive(bool active) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Counted before the failure test, so failed attempts are included.
  ++attempts_;
  std::string call = std::string("active ") + (active ? "1" : "0");
  if (failActivations_ > 0) {
    --failActivations_;
    calls_.push_back(call + " failed");
    return false;
  }
  active_ = active;
  calls_.push_back(call);
  return true;
}

std::string AudioSession::category() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return category_;
}

bool AudioSession::isActive() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return active_;
}

uint32_t AudioSession::otherAudioIsPlaying() const {
  auto value = os::Settings::instance().get("audio.otherAudioPlaying");
  if (!value) return 0;
  // Booleans give 1 or 0, numbers lose their fraction (1.9 gives 1), and a missing value or
  // another type gives 0.
  if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
  if (value->is_number()) return static_cast<uint32_t>(value->get<double>());
  return 0;
}

std::string AudioSession::currentRoute() const {
  return os::Settings::instance().getString("audio.route", "Speaker");
}

void AudioSession::simulateInterruptionBegin() {
  // delegate() has released the mutex by the time the callback runs; the mutex is not recursive,
  // so a callback that calls setActive() would otherwise deadlock.
  if (AudioSessionDelegate* d = delegate()) d->beginInterruption();
  MusicOutput::interruptPlayers(true);
}

void AudioSession::simulateInterruptionEnd() {
  if (AudioSessionDelegate* d = delegate()) d->endInterruption();
  MusicOutput::interruptPlayers(false);
}

void AudioSession::failNextActivations(int n) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Replaces what was left of an earlier count; the two do not add up.
  failActivations_ = n;
}

void AudioSession::failNextCategoryChanges(int n) {
  std::lock_guard<std::mutex> lock(mutex_);
  failCategories_ = n;
}

int AudioSession::activationAttempts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return attempts_;
}

std::vector<std::string> AudioSession::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

void AudioSession::resetForTest() {
  std::lock_guard<std::mutex> lock(mutex_);
  delegate_ = nullptr;
  // The instance lives as long as the process, so state added to the class has to be reset here by
  // hand.
  category_ = kCategorySoloAmbient;
  active_ = false;
  failActivations_ = failCategories_ = attempts_ = 0;
  calls_.clear();
}

}  // namespace os::audio

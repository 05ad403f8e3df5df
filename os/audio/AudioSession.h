#pragma once
// The audio session: the category and activation the game asks for, the "other audio is playing"
// and route properties (settings "audio.otherAudioPlaying", default false, and "audio.route",
// default "Speaker"; an empty route means a muted device), and interruptions. There is no other
// audio on this machine, so it records what is asked and lets tests interrupt and fail it.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace os::audio {

class AudioSessionDelegate {
 public:
  virtual ~AudioSessionDelegate() = default;
  virtual void beginInterruption() {}
  virtual void endInterruption() {}
};

class AudioSession {
 public:
  static const char* const kCategoryAmbient;
  static const char* const kCategorySoloAmbient;
  static const char* const kCategoryPlayback;
  static const char* const kCategoryPlayAndRecord;

  static AudioSession& sharedInstance();

  // Not owned; cleared by the delegate before it goes.
  void setDelegate(AudioSessionDelegate* delegate);
  AudioSessionDelegate* delegate() const;

  bool setCategory(const std::string& category);
  bool setActive(bool active);
  std::string category() const;
  bool isActive() const;
  // The property as a 32-bit value.
  uint32_t otherAudioIsPlaying() const;
  std::string currentRoute() const;

  // Test control (main thread). Interruptions tell the session delegate, then pause every music
  // player and tell each player's delegate.
  void simulateInterruptionBegin();
  void simulateInterruptionEnd();
  void failNextActivations(int n);
  void failNextCategoryChanges(int n);
  int activationAttempts() const;
  // "category <name>", "active 1", "active 0 failed", ... in call order.
  std::vector<std::string> calls() const;
  // Back to the state of a new process.
  void resetForTest();

 private:
  AudioSession() = default;
  mutable std::mutex mutex_;
  AudioSessionDelegate* delegate_ = nullptr;
  std::string category_ = kCategorySoloAmbient;
  bool active_ = false;
  int failActivations_ = 0;
  int failCategories_ = 0;
  int attempts_ = 0;
  std::vector<std::string> calls_;
};

}  // namespace os::audio

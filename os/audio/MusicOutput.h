#pragma once
// The music players' OpenAL device and context, shared by every live player and closed with the
// last. The context is only ever made current per thread (alcSetThreadContext), never for the
// process. On a real device a streaming thread feeds the players; on a loopback device the test's
// render call feeds them on its own thread.
#include <AL/alc.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <condition_variable>
#include <vector>

namespace os::audio {

class MusicPlayer;

class MusicOutput {
 public:
  // The live output, opened when there is none; null when no device or context can be had.
  static std::shared_ptr<MusicOutput> acquire();
  ~MusicOutput();

  std::recursive_mutex& mutex() { return mutex_; }
  ALCcontext* context() const { return context_; }
  void add(MusicPlayer* player);
  void remove(MusicPlayer* player);

  // Loopback output: render `frames` frames into `out` (interleaved stereo), feeding the players.
  static void renderLoopback(int16_t* out, int frames);
  // Interruption begin (pause the playing players, tell their delegates) or end (tell them).
  static void interruptPlayers(bool begin);

 private:
  MusicOutput() = default;
  void threadMain();
  void feedLocked();

  std::recursive_mutex mutex_;
  std::vector<MusicPlayer*> players_;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  bool loopback_ = false;
  std::thread thread_;
  std::mutex wakeMutex_;
  std::condition_variable wake_;
  bool quit_ = false;
};

// Makes the music context current for OpenAL calls on this thread; restores the previous one.
class MusicContextScope {
 public:
  explicit MusicContextScope(ALCcontext* context);
  ~MusicContextScope();
  MusicContextScope(const MusicContextScope&) = delete;
  MusicContextScope& operator=(const MusicContextScope&) = delete;

 private:
  ALCcontext* previous_;
};

}  // namespace os::audio

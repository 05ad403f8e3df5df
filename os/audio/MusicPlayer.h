#pragma once
// The long-sound player the music channels use: a file streamed through libsndfile into queued
// OpenAL buffers of one source on the music output's own device and context, so nothing the
// effects engine does to its listener or its context reaches the music.
//
// Main thread API; the state it answers changes at once (isPlaying is true right after play).
// `stop` keeps the position and `play` continues from it; setting the time does not stop playback;
// `numberOfLoops` -1 repeats for ever, 0 plays once, n plays n more times. The delegate hears of a
// natural end only, on the main thread; interruptions pause the player and tell the delegate.
#include <memory>
#include <string>

namespace os::audio {

class MusicPlayer;
class MusicOutput;

class MusicPlayerDelegate {
 public:
  virtual ~MusicPlayerDelegate() = default;
  virtual void musicPlayerDidFinishPlaying(MusicPlayer* player, bool successfully) = 0;
  virtual void musicPlayerBeginInterruption(MusicPlayer*) {}
  virtual void musicPlayerEndInterruption(MusicPlayer*) {}
};

class MusicPlayer {
 public:
  // Null, with a reason in `error`, when the file does not open as sound, has more than two
  // channels, or no audio output can be opened.
  static std::unique_ptr<MusicPlayer> create(const std::string& path, std::string* error = nullptr);
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // Fills the queue ahead of play; true when there is something to play.
  bool prepareToPlay();
  bool play();
  void pause();
  void stop();
  bool isPlaying() const;

  double duration() const;
  double currentTime() const;
  void setCurrentTime(double seconds);

  float volume() const;
  void setVolume(float volume);
  int numberOfLoops() const;
  void setNumberOfLoops(int loops);

  // Not owned.
  void setDelegate(MusicPlayerDelegate* delegate);
  MusicPlayerDelegate* delegate() const;
  const std::string& path() const;

  struct State;

 private:
  friend class MusicOutput;
  MusicPlayer() = default;
  // Called by the output with its lock held and the music context current.
  void feed();
  void interruption(bool begin);
  std::unique_ptr<State> state_;
  std::shared_ptr<MusicOutput> output_;
};

}  // namespace os::audio

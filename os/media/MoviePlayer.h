#pragma once
// A movie player for one file: `play` opens and decodes it (FFmpeg) in step with the run loop's
// clock, showing each frame in the player's view, scaled as its scaling mode says, and posts
// "MPMoviePlayerPlaybackDidFinishNotification" (the player as sender) on the main thread when
// the movie has ended. A missing, unreadable or undecodable file ends on the next pass of the
// run loop with the same notification. `stop` ends playback without one. Main thread only.
#include <memory>
#include <string>

#include "os/foundation/Registration.h"
#include "os/ui/View.h"

namespace os::media {

class MovieDecoder;

inline constexpr const char* kMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";

// The phone's numbers.
enum MovieControlStyle : int { kMovieControlStyleNone = 0, kMovieControlStyleEmbedded = 1, kMovieControlStyleFullscreen = 2 };
enum MovieScalingMode : int {
  kMovieScalingModeNone = 0,
  kMovieScalingModeAspectFit = 1,
  kMovieScalingModeAspectFill = 2,
  kMovieScalingModeFill = 3,
};

class MoviePlayer final : public Object {
 public:
  // A player of a file URL ("file://" and a path, or a plain path); null when the URL is empty.
  static Ref<MoviePlayer> make(const std::string& contentURL);
  explicit MoviePlayer(std::string contentURL);

  const std::string& contentURL() const { return url_; }
  void setContentURL(const std::string& url);
  // Black until the first frame; the frames are drawn into its bounds.
  ui::View* view() const { return view_.get(); }
  bool isFullscreen() const { return fullscreen_; }
  void setFullscreen(bool on) { fullscreen_ = on; }
  int controlStyle() const { return controlStyle_; }
  void setControlStyle(int style) { controlStyle_ = style; }
  int scalingMode() const { return scalingMode_; }
  void setScalingMode(int mode);

  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  // Seconds of the movie (0 until it is open) and how far it has played.
  double duration() const;
  double currentPlaybackTime() const;
  // Frames shown so far (each decoded frame whose time has come).
  long framesShown() const { return framesShown_; }

 protected:
  ~MoviePlayer() override;

 private:
  void step();
  void finish();

  std::string url_;
  Ref<ui::View> view_;
  bool fullscreen_ = false;
  int controlStyle_ = kMovieControlStyleEmbedded;
  int scalingMode_ = kMovieScalingModeAspectFit;
  bool playing_ = false;
  double start_ = 0;
  long framesShown_ = 0;
  bool pending_ = false;  // the decoder holds a frame not yet due
  double pendingAt_ = 0;
  std::unique_ptr<MovieDecoder> decoder_;
  Registration hook_;
};

}  // namespace os::media

/*
 * Plays a movie by polling: a repeating run-loop timer compares the clock with each frame's time
 * and hands the newest due frame to a private view that scales and draws it. The player, its view
 * and the decoder meet in play(), which opens a new decoder and sets the time origin, and step(),
 * which pulls frames against that origin. Both stop() and finish() drop the timer and decoder, but
 * only finish() posts the notification. The timer holds the player weakly, so running playback
 * does not keep it alive.
 */
#include "os/media/MoviePlayer.h"

#include <algorithm>
#include <vector>

#include "os/foundation/Clock.h"
#include "os/foundation/Log.h"
#include "os/foundation/Modules.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/Canvas.h"
#include "os/ui/Image.h"
#include "os/media/MovieDecoder.h"

namespace os::media {

namespace {

// How often playback looks for the next frame on the run loop's clock.
constexpr double kTick = 1.0 / 60;

std::string pathOf(const std::string& url) {
  constexpr std::string_view kScheme = "file://";
  return url.rfind(kScheme, 0) == 0 ? url.substr(kScheme.size()) : url;
}

// The player's view: black, with the latest frame drawn as the scaling mode says.
class MovieView final : public ui::View {
 public:
  using ui::View::View;
  void show(Ref<ui::Image> frame) {
    frame_ = std::move(frame);
    setNeedsDisplay();
  }
  void setScalingMode(int mode) {
    mode_ = mode;
    setNeedsDisplay();
  }
  void drawRect(ui::Canvas& canvas, const ui::Rect&) override {
    if (!frame_) return;
    const ui::Rect b = bounds();
    ui::Size s = frame_->size();
    if (s.width <= 0 || s.height <= 0) return;
    ui::Rect r = b;
    if (mode_ != kMovieScalingModeFill) {
      // In a 480x320 view a 960x480 frame has fx 0.5 and fy 0.667. Aspect fit takes 0.5 and draws
      // 480x240 with bars 40 high above and below; aspect fill takes 0.667 and draws 640x320,
      // cutting 80 off each side.
      double fx = b.size.width / s.width, fy = b.size.height / s.height;
      double f = mode_ == kMovieScalingModeNone        ? 1
                 : mode_ == kMovieScalingModeAspectFill ? std::max(fx, fy)
                                                        : std::min(fx, fy);
      r = ui::Rect(b.midX() - s.width * f / 2, b.midY() - s.height * f / 2, s.width * f, s.height * f);
    }
    canvas.save();
    // Aspect fill and unscaled frames can be larger than the bounds; the clip keeps them inside
    // the view.
    canvas.clipToRect(b);
    canvas.drawImage(*frame_, r);
    canvas.restore();
  }

 private:
  Ref<ui::Image> frame_;
  int mode_ = kMovieScalingModeAspectFit;
};

}  // namespace

std::unique_ptr<MovieDecoder> makeMovieDecoder() {
  void* module = openModule("libvorta_media.so", "the movie decoder (FFmpeg)");
  auto* make = reinterpret_cast<MovieDecoder* (*)()>(moduleEntry(module, "vorta_media_make_decoder"));
  return std::unique_ptr<MovieDecoder>(make ? make() : nullptr);
}

Ref<MoviePlayer> MoviePlayer::make(const std::string& contentURL) {
  if (contentURL.empty()) return nullptr;
  return os::make<MoviePlayer>(contentURL);
}

MoviePlayer::MoviePlayer(std::string contentURL) : url_(std::move(contentURL)) {
  // view_ is a MovieView from here on, which the static casts in setScalingMode() and step() rely
  // on.
  view_ = os::make<MovieView>();
  view_->setBackgroundColor(ui::Color::rgba(0, 0, 0));
}

// Defined here because the header only declares MovieDecoder, and destroying decoder_ needs the
// complete type.
MoviePlayer::~MoviePlayer() = default;

void MoviePlayer::setContentURL(const std::string& url) {
  if (url == url_) return;
  stop();
  url_ = url;
}

void MoviePlayer::setScalingMode(int mode) {
  scalingMode_ = mode;
  static_cast<MovieView*>(view_.get())->setScalingMode(mode);
}

double MoviePlayer::duration() const { return decoder_ ? decoder_->duration() : 0; }

double MoviePlayer::currentPlaybackTime() const {
  return playing_ ? std::min(os::clock().now() - start_, duration()) : 0;
}

void MoviePlayer::play() {
  if (playing_) return;
  playing_ = true;
  framesShown_ = 0;
  pending_ = false;
  decoder_ = makeMovieDecoder();
  if (!decoder_ || !decoder_->open(pathOf(url_))) {
    log("movie: %s cannot be played", url_.c_str());
    decoder_.reset();
    // The end is still reported, on the next pass, as for a movie that ended.
    Weak<Object> self(this);
    // playing_ stays true until this timer fires, otherwise finish() would return early. A stop()
    // before then cancels it, and no notification is posted.
    TimerId id = RunLoop::main().after(0, [self] {
      if (Ref<Object> p = self.lock()) static_cast<MoviePlayer*>(p.get())->finish();
    });
    hook_ = Registration([id] { RunLoop::main().cancel(id); });
    return;
  }
  // Taken after open(), so time spent opening the file does not count as playback and skip the
  // first frames.
  start_ = os::clock().now();
  Weak<Object> self(this);
  TimerId id = RunLoop::main().every(kTick, [self] {
    if (Ref<Object> p = self.lock()) static_cast<MoviePlayer*>(p.get())->step();
  });
  hook_ = Registration([id] { RunLoop::main().cancel(id); });
  // Shows the first frame without waiting a tick. It must follow the hook_ assignment, because
  // step() may finish() the movie and has to find the timer there to cancel.
  step();
}

void MoviePlayer::step() {
  if (!playing_ || !decoder_) return;
  double elapsed = os::clock().now() - start_;
  // Every frame whose time has come is shown in turn (the decoder holds the next one until then).
  Ref<ui::Image> shown;
  bool ended = false;
  for (;;) {
    if (!pending_ && !(pending_ = decoder_->next(&pendingAt_))) {
      ended = true;
      break;
    }
    // With frames at 0.04, 0.08 and 0.12 and 0.10 elapsed, the first two are converted and
    // counted, only the second reaches the view, and the third stays pending for a later tick. The
    // small tolerance absorbs rounding in the clock subtraction.
    if (pendingAt_ > elapsed + 1e-9) break;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    shown = decoder_->pixels(&width, &height, &rgba) ? ui::Image::fromPixels(width, height, std::move(rgba)) : nullptr;
    ++framesShown_;
    pending_ = false;
  }
  if (shown) static_cast<MovieView*>(view_.get())->show(std::move(shown));
  // Running out of frames is not yet the end: the last frame stays up until the movie's full
  // duration has passed. finish() releases the decoder, so nothing after it may use decoder_.
  if (ended && elapsed + 1e-9 >= decoder_->duration()) finish();
}

void MoviePlayer::stop() {
  hook_.reset();
  playing_ = false;
  decoder_.reset();
}

void MoviePlayer::finish() {
  if (!playing_) return;
  // An observer may release the last outside reference during the post; this one keeps the player
  // alive until it returns. Stopping first lets an observer call play() again.
  Ref<Object> keep(this);
  stop();
  NotificationCenter::defaultCenter().post(kMoviePlayerPlaybackDidFinishNotification, this);
}

}  // namespace os::media

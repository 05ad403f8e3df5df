#include "os/media/MoviePlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <vector>

#include "os/foundation/Clock.h"
#include "os/foundation/Log.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/Canvas.h"
#include "os/ui/Image.h"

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
      double fx = b.size.width / s.width, fy = b.size.height / s.height;
      double f = mode_ == kMovieScalingModeNone        ? 1
                 : mode_ == kMovieScalingModeAspectFill ? std::max(fx, fy)
                                                        : std::min(fx, fy);
      r = ui::Rect(b.midX() - s.width * f / 2, b.midY() - s.height * f / 2, s.width * f, s.height * f);
    }
    canvas.save();
    canvas.clipToRect(b);
    canvas.drawImage(*frame_, r);
    canvas.restore();
  }

 private:
  Ref<ui::Image> frame_;
  int mode_ = kMovieScalingModeAspectFit;
};

}  // namespace

// The file's first video stream, decoded frame by frame into RGBA.
struct MoviePlayer::Decoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int stream = -1;
  double timeBase = 0;
  double duration = 0;
  bool drained = false;

  ~Decoder() {
    if (scaler) sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  bool open(const std::string& path) {
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return false;
    if (avformat_find_stream_info(format, nullptr) < 0) return false;
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) return false;
    AVStream* s = format->streams[stream];
    codec = avcodec_alloc_context3(decoder);
    if (!codec || avcodec_parameters_to_context(codec, s->codecpar) < 0) return false;
    if (avcodec_open2(codec, decoder, nullptr) < 0) return false;
    if (codec->width <= 0 || codec->height <= 0) return false;
    frame = av_frame_alloc();
    packet = av_packet_alloc();
    if (!frame || !packet) return false;
    timeBase = av_q2d(s->time_base);
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
      duration = static_cast<double>(s->duration) * timeBase;
    else if (format->duration > 0)
      duration = static_cast<double>(format->duration) / AV_TIME_BASE;
    return true;
  }

  // The next frame and its time in seconds; false at the end (or on a broken stream).
  bool next(double* seconds) {
    for (;;) {
      int got = avcodec_receive_frame(codec, frame);
      if (got == 0) {
        int64_t pts = frame->best_effort_timestamp;
        *seconds = pts == AV_NOPTS_VALUE ? 0 : static_cast<double>(pts) * timeBase;
        return true;
      }
      if (got != AVERROR(EAGAIN)) return false;
      if (drained) return false;
      int read = av_read_frame(format, packet);
      if (read < 0) {
        drained = true;
        avcodec_send_packet(codec, nullptr);
        continue;
      }
      if (packet->stream_index == stream && avcodec_send_packet(codec, packet) < 0) {
        av_packet_unref(packet);
        return false;
      }
      av_packet_unref(packet);
    }
  }

  // The current frame as an image (opaque RGBA).
  Ref<ui::Image> image() {
    int w = frame->width, h = frame->height;
    scaler = sws_getCachedContext(scaler, w, h, static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_RGBA,
                                  SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) return nullptr;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    std::uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {w * 4, 0, 0, 0};
    sws_scale(scaler, frame->data, frame->linesize, 0, h, planes, strides);
    return ui::Image::fromPixels(w, h, std::move(rgba));
  }
};

Ref<MoviePlayer> MoviePlayer::make(const std::string& contentURL) {
  if (contentURL.empty()) return nullptr;
  return os::make<MoviePlayer>(contentURL);
}

MoviePlayer::MoviePlayer(std::string contentURL) : url_(std::move(contentURL)) {
  view_ = os::make<MovieView>();
  view_->setBackgroundColor(ui::Color::rgba(0, 0, 0));
}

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

double MoviePlayer::duration() const { return decoder_ ? decoder_->duration : 0; }

double MoviePlayer::currentPlaybackTime() const {
  return playing_ ? std::min(os::clock().now() - start_, duration()) : 0;
}

void MoviePlayer::play() {
  if (playing_) return;
  playing_ = true;
  framesShown_ = 0;
  pending_ = false;
  decoder_ = std::make_unique<Decoder>();
  if (!decoder_->open(pathOf(url_))) {
    log("movie: %s cannot be played", url_.c_str());
    decoder_.reset();
    // The end is still reported, on the next pass, as for a movie that ended.
    Weak<Object> self(this);
    TimerId id = RunLoop::main().after(0, [self] {
      if (Ref<Object> p = self.lock()) static_cast<MoviePlayer*>(p.get())->finish();
    });
    hook_ = Registration([id] { RunLoop::main().cancel(id); });
    return;
  }
  start_ = os::clock().now();
  Weak<Object> self(this);
  TimerId id = RunLoop::main().every(kTick, [self] {
    if (Ref<Object> p = self.lock()) static_cast<MoviePlayer*>(p.get())->step();
  });
  hook_ = Registration([id] { RunLoop::main().cancel(id); });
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
    if (pendingAt_ > elapsed + 1e-9) break;
    shown = decoder_->image();
    ++framesShown_;
    pending_ = false;
  }
  if (shown) static_cast<MovieView*>(view_.get())->show(std::move(shown));
  if (ended && elapsed + 1e-9 >= decoder_->duration) finish();
}

void MoviePlayer::stop() {
  hook_.reset();
  playing_ = false;
  decoder_.reset();
}

void MoviePlayer::finish() {
  if (!playing_) return;
  Ref<Object> keep(this);
  stop();
  NotificationCenter::defaultCenter().post(kMoviePlayerPlaybackDidFinishNotification, this);
}

}  // namespace os::media

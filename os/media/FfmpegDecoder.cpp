// The movie decoder on FFmpeg, built as the module libvorta_media.so.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <vector>

#include "os/media/MovieDecoder.h"

namespace os::media {

namespace {

// The file's first video stream, decoded frame by frame into RGBA.
class FfmpegDecoder final : public MovieDecoder {
 public:
  // The FFmpeg free functions accept null pointers, so this also cleans up after an open() that
  // failed halfway.
  ~FfmpegDecoder() override {
    if (scaler) sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  bool open(const std::string& path) override {
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return false;
    if (avformat_find_stream_info(format, nullptr) < 0) return false;
    const AVCodec* decoder = nullptr;
    // Picks the video stream FFmpeg rates best and, in the same call, a decoder for it.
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
    // The stream's duration counts time-base units, the container's counts AV_TIME_BASE units;
    // with neither known, the duration stays 0.
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
      seconds_ = static_cast<double>(s->duration) * timeBase;
    else if (format->duration > 0)
      seconds_ = static_cast<double>(format->duration) / AV_TIME_BASE;
    return true;
  }

  double duration() const override { return seconds_; }

  // Asks the decoder for a frame first and feeds it one packet only when it wants more, since one
  // packet may yield no frame or several. The decoded frame stays in the member for pixels() to
  // convert.
  bool next(double* seconds) override {
    for (;;) {
      int got = avcodec_receive_frame(codec, frame);
      if (got == 0) {
        // Timestamps are in time-base units: at 1/90000, a value of 180000 is 2 seconds. A frame
        // without one reports 0.
        int64_t pts = frame->best_effort_timestamp;
        *seconds = pts == AV_NOPTS_VALUE ? 0 : static_cast<double>(pts) * timeBase;
        return true;
      }
      // EAGAIN means more input is needed; any other code is the end of the stream or an error,
      // and both end playback.
      if (got != AVERROR(EAGAIN)) return false;
      if (drained) return false;
      int read = av_read_frame(format, packet);
      if (read < 0) {
        drained = true;
        // A null packet starts the flush, so frames the decoder held back for reordering still
        // come out before the end. A read error takes this path too.
        avcodec_send_packet(codec, nullptr);
        continue;
      }
      // Packets of other streams, such as sound, are skipped and only released.
      if (packet->stream_index == stream && avcodec_send_packet(codec, packet) < 0) {
        av_packet_unref(packet);
        return false;
      }
      av_packet_unref(packet);
    }
  }

  bool pixels(int* width, int* height, std::vector<std::uint8_t>* rgba) override {
    int w = frame->width, h = frame->height;
    // Reuses the scaler while size and pixel format stay the same and rebuilds it when a frame
    // differs.
    scaler = sws_getCachedContext(scaler, w, h, static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_RGBA,
                                  SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) return false;
    // Rows are tightly packed at 4 bytes a pixel: 640 x 480 gives a stride of 2560 and 1228800
    // bytes. The cast comes first so the product is not computed in int.
    rgba->assign(static_cast<std::size_t>(w) * h * 4, 0);
    std::uint8_t* planes[4] = {rgba->data(), nullptr, nullptr, nullptr};
    int strides[4] = {w * 4, 0, 0, 0};
    sws_scale(scaler, frame->data, frame->linesize, 0, h, planes, strides);
    *width = w;
    *height = h;
    return true;
  }

 private:
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int stream = -1;
  double timeBase = 0;
  double seconds_ = 0;
  bool drained = false;
};

}  // namespace

// The module's entry, found by makeMovieDecoder when the first movie plays.
extern "C" MovieDecoder* vorta_media_make_decoder() { return new FfmpegDecoder(); }

}  // namespace os::media

#pragma once
// What the movie player asks of its decoder. The FFmpeg decoder is a module opened when the
// first movie plays (libvorta_media.so), so FFmpeg is neither loaded at start nor needed by a
// run that plays no movie. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace os::media {

class MovieDecoder {
 public:
  virtual ~MovieDecoder() = default;
  // Opens the file's first video stream; false when there is none that decodes.
  virtual bool open(const std::string& path) = 0;
  // Seconds of the movie (0 when its file does not say).
  virtual double duration() const = 0;
  // The next frame and its time in seconds; false at the end (or on a broken stream).
  virtual bool next(double* seconds) = 0;
  // The current frame as opaque RGBA rows, top first; false when it cannot be converted.
  virtual bool pixels(int* width, int* height, std::vector<std::uint8_t>* rgba) = 0;
};

// A new decoder; null (with what is missing logged on the first call) when the decoder module
// cannot be opened.
std::unique_ptr<MovieDecoder> makeMovieDecoder();

}  // namespace os::media

#pragma once
// Sound-file decoding on libsndfile: WAV (also RIFX), AIFF, CAF, FLAC, Ogg and MPEG audio. The file
// is opened by its content, never by its name. Reads never go past the caller's buffer.
#include <cstdint>
#include <memory>
#include <string>

namespace os::audio {

struct SoundFileInfo {
  enum class Container { Wav, Aiff, Caf, Flac, Ogg, Mpeg, Other };
  Container container = Container::Other;
  int channels = 0;
  int sampleRate = 0;
  int64_t frames = 0;  // what the decoder found, never more than the file holds
  bool linearPcm = false;
  int bitsPerChannel = 0;  // 8, 16, 24 or 32 for linear PCM, else 0
  bool unsignedSamples = false;
  bool bigEndian = false;  // the stored samples are big-endian (RIFX, AIFF, CAF)
};

class SoundFile {
 public:
  // Null when the file cannot be opened or is not a sound file libsndfile reads.
  static std::unique_ptr<SoundFile> open(const std::string& path);
  ~SoundFile();
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  const SoundFileInfo& info() const { return info_; }
  // The stored sample bytes from the current position, at most `capacity`; the count read.
  int64_t readRaw(void* buffer, int64_t capacity);
  // Decoded 16-bit native-endian interleaved frames, at most `frames`; the count read.
  int64_t readFramesS16(int16_t* buffer, int64_t frames);
  bool seekFrame(int64_t frame);

 private:
  SoundFile() = default;
  struct Handle;
  Handle* handle_ = nullptr;
  SoundFileInfo info_;
};

}  // namespace os::audio

#pragma once
// Decoding sound files into PCM for OpenAL. The name's extension picks the reader: "wav" (any
// letter case) or none the linear reader, which takes little-endian 8- or 16-bit linear PCM of at
// most two channels as stored; anything else the converted reader, which decodes any sound file of
// at most two channels to 16-bit native samples. Sizes are 64-bit; a decoded size above the
// setting "audio.maxEffectBytes" (64 MiB by default) is refused, and no reader reads more than it
// allocated, whatever a header claims.
#include <AL/al.h>

#include <cstdint>
#include <memory>
#include <string>

namespace TesseraAudio {

struct CDSoundData {
  std::unique_ptr<unsigned char[]> data;  // null when the file was refused
  int64_t size = 0;
  ALenum format = 0;
  ALsizei frequency = 0;
  explicit operator bool() const { return data != nullptr; }
};

CDSoundData readSoundFile(const std::string& path);
CDSoundData readLinearPcmFile(const std::string& path);
CDSoundData readConvertedPcmFile(const std::string& path);

// The decoded-size limit of one effect, in bytes.
int64_t maxEffectBytes();

}  // namespace TesseraAudio

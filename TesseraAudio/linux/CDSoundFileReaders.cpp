/*
 * Turns a sound file into one block of PCM with the size, format and frequency that OpenAL needs.
 * Both readers open the file, check its layout, work out the byte count and fill a block from
 * allocateBlock. They set data last, so a return at an earlier step gives a result that tests
 * false.
 */
#include "TesseraAudio/linux/CDSoundFileReaders.h"

#include <strings.h>

#include <cstring>
#include <limits>

#include "os/audio/SoundFile.h"
#include "os/foundation/Settings.h"

namespace TesseraAudio {

namespace {

// The extension of the last path component, without the dot; empty when there is none.
std::string pathExtension(const std::string& path) {
  // Only the part after the last slash counts, so "fx.d/hit" has no extension. Neither has ".wav"
  // or "hit.", where the dot is first or last.
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return std::string();
  return name.substr(dot + 1);
}

// Allocates a zeroed block when the size is within the limit (and what OpenAL can take).
std::unique_ptr<unsigned char[]> allocateBlock(int64_t size) {
  // A size of 0 is refused too, so a file without frames gives no data.
  if (size <= 0 || size > maxEffectBytes() || size > std::numeric_limits<ALsizei>::max()) return nullptr;
  std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[static_cast<size_t>(size)]);
  if (block) std::memset(block.get(), 0, static_cast<size_t>(size));
  return block;
}

}  // namespace

int64_t maxEffectBytes() {
  return os::Settings::instance().getInt("audio.maxEffectBytes", 64ll * 1024 * 1024);
}

CDSoundData readSoundFile(const std::string& path) {
  std::string ext = pathExtension(path);
  if (!ext.empty() && strcasecmp(ext.c_str(), "wav") != 0) return readConvertedPcmFile(path);
  return readLinearPcmFile(path);
}

CDSoundData readLinearPcmFile(const std::string& path) {
  CDSoundData result;
  auto file = os::audio::SoundFile::open(path);
  if (!file) return result;
  const os::audio::SoundFileInfo& info = file->info();
  if (info.channels < 1 || info.channels > 2 || !info.linearPcm || info.bigEndian) return result;
  // OpenAL's 8-bit formats are unsigned, as WAV stores them; signed 8-bit data would play wrong.
  if (!(info.bitsPerChannel == 16 || (info.bitsPerChannel == 8 && info.unsignedSamples))) return result;
  const int64_t bytesPerFrame = int64_t(info.channels) * (info.bitsPerChannel / 8);
  // Dividing first keeps the multiplication below from overflowing on a huge frame count.
  if (info.frames > std::numeric_limits<int64_t>::max() / bytesPerFrame) return result;
  const int64_t byteCount = info.frames * bytesPerFrame;
  auto block = allocateBlock(byteCount);
  if (!block) return result;
  // The size is what was really read, which may be less than the block holds.
  result.size = file->readRaw(block.get(), byteCount);
  // Relies on the four format constants being consecutive: stereo 16-bit is AL_FORMAT_MONO8 + 2 +
  // 1, which is AL_FORMAT_STEREO16.
  result.format = AL_FORMAT_MONO8 + (info.channels > 1 ? 2 : 0) + (info.bitsPerChannel == 16 ? 1 : 0);
  result.frequency = info.sampleRate;
  result.data = std::move(block);
  return result;
}

CDSoundData readConvertedPcmFile(const std::string& path) {
  CDSoundData result;
  auto file = os::audio::SoundFile::open(path);
  if (!file) return result;
  const os::audio::SoundFileInfo& info = file->info();
  if (info.channels < 1 || info.channels > 2) return result;
  // Two bytes per sample whatever the file's own depth, since the decoder delivers 16-bit samples.
  const int64_t bytesPerFrame = 2 * int64_t(info.channels);
  if (info.frames > std::numeric_limits<int64_t>::max() / bytesPerFrame) return result;
  auto block = allocateBlock(info.frames * bytesPerFrame);
  if (!block) return result;
  int64_t frames = file->readFramesS16(reinterpret_cast<int16_t*>(block.get()), info.frames);
  if (frames <= 0) return result;
  // Counts the frames decoded, not those announced: 1000 stereo frames give 4000 bytes.
  result.size = frames * bytesPerFrame;
  result.format = info.channels < 2 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  result.frequency = info.sampleRate;
  result.data = std::move(block);
  return result;
}

}  // namespace TesseraAudio

/*
 * Wraps one libsndfile handle and translates the library's format word into the flat SoundFileInfo
 * that callers read. Opening fills the info once; afterwards the raw read, the decoding read and
 * the seek all work on the one read position inside the handle, so mixing them moves the same
 * cursor. The SoundFile owns the handle and closes it in its destructor.
 */
#include "os/audio/SoundFile.h"

#include <sndfile.h>

namespace os::audio {

struct SoundFile::Handle {
  SNDFILE* file = nullptr;
};

std::unique_ptr<SoundFile> SoundFile::open(const std::string& path) {
  SF_INFO sf{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &sf);
  if (!file) return nullptr;
  std::unique_ptr<SoundFile> result(new SoundFile());
  result->handle_ = new Handle{file};
  SoundFileInfo& info = result->info_;
  switch (sf.format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV: case SF_FORMAT_WAVEX: case SF_FORMAT_RF64: info.container = SoundFileInfo::Container::Wav; break;
    case SF_FORMAT_AIFF: info.container = SoundFileInfo::Container::Aiff; break;
    case SF_FORMAT_CAF: info.container = SoundFileInfo::Container::Caf; break;
    case SF_FORMAT_FLAC: info.container = SoundFileInfo::Container::Flac; break;
    case SF_FORMAT_OGG: info.container = SoundFileInfo::Container::Ogg; break;
    case SF_FORMAT_MPEG: info.container = SoundFileInfo::Container::Mpeg; break;
    default: info.container = SoundFileInfo::Container::Other; break;
  }
  info.channels = sf.channels;
  info.sampleRate = sf.samplerate;
  info.frames = sf.frames < 0 ? 0 : static_cast<int64_t>(sf.frames);
  // Headerless RAW counts as stored data here too, although its `container` value stays Other.
  const bool rawContainer = info.container == SoundFileInfo::Container::Wav ||
                            info.container == SoundFileInfo::Container::Aiff ||
                            info.container == SoundFileInfo::Container::Caf ||
                            (sf.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RAW;
  // A subformat outside these cases, such as float samples, leaves bitsPerChannel at 0, and that
  // keeps linearPcm false below.
  switch (sf.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_U8: info.bitsPerChannel = 8; info.unsignedSamples = true; break;
    case SF_FORMAT_PCM_S8: info.bitsPerChannel = 8; break;
    case SF_FORMAT_PCM_16: info.bitsPerChannel = 16; break;
    case SF_FORMAT_PCM_24: info.bitsPerChannel = 24; break;
    case SF_FORMAT_PCM_32: info.bitsPerChannel = 32; break;
    default: break;
  }
  // FLAC reports a PCM subformat too, but its data is compressed: only stored PCM counts as linear.
  info.linearPcm = rawContainer && info.bitsPerChannel != 0;
  if (info.linearPcm) {
    // 8-bit data has no byte order; AIFF and CAF store big-endian data whatever the header bits say.
    info.bigEndian = sf_command(file, SFC_RAW_DATA_NEEDS_ENDSWAP, nullptr, 0) == SF_TRUE ||
                     (sf.format & SF_FORMAT_ENDMASK) == SF_ENDIAN_BIG ||
                     info.container == SoundFileInfo::Container::Aiff;
  }
  return result;
}

SoundFile::~SoundFile() {
  if (handle_) {
    sf_close(handle_->file);
    delete handle_;
  }
}

// `capacity` is in bytes and must be a whole number of frames: 16-bit stereo needs a multiple of
// 4, since sf_read_raw reads nothing for other lengths. A return of 0 stands for both the end and
// a read error.
int64_t SoundFile::readRaw(void* buffer, int64_t capacity) {
  if (capacity <= 0) return 0;
  sf_count_t n = sf_read_raw(handle_->file, buffer, capacity);
  return n < 0 ? 0 : n;
}

// Counts are frames, not samples: 1024 stereo frames need room for 2048 values in `buffer`.
int64_t SoundFile::readFramesS16(int16_t* buffer, int64_t frames) {
  if (frames <= 0) return 0;
  sf_count_t n = sf_readf_short(handle_->file, buffer, frames);
  return n < 0 ? 0 : n;
}

bool SoundFile::seekFrame(int64_t frame) {
  return sf_seek(handle_->file, frame, SEEK_SET) >= 0;
}

}  // namespace os::audio

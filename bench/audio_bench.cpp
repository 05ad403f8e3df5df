// Costs of the audio engine per second of audio: decoding a 10 s stereo Ogg through the engine's
// reader against libsndfile reading it alone, and mixing 32 concurrent effects through the
// loopback device. "per_audio_second" is real seconds spent per second of audio.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "TesseraAudio/linux/CDSoundEngine.h"
#include "TesseraAudio/linux/CDSoundFileReaders.h"
#include "tessera/base/Create.h"
#include "os/audio/Device.h"

namespace {

constexpr double kSeconds = 10.0;
constexpr int kRate = 44100;

// Writes a sine tone to a temporary file whose name carries the process id, so that parallel runs
// do not share files. Returns its path, or an empty string when the file cannot be opened.
std::string writeTone(const char* name, int format, int channels, double seconds) {
  std::string path = "/tmp/vorta-audio-bench-" + std::to_string(getpid()) + "-" + name;
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return std::string();
  // Ten seconds at 44100 Hz are 441000 frames, which in stereo make 882000 samples.
  const long frames = static_cast<long>(seconds * kRate);
  std::vector<short> samples(static_cast<size_t>(frames * channels));
  for (long i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      // Samples are interleaved by channel: the first channel gets 440 Hz, the second 550 Hz. The
      // peak of 9000 stays well within the range of a short.
      samples[static_cast<size_t>(i * channels + c)] =
          static_cast<short>(9000 * std::sin(2 * M_PI * (440.0 + 110.0 * c) * double(i) / kRate));
    }
  }
  sf_writef_short(file, samples.data(), frames);
  sf_close(file);
  return path;
}

// The benchmark's Ogg file, removed at exit.
struct OggFile {
  std::string path = writeTone("tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, kSeconds);
  ~OggFile() {
    if (!path.empty()) unlink(path.c_str());
  }
};

// The file is written on the first call and then shared by both decoding benchmarks.
const std::string& oggFile() {
  static OggFile file;
  return file.path;
}

// The rate is audio seconds times iterations over the measured time, and kInvert turns it upside
// down. Ten seconds of audio handled in 50 ms give 200, printed as 0.005.
void perAudioSecond(benchmark::State& state, double audioSecondsPerIteration) {
  state.counters["per_audio_second"] = benchmark::Counter(audioSecondsPerIteration,
                                                          benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}

void BM_DecodeOggThroughTheEngineReader(benchmark::State& state) {
  for (auto _ : state) {
    TesseraAudio::CDSoundData data = TesseraAudio::readSoundFile(oggFile());
    if (!data) state.SkipWithError("not decoded");
    benchmark::DoNotOptimize(data.data.get());
  }
  perAudioSecond(state, kSeconds);
}
BENCHMARK(BM_DecodeOggThroughTheEngineReader)->Unit(benchmark::kMillisecond);

void BM_DecodeOggWithLibsndfileAlone(benchmark::State& state) {
  // Room for the whole stereo tone plus 4096 spare samples, allocated outside the timed loop.
  std::vector<short> samples(static_cast<size_t>(kSeconds * kRate * 2 + 4096));
  for (auto _ : state) {
    SF_INFO info{};
    SNDFILE* file = sf_open(oggFile().c_str(), SFM_READ, &info);
    if (!file) state.SkipWithError("not opened");
    // The call counts frames, not samples, hence half the buffer's size for two channels.
    sf_count_t read = sf_readf_short(file, samples.data(), static_cast<sf_count_t>(samples.size() / 2));
    benchmark::DoNotOptimize(read);
    sf_close(file);
  }
  perAudioSecond(state, kSeconds);
}
BENCHMARK(BM_DecodeOggWithLibsndfileAlone)->Unit(benchmark::kMillisecond);

void BM_Mix32EffectsThroughTheLoopbackDevice(benchmark::State& state) {
  os::audio::LoopbackAudio loopback;
  std::string tone = writeTone("effect.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 1.0);
  {
    // The inner block lets go of the engine before the tone is unlinked and while the loopback
    // device still exists.
    auto engine = tessera::makeRetained<TesseraAudio::CDSoundEngine>(&TesseraAudio::CDSoundEngine::init);
    if (!engine || !engine->loadBuffer(0, tone)) {
      state.SkipWithError("no engine");
      return;
    }
    // The 32 plays differ in pitch, from 1.00 to 1.31, and in pan, from -1 to 0.9375. They loop
    // because the tone lasts one second and each iteration renders ten.
    for (int i = 0; i < 32; ++i) engine->playSound(0, 0, 1.0f + 0.01f * i, -1.0f + i / 16.0f, 0.5f, true);
    std::vector<int16_t> out;
    for (auto _ : state) {
      // Whole blocks of 4096 frames are rendered until 441000 is reached: 108 blocks, or 442368
      // frames, slightly over ten seconds.
      for (int done = 0; done < kSeconds * kRate; done += 4096) out = loopback.renderEffects(4096);
      benchmark::DoNotOptimize(out.data());
    }
  }
  unlink(tone.c_str());
  perAudioSecond(state, kSeconds);
}
BENCHMARK(BM_Mix32EffectsThroughTheLoopbackDevice)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

/*
 * Gives audio tests a known starting state and takes it down again. SetUp resets the settings, the
 * audio session and the file utilities, then opens the loopback devices; the render helpers turn
 * seconds into frame counts and pull that many from those devices. TearDown undoes this in an
 * order that lets loader threads and queued main loop tasks finish while the objects they use
 * still exist.
 */
#include "tests/TesseraAudio/AudioTestSupport.h"

#include <AL/al.h>
#include <sndfile.h>

#include <cmath>

#include "TesseraAudio/SimpleAudioEngine.h"
#include "TesseraAudio/linux/CDAudioManager.h"
#include "TesseraAudio/linux/OperationQueue.h"
#include "os/audio/AudioSession.h"
#include "os/foundation/Paths.h"
#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "tessera/platform/FileUtils.h"

namespace vorta::test {

std::string audioFixture(const std::string& name) { return std::string(VORTA_AUDIO_FIXTURES) + "/" + name; }

// A failed open returns from this helper alone, so the calling test runs on. For 0.2 s of stereo
// at 22050 Hz it writes 4410 frames, 8820 samples.
void writeToneFile(const std::string& path, int sfFormat, int channels, int rate, double seconds) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = sfFormat;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  const long frames = static_cast<long>(seconds * rate);
  std::vector<short> samples(static_cast<size_t>(frames * channels));
  for (long i = 0; i < frames; ++i) {
    short v = static_cast<short>(12000 * std::sin(2 * M_PI * 440.0 * double(i) / rate));
    for (int c = 0; c < channels; ++c) samples[static_cast<size_t>(i * channels + c)] = v;
  }
  sf_writef_short(file, samples.data(), frames);
  sf_close(file);
}

void AudioTest::SetUp() {
  clock_ = std::make_unique<ScopedManualClock>();
  home_ = std::make_unique<ScopedAppHome>();
  os::Paths::instance().setBundleRoot(VORTA_AUDIO_FIXTURES);
  os::Settings::instance().clearOverrides();
  os::audio::AudioSession::sharedInstance().resetForTest();
  tessera::FileUtils::destroyInstance();
  loopback_ = std::make_unique<os::audio::LoopbackAudio>();
}

// Waiting comes first, so tasks the loaders hand over are queued before the drain. The loopback
// devices go after the engines and the pool's objects.
void AudioTest::TearDown() {
  TesseraAudio::OperationQueue::waitUntilAllOperationsAreFinished();
  drainMainLoop();
  TesseraAudio::SimpleAudioEngine::end();
  TesseraAudio::CDAudioManager::end();
  pool_.drain();
  drainMainLoop();
  loopback_.reset();
  tessera::FileUtils::destroyInstance();
  os::Settings::instance().clearOverrides();
  os::audio::AudioSession::sharedInstance().resetForTest();
  home_.reset();
  clock_.reset();
}

std::vector<int16_t> AudioTest::renderEffects(double seconds) {
  return loopback_->renderEffects(static_cast<int>(seconds * os::audio::LoopbackAudio::kFrequency));
}

std::vector<int16_t> AudioTest::renderMusic(double seconds) {
  return loopback_->renderMusic(static_cast<int>(seconds * os::audio::LoopbackAudio::kFrequency));
}

void AudioTest::drainMainLoop() { os::RunLoop::main().runUntilIdle(); }

bool isPlaying(unsigned int source) {
  // An id OpenAL does not know leaves this value untouched and so reads as not playing.
  ALint state = AL_INITIAL;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

}  // namespace vorta::test

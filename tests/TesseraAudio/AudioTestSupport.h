#pragma once
// The audio tests' common ground: loopback OpenAL devices for effects and music, a manual clock,
// a fresh app home with the test sounds as the bundle, and a clean audio engine after each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "os/audio/Device.h"
#include "tests/support/TestSupport.h"
#include "tests/support/engine/ScopedAutoreleasePool.h"

namespace vorta::test {

// A sound written by the fixture script.
std::string audioFixture(const std::string& name);

// Whether the OpenAL source is playing.
bool isPlaying(unsigned int source);

// Writes `seconds` of a 440 Hz tone through libsndfile in the given format (SF_FORMAT_* bits).
void writeToneFile(const std::string& path, int sfFormat, int channels, int rate, double seconds);

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The next seconds of the effects mix (interleaved stereo at 44.1 kHz).
  std::vector<int16_t> renderEffects(double seconds);
  std::vector<int16_t> renderMusic(double seconds);
  // Runs the main run loop's ready tasks (delegate calls, hand-overs from loader threads).
  void drainMainLoop();

  ScopedAutoreleasePool pool_;
  std::unique_ptr<ScopedManualClock> clock_;
  std::unique_ptr<ScopedAppHome> home_;
  std::unique_ptr<os::audio::LoopbackAudio> loopback_;
};

}  // namespace vorta::test

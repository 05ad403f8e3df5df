// Sound files into buffers: which reader takes which file, what each refuses, the buffer table,
// the buffer manager's ids and the asynchronous loader.
#include <AL/al.h>

#include <atomic>
#include <thread>

#include <sndfile.h>

#include "TesseraAudio/linux/CDBufferLoadRequest.h"
#include "TesseraAudio/linux/CDBufferManager.h"
#include "TesseraAudio/linux/CDConfig.h"
#include "TesseraAudio/linux/CDSoundEngine.h"
#include "TesseraAudio/linux/CDSoundFileReaders.h"
#include "TesseraAudio/linux/OperationQueue.h"
#include "tessera/base/Create.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/Settings.h"
#include "tessera/base/Array.h"
#include "tests/TesseraAudio/AudioTestSupport.h"
#include "tests/support/ScopedSetting.h"

using namespace TesseraAudio;

namespace vorta::test {
namespace {

// An upper-case extension and a missing one both go to the linear reader, as the 8-bit results for
// "sound.WAV" and "sound" show.
TEST(SoundFileReaders, TheExtensionPicksTheReader) {
  // The same 8-bit content: the linear reader keeps 8 bits, the converted one makes 16.
  struct Case {
    const char* name;
    ALenum format;
  } cases[] = {
      {"sound.WAV", AL_FORMAT_MONO8}, {"sound", AL_FORMAT_MONO8},        {"sound.caf", AL_FORMAT_MONO16},
      {"sound.mp3", AL_FORMAT_MONO16}, {"mono8_22k.wav", AL_FORMAT_MONO8}, {"stereo16_44k.wav", AL_FORMAT_STEREO16},
      {"sound.aiff", AL_FORMAT_MONO16},
  };
  for (const auto& c : cases) {
    CDSoundData data = readSoundFile(audioFixture(c.name));
    ASSERT_TRUE(data) << c.name;
    EXPECT_EQ(data.format, c.format) << c.name;
  }
  CDSoundData mono8 = readSoundFile(audioFixture("sound.WAV"));
  // One byte a frame: 2205 bytes at 22050 Hz are 0.1 s. The .caf below holds the same sound at two
  // bytes a sample, hence 4410.
  EXPECT_EQ(mono8.size, 2205);
  EXPECT_EQ(mono8.frequency, 22050);
  EXPECT_EQ(readSoundFile(audioFixture("sound.caf")).size, 4410);
}

// A refusal is an empty CDSoundData. The AIFF file named .wav shows that the choice of reader
// rests on the name and not on the content: readSoundFile refuses it, yet the converted reader
// takes the same file when called directly.
TEST(SoundFileReaders, RefusedFiles) {
  EXPECT_FALSE(readLinearPcmFile(audioFixture("quad.wav"))) << "4 channels";
  EXPECT_FALSE(readConvertedPcmFile(audioFixture("quad.wav"))) << "4 channels";
  EXPECT_FALSE(readSoundFile(audioFixture("rifx.wav"))) << "big-endian RIFX";
  EXPECT_FALSE(readSoundFile(audioFixture("aiff_named.wav"))) << "AIFF named .wav";
  EXPECT_TRUE(readConvertedPcmFile(audioFixture("aiff_named.wav"))) << "the converted reader takes it";
  EXPECT_FALSE(readSoundFile(audioFixture("not_audio.wav")));
  EXPECT_FALSE(readSoundFile(audioFixture("missing.wav")));
  EXPECT_FALSE(readSoundFile(audioFixture("missing.ogg")));
}

// Each file is written by libsndfile first and then read back by its extension, so the names in
// the table matter as much as the formats. The MP3 case needs a libsndfile with MPEG support.
TEST(SoundFileReaders, CompressedFormatsDecodeTo16Bits) {
  TempDir dir;
  struct Case {
    const char* name;
    int format;
    int channels;
  } cases[] = {
      {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2},
      {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1},
      {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2},
      {"tone.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 2},
  };
  for (const auto& c : cases) {
    std::string path = dir.file(c.name);
    writeToneFile(path, c.format, c.channels, 22050, 0.2);
    CDSoundData data = readSoundFile(path);
    ASSERT_TRUE(data) << c.name;
    EXPECT_EQ(data.format, c.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16) << c.name;
    EXPECT_EQ(data.frequency, 22050) << c.name;
    // Lossy codecs may pad or trim the ends, so the size may be off by 0.05 s. For stereo that is
    // 17640 bytes give or take 4410, for mono 8820 give or take 2205.
    EXPECT_NEAR(double(data.size), 0.2 * 22050 * 2 * c.channels, 0.05 * 22050 * 2 * c.channels) << c.name;
  }
}

TEST(SoundFileReaders, AHeaderClaimingGigabytesReadsOnlyWhatIsThere) {
  // The header says 0xFFFFFFF0 bytes; 4410 are in the file.
  CDSoundData data = readSoundFile(audioFixture("lying_header.wav"));
  ASSERT_TRUE(data);
  EXPECT_EQ(data.size, 4410);
  EXPECT_EQ(data.format, AL_FORMAT_MONO16);
}

// The limit applies to the decoded bytes: one second of 16-bit stereo at 44100 Hz is 44100 * 4 =
// 176400, above 100000, and one second of 8-bit mono at 22050 Hz is below it.
TEST(SoundFileReaders, ADecodedSizeAboveTheLimitIsRefused) {
  vorta::test::ScopedSetting limit("audio.maxEffectBytes", 100000);
  EXPECT_FALSE(readSoundFile(audioFixture("stereo16_44k.wav"))) << "176400 bytes";
  EXPECT_TRUE(readSoundFile(audioFixture("mono8_22k.wav"))) << "22050 bytes";
  // This test does not use the AudioTest fixture, so no TearDown clears the overrides for it.
  os::Settings::instance().clearOverrides();
}

// The manager is built on the engine, so ids it hands out can be played on that engine directly.
// Both are released before the base class closes the devices, the manager first.
class SoundBufferTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    engine_ = tessera::makeRetained<CDSoundEngine>(&CDSoundEngine::init);
    manager_ = tessera::makeRetained<CDBufferManager>(&CDBufferManager::initWithEngine, engine_.get());
  }
  void TearDown() override {
    manager_ = nullptr;
    engine_ = nullptr;
    AudioTest::TearDown();
  }
  tessera::Retained<CDSoundEngine> engine_;
  tessera::Retained<CDBufferManager> manager_;
};

TEST_F(SoundBufferTest, DurationsSizesAndRates) {
  ASSERT_TRUE(engine_->loadBuffer(0, audioFixture("mono8_22k.wav")));
  ASSERT_TRUE(engine_->loadBuffer(1, "stereo16_44k.wav")) << "a bundle name";
  EXPECT_FLOAT_EQ(engine_->bufferDurationInSeconds(0), 1.0f);
  EXPECT_FLOAT_EQ(engine_->bufferDurationInSeconds(1), 1.0f);
  EXPECT_EQ(engine_->bufferSizeInBytes(0), 22050);
  EXPECT_EQ(engine_->bufferSizeInBytes(1), 176400);
  EXPECT_EQ(engine_->bufferFrequencyInHertz(1), 44100);
  // Id 2 is inside the table but empty, and 64 is the first id past it; both answer -1.
  EXPECT_FLOAT_EQ(engine_->bufferDurationInSeconds(2), -1.0f);
  EXPECT_EQ(engine_->bufferSizeInBytes(64), -1);
  // The duration follows the bytes really loaded, not the header's claim: 4410 bytes of 16-bit
  // mono at 22050 Hz are 2205 frames, 0.1 s.
  ASSERT_TRUE(engine_->loadBuffer(2, audioFixture("lying_header.wav")));
  EXPECT_FLOAT_EQ(engine_->bufferDurationInSeconds(2), 0.1f);
}

// Ids count from 0, so id 64 needs 65 records and the 64 become 80. In the second engine id 80
// needs 81, so one load grows its table by two steps to 96.
TEST_F(SoundBufferTest, TheTableGrowsBySixteens) {
  const short pcm[4] = {};
  EXPECT_EQ(engine_->bufferTotal(), 64);
  EXPECT_TRUE(engine_->loadBufferFromData(64, pcm, AL_FORMAT_MONO16, sizeof pcm, 22050));
  EXPECT_EQ(engine_->bufferTotal(), 80);
  auto other = tessera::makeRetained<CDSoundEngine>(&CDSoundEngine::init);
  EXPECT_TRUE(other->loadBufferFromData(80, pcm, AL_FORMAT_MONO16, sizeof pcm, 22050));
  EXPECT_EQ(other->bufferTotal(), 96);
  other = nullptr;
  // OpenAL calls go to the current context, so the first engine's is made current again once the
  // second engine is gone.
  alcMakeContextCurrent(engine_->openALContext());
  // A refused load leaves the table as it was: the huge id does not grow it, and id 3 stays
  // invalid after a load with null data.
  EXPECT_FALSE(engine_->loadBufferFromData(100000000, pcm, AL_FORMAT_MONO16, sizeof pcm, 22050)) << "unbounded id";
  EXPECT_EQ(engine_->bufferTotal(), 80);
  EXPECT_FALSE(engine_->loadBufferFromData(3, nullptr, AL_FORMAT_MONO16, 8, 22050));
  EXPECT_FALSE(engine_->validateBufferId(3));
  EXPECT_TRUE(engine_->validateBufferId(64));
}

// A failed load gives its id back. After two failing requests the next id is 1 and not 2, and the
// first good file gets id 0. With false as second argument a file is only looked up, so an unknown
// one answers -1.
TEST_F(SoundBufferTest, AFailingFileKeepsItsIdAndLogsOnce) {
  ScopedLogCapture log;
  std::string bad = audioFixture("not_audio.wav");
  EXPECT_EQ(manager_->bufferForFile(bad, true), -1);
  EXPECT_EQ(manager_->bufferForFile(bad, true), -1);
  EXPECT_EQ(manager_->nextBufferId(), 1);
  EXPECT_EQ(manager_->bufferForFile(bad, false), -1);
  // An assertion that ends the test, because the next line reads the first entry. The three
  // requests above leave two lines in all.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines()[0].find(bad), std::string::npos);
  int good = manager_->bufferForFile(audioFixture("tone_mono16.wav"), true);
  EXPECT_EQ(good, 0) << "the failed id is used again";
  EXPECT_EQ(manager_->bufferForFile(audioFixture("tone_mono16.wav"), false), 0);
}

// OpenAL refuses to delete a buffer that is still attached to a source, so every source playing
// the file has to let go of it first. Two looping plays of one buffer check that the release
// reaches both.
TEST_F(SoundBufferTest, ReleasingAFileStopsTheSourcesPlayingIt) {
  std::string tone = audioFixture("tone_mono16.wav");
  int id = manager_->bufferForFile(tone, true);
  ALuint a = engine_->playSound(id, 0, 1, 0, 1, true);
  ALuint b = engine_->playSound(id, 0, 1, 0, 1, true);
  ASSERT_NE(a, b);
  manager_->releaseBufferForFile(tone);
  for (ALuint source : {a, b}) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_NE(state, AL_PLAYING);
  }
  EXPECT_EQ(engine_->playSound(id, 0, 1, 0, 1, false), CD_MUTE);
  renderEffects(0.01);
  EXPECT_EQ(os::audio::audibleFrames(renderEffects(0.05)), 0);
  manager_->releaseBufferForFile(tone);  // not loaded any more: nothing happens
  // The freed id goes to the next file loaded, so an id kept from before a release may later name
  // another sound.
  EXPECT_EQ(manager_->bufferForFile(audioFixture("mono8_22k.wav"), true), id);
}

// Three requests end in one notice, and the bad file costs nothing but its own id: progress still
// reaches 1, ids 0 and 2 are valid, 1 is not. The notice arrives on a loader thread, so the
// observer must not touch main thread state, and the counters here are atomic.
TEST_F(SoundBufferTest, AsynchronousLoadOfThreeFilesWithOneBad) {
  std::atomic<int> notices{0};
  std::atomic<bool> onMainThread{false};
  auto main = std::this_thread::get_id();
  auto sub = os::NotificationCenter::defaultCenter().observe(kCDN_AsynchLoadComplete, nullptr,
                                                             [&](const os::Notification&) {
                                                               ++notices;
                                                               if (std::this_thread::get_id() == main) onMainThread = true;
                                                             });
  auto* requests = tessera::Array::create();
  const char* files[] = {"tone_mono16.wav", "not_audio.wav", "stereo16_44k.wav"};
  for (int i = 0; i < 3; ++i) {
    requests->addObject(tessera::makeRetained<CDBufferLoadRequest>(&CDBufferLoadRequest::init, i, audioFixture(files[i])));
  }
  engine_->loadBuffersAsynchronously(requests);
  // The results are read after this wait; before it the loader may still be filling the table.
  OperationQueue::waitUntilAllOperationsAreFinished();
  EXPECT_FLOAT_EQ(engine_->asynchLoadProgress(), 1.0f);
  EXPECT_EQ(notices.load(), 1);
  EXPECT_FALSE(onMainThread.load());
  EXPECT_TRUE(engine_->validateBufferId(0));
  EXPECT_FALSE(engine_->validateBufferId(1));
  EXPECT_TRUE(engine_->validateBufferId(2));
  drainMainLoop();  // the loader lets go of the engine on the main thread
  EXPECT_NE(engine_->playSound(2, 0, 1, 0, 1, false), CD_MUTE);
}

// Plays buffer 0 from the main thread while the loader enlarges the table that buffer's record
// lives in. The ids 64, 104, 144, 184, 224 and 264 are 40 apart, more than one step of 16, so each
// load outgrows the table the previous one left.
TEST_F(SoundBufferTest, PlaysDuringALoaderThreadThatGrowsTheTable) {
  ASSERT_TRUE(engine_->loadBuffer(0, audioFixture("tone_mono16.wav")));
  auto* requests = tessera::Array::create();
  for (int i = 0; i < 6; ++i) {
    requests->addObject(
        tessera::makeRetained<CDBufferLoadRequest>(&CDBufferLoadRequest::init, 64 + 40 * i, audioFixture("sound.WAV")));
  }
  engine_->loadBuffersAsynchronously(requests);
  for (int i = 0; i < 200; ++i) engine_->playSound(0, 0, 1, 0, 1, false);
  OperationQueue::waitUntilAllOperationsAreFinished();
  // 265 rounded up to a multiple of 16 is 272.
  EXPECT_EQ(engine_->bufferTotal(), 272) << "id 264 needs 265 records";
  EXPECT_TRUE(engine_->validateBufferId(264));
  drainMainLoop();
}

}  // namespace
}  // namespace vorta::test

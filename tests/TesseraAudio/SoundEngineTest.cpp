// The OpenAL sound engine measured through the loopback device: what is heard, where, and which
// source a play takes.
#include <AL/al.h>
#include <AL/alc.h>

#include <set>

#include "TesseraAudio/linux/CDAudioInterruptTargetGroup.h"
#include "TesseraAudio/linux/CDConfig.h"
#include "TesseraAudio/linux/CDSoundEngine.h"
#include "TesseraAudio/linux/CDSoundSource.h"
#include "tessera/base/Create.h"
#include "os/foundation/NotificationCenter.h"
#include "tessera/base/Array.h"
#include "tessera/base/Integer.h"
#include "tessera/base/String.h"
#include "tests/TesseraAudio/AudioTestSupport.h"

using namespace TesseraAudio;

namespace vorta::test {
namespace {

// Each test starts with an engine that owns the full CD_SOURCE_LIMIT sources and has the tone in
// buffer 0. A failed assertion in SetUp skips the test body, so the tests can count on both.
class SoundEngineTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    engine_ = tessera::makeRetained<CDSoundEngine>(&CDSoundEngine::init);
    ASSERT_TRUE(engine_);
    ASSERT_TRUE(engine_->functioning());
    ASSERT_EQ(engine_->sourceTotal(), CD_SOURCE_LIMIT);
    ASSERT_TRUE(engine_->loadBuffer(0, audioFixture("tone_mono16.wav")));
  }
  void TearDown() override {
    engine_ = nullptr;
    AudioTest::TearDown();
  }
  // Looping by default keeps a source busy until something stops it; the tone itself lasts 0.25 s.
  // Tests that fill a group depend on this.
  ALuint playTone(int group = 0, float pan = 0.0f, bool loop = true) {
    return engine_->playSound(0, group, 1.0f, pan, 1.0f, loop);
  }
  // What is heard after the mixer settled on a change.
  os::audio::StereoEnergy settledEnergy() {
    renderEffects(0.01);
    return os::audio::measure(renderEffects(0.05));
  }

  tessera::Retained<CDSoundEngine> engine_;
};

TEST_F(SoundEngineTest, PlayedEffectIsHeardAndStopSilencesIt) {
  EXPECT_TRUE(engine_->getGainWorks());
  ALuint id = playTone();
  ASSERT_NE(id, CD_MUTE);
  ASSERT_NE(id, CD_NO_SOURCE);
  EXPECT_GT(os::audio::measure(renderEffects(0.1)).rms(), 1000.0);
  engine_->stopSound(id);
  renderEffects(0.01);  // the mixer's fade-out
  EXPECT_EQ(os::audio::audibleFrames(renderEffects(0.05)), 0);
  EXPECT_FALSE(isPlaying(id));
}

// OpenAL places only mono sounds in space, so the pan needs a mono buffer. The two sides are
// compared as a ratio, which does not depend on the overall loudness.
TEST_F(SoundEngineTest, PanPutsAMonoEffectOnOneSide) {
  ALuint id = playTone(0, -1.0f);
  auto left = settledEnergy();
  engine_->stopSound(id);
  playTone(0, 1.0f);
  auto right = settledEnergy();
  EXPECT_GT(left.left / left.right, 10.0);
  EXPECT_GT(right.right / right.left, 10.0);
}

// Sources are taken in turn. Once all are busy, the next play gets the first source again, the one
// after it the second, and the sounds they were playing are cut off.
TEST_F(SoundEngineTest, The33rdPlayTakesOverTheFirstSourceWhileItPlays) {
  std::vector<ALuint> ids;
  for (int i = 0; i < CD_SOURCE_LIMIT; ++i) ids.push_back(playTone());
  EXPECT_EQ(std::set<ALuint>(ids.begin(), ids.end()).size(), size_t(CD_SOURCE_LIMIT));
  EXPECT_TRUE(isPlaying(ids[0]));
  EXPECT_EQ(playTone(), ids[0]);
  EXPECT_EQ(playTone(), ids[1]);
  // A stored id then stops whatever its source plays now.
  engine_->stopSound(ids[0]);
  EXPECT_FALSE(isPlaying(ids[0]));
  EXPECT_TRUE(isPlaying(ids[2]));
}

// In a non-interruptible group a play needs a source that is not playing, otherwise the answer is
// CD_NO_SOURCE. After one stop in the middle there is a single free source, so the search has to
// find it wherever the turn stands.
TEST_F(SoundEngineTest, AFullNonInterruptibleGroupRefusesAndStopsNothing) {
  engine_->setSourceGroupNonInterruptible(0, true);
  std::vector<ALuint> ids;
  for (int i = 0; i < CD_SOURCE_LIMIT; ++i) ids.push_back(playTone());
  EXPECT_EQ(playTone(), CD_NO_SOURCE);
  for (ALuint id : ids) EXPECT_TRUE(isPlaying(id));
  // One that ended is free again.
  engine_->stopSound(ids[5]);
  EXPECT_EQ(playTone(), ids[5]);
}

// While muted, a new master gain is remembered and reported but not heard. Unmuting hands it to
// the listener, which is read from OpenAL itself here. The second round sets the gain before
// muting, so both orders are covered.
TEST_F(SoundEngineTest, MuteAndMasterGainRestoreTheRightGain) {
  engine_->setMute(true);
  engine_->setMasterGain(0.5f);
  EXPECT_FLOAT_EQ(engine_->masterGain(), 0.5f);
  playTone();
  EXPECT_EQ(os::audio::audibleFrames(renderEffects(0.05)), 0) << "muted engine is silent";
  engine_->setMute(false);
  ALfloat listener = 0;
  alGetListenerf(AL_GAIN, &listener);
  EXPECT_FLOAT_EQ(listener, 0.5f);
  EXPECT_GT(settledEnergy().rms(), 500.0);

  engine_->setMasterGain(0.3f);
  engine_->setMute(true);
  engine_->setMute(false);
  EXPECT_FLOAT_EQ(engine_->masterGain(), 0.3f);
}

// The two refusal ids differ: an unusable buffer id, a blocked group or a disabled engine answers
// CD_MUTE, while a group that does not exist answers CD_NO_SOURCE.
TEST_F(SoundEngineTest, RefusalsAnswerTheMuteId) {
  EXPECT_EQ(engine_->playSound(1, 0, 1, 0, 1, false), CD_MUTE) << "never loaded";
  EXPECT_EQ(engine_->playSound(500, 0, 1, 0, 1, false), CD_MUTE) << "outside the table";
  EXPECT_EQ(engine_->playSound(-1, 0, 1, 0, 1, false), CD_MUTE);
  EXPECT_EQ(playTone(7), CD_NO_SOURCE) << "no such group";

  engine_->setSourceGroupEnabled(0, true);
  EXPECT_TRUE(engine_->sourceGroupEnabled(0)) << "YES means blocked";
  EXPECT_EQ(playTone(), CD_MUTE);
  engine_->setSourceGroupEnabled(0, false);

  ALuint playing = playTone();
  // Disabling also stops what is playing, besides refusing new plays.
  engine_->setEnabled(false);
  EXPECT_FALSE(isPlaying(playing));
  EXPECT_EQ(playTone(), CD_MUTE);
  engine_->setEnabled(true);
  EXPECT_NE(playTone(), CD_MUTE);
}

// A resume after a stop must not start the sound from the beginning, so it acts on the paused
// state alone.
TEST_F(SoundEngineTest, ResumeOnlyRestartsAPausedSource) {
  ALuint id = playTone();
  engine_->pauseSound(id);
  EXPECT_FALSE(isPlaying(id));
  engine_->resumeSound(id);
  EXPECT_TRUE(isPlaying(id));
  engine_->stopSound(id);
  engine_->resumeSound(id);
  EXPECT_FALSE(isPlaying(id));
  // Sentinel ids only raise an OpenAL error that the engine clears.
  engine_->stopSound(CD_MUTE);
  engine_->resumeSound(CD_NO_SOURCE);
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

// Group 0 has two sources and one is reserved, so both plays must land on the other, the second
// cutting off the first.
TEST_F(SoundEngineTest, AReservedSourceIsSkippedUntilReleased) {
  const int sizes[] = {2, 30};
  ASSERT_TRUE(engine_->defineSourceGroups(sizes, 2));
  CDSoundSource* reserved = engine_->soundSourceForSound(0, 0);
  ASSERT_NE(reserved, nullptr);
  ALuint first = playTone(0);
  EXPECT_NE(first, reserved->sourceId());
  EXPECT_EQ(playTone(0), first);
  EXPECT_TRUE(reserved->play());
  EXPECT_TRUE(reserved->isPlaying());
  EXPECT_FLOAT_EQ(reserved->durationInSeconds(), 0.25f);
  // The id is copied now because the drain may destroy the object that the pointer names.
  ALuint reservedId = reserved->sourceId();
  pool_.drain();  // the caller lets go of it
  // With two sources in the group, two plays in a row use both, so the released one must be among
  // them.
  std::set<ALuint> taken = {playTone(0), playTone(0)};
  EXPECT_TRUE(taken.count(reservedId));
}

// 20 + 20 is more than the sources created, and the refusal keeps the single group that was there.
// In the array form an entry that is no number counts as 0, so 8 + 0 + 24 fits and still makes
// three groups, which keeps the later group numbers in place.
TEST_F(SoundEngineTest, GroupsBeyondTheCreatedSourcesAreRefused) {
  const int tooMany[] = {20, 20};
  EXPECT_FALSE(engine_->defineSourceGroups(tooMany, 2));
  EXPECT_EQ(engine_->sourceGroupTotal(), 1u);

  auto* sizes = tessera::Array::create();
  sizes->addObject(tessera::Integer::create(8));
  sizes->addObject(tessera::String::create("not a number"));
  sizes->addObject(tessera::Integer::create(24));
  ASSERT_TRUE(engine_->defineSourceGroups(sizes));
  ASSERT_EQ(engine_->sourceGroupTotal(), 3u);
  EXPECT_EQ(playTone(1), CD_NO_SOURCE) << "the group of 0 sources";
  std::set<ALuint> group2;
  for (int i = 0; i < 24; ++i) group2.insert(playTone(2));
  EXPECT_EQ(group2.size(), 24u);
  std::set<ALuint> group0;
  for (int i = 0; i < 8; ++i) group0.insert(playTone(0));
  // The groups share no source, so a busy group cannot take one from another.
  for (ALuint id : group0) EXPECT_EQ(group2.count(id), 0u);
}

// The notice is posted during the play itself, since the count is read right after it with no run
// loop in between. The engine works again once its context is current.
TEST_F(SoundEngineTest, APlayWithoutAContextPostsBadContext) {
  int posted = 0;
  auto sub = os::NotificationCenter::defaultCenter().observe(kCDN_BadAlContext, nullptr,
                                                             [&](const os::Notification&) { ++posted; });
  alcMakeContextCurrent(nullptr);
  EXPECT_EQ(playTone(), CD_NO_SOURCE);
  EXPECT_EQ(posted, 1);
  alcMakeContextCurrent(engine_->openALContext());
  EXPECT_NE(playTone(), CD_NO_SOURCE);
}

// The group pushes its state to a target when it is added and again on each change. While muted,
// gain() answers the value to come back to, 0.8, not the silence heard. An object that is no
// target is ignored.
TEST_F(SoundEngineTest, AnInterruptGroupPassesMuteAndEnableOn) {
  auto group = tessera::makeRetained<CDAudioInterruptTargetGroup>(&CDAudioInterruptTargetGroup::init);
  group->setMute(true);
  CDSoundSource* source = engine_->soundSourceForSound(0, 0);
  source->setGain(0.8f);
  group->addAudioInterruptTarget(source);
  group->addAudioInterruptTarget(tessera::String::create("not a target"));
  EXPECT_TRUE(source->mute()) << "takes the group's value when added";
  EXPECT_FLOAT_EQ(source->gain(), 0.8f) << "the gain to restore";
  group->setMute(false);
  EXPECT_FALSE(source->mute());
  EXPECT_FLOAT_EQ(source->gain(), 0.8f);
  source->setLooping(true);
  ASSERT_TRUE(source->play());
  group->setEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(source->play()) << "a disabled source does not play";
  // After removal changes no longer reach the source: it keeps the disabled state it had.
  group->removeAudioInterruptTarget(source);
  group->setEnabled(true);
  EXPECT_FALSE(source->enabled());
}

// A source held by a caller may be released after its engine. It then answers -1 for its duration,
// as for an unknown buffer.
TEST_F(SoundEngineTest, AReservedSourceMayOutliveItsEngine) {
  tessera::Retained<CDSoundSource> kept(engine_->soundSourceForSound(0, 0));
  ASSERT_TRUE(kept);
  engine_ = nullptr;
  EXPECT_FLOAT_EQ(kept->durationInSeconds(), -1.0f);
  kept = nullptr;  // must not reach the destroyed engine
}

// Built on AudioTest directly, because the failure has to be set up before the engine exists. The
// engine still counts as functioning with no sources, and a play answers CD_NO_SOURCE whatever the
// buffer id.
TEST_F(AudioTest, AnEngineWithoutContextHasNoSourcesAndRefusesEveryPlay) {
  loopback_->failNextContexts(1);
  auto engine = tessera::makeRetained<CDSoundEngine>(&CDSoundEngine::init);
  EXPECT_TRUE(engine->functioning());
  EXPECT_EQ(engine->sourceTotal(), 0);
  EXPECT_FALSE(engine->getGainWorks());
  EXPECT_FALSE(engine->loadBuffer(0, audioFixture("tone_mono16.wav")));
  EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), CD_NO_SOURCE);
  EXPECT_EQ(engine->playSound(3, 0, 1, 0, 1, false), CD_NO_SOURCE);
  EXPECT_EQ(engine->soundSourceForSound(0, 0), nullptr);
  const int one[] = {1};
  EXPECT_FALSE(engine->defineSourceGroups(one, 1));
}

// Without a device the engine does not function at all, and the same play answers CD_MUTE instead.
TEST_F(AudioTest, AnEngineWithoutDeviceIsNotFunctioning) {
  loopback_->failNextDeviceOpens(1);
  auto engine = tessera::makeRetained<CDSoundEngine>(&CDSoundEngine::init);
  EXPECT_FALSE(engine->functioning());
  EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), CD_MUTE);
  EXPECT_FALSE(engine->loadBuffer(0, audioFixture("tone_mono16.wav")));
}

}  // namespace
}  // namespace vorta::test

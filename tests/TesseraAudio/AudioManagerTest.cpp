// The audio manager: the session category by mode, the background-music channel on the music
// player, mute, interruptions and its creation; the music player's own semantics.
#include <AL/alc.h>

#include <atomic>
#include <thread>

#include "TesseraAudio/linux/CDAudioManager.h"
#include "TesseraAudio/linux/CDConfig.h"
#include "TesseraAudio/linux/CDSoundEngine.h"
#include "TesseraAudio/linux/OperationQueue.h"
#include "os/audio/AudioSession.h"
#include "os/audio/MusicPlayer.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/Settings.h"
#include "tests/TesseraAudio/AudioTestSupport.h"
#include "tests/support/ScopedSetting.h"

using namespace TesseraAudio;
using os::audio::AudioSession;

namespace vorta::test {
namespace {

// At 44100 frames a second this is 0.1 seconds, the duration the player reports for the file
// further down.
constexpr long kShortFrames = 4410;  // music_short.wav

// Fixture for tests that create the shared manager. Sound is pulled by rendering, so playback
// moves on only as far as a test asks, and silence or sound can be judged by counting audible
// frames.
class AudioManagerTest : public AudioTest {
 protected:
  // The configured mode is static and would carry over to the next test, so it is set back here.
  // Most tests call sharedManager() without configuring and rely on this mode.
  void TearDown() override {
    CDAudioManager::end();
    CDAudioManager::configure(kAMM_FxPlusMusicIfNoOtherAudio);
    AudioTest::TearDown();
  }
  AudioSession& session() { return AudioSession::sharedInstance(); }
  long audibleMusic(double seconds) { return os::audio::audibleFrames(renderMusic(seconds)); }
  // After a pause or stop the mixer fades out over about a millisecond.
  long audibleMusicAfterFade(double seconds) {
    // Five milliseconds, about 220 frames, are rendered and thrown away so that the tail of the
    // fade is not counted as music.
    renderMusic(0.005);
    return audibleMusic(seconds);
  }
};

// Modes 2 and 7 depend on other audio: with it they take the ambient category and refuse music,
// without it they take solo ambient and allow music. The other modes are each tried with one
// setting.
TEST_F(AudioManagerTest, TheModeChoosesCategoryAndMusic) {
  struct Case {
    int mode;
    bool otherAudio;
    const char* category;
    bool willPlay;
  } cases[] = {
      {0, false, AudioSession::kCategoryAmbient, false},     {1, true, AudioSession::kCategorySoloAmbient, true},
      {2, false, AudioSession::kCategorySoloAmbient, true},  {2, true, AudioSession::kCategoryAmbient, false},
      {3, true, AudioSession::kCategoryPlayback, true},      {4, false, AudioSession::kCategoryPlayAndRecord, true},
      {7, true, AudioSession::kCategoryAmbient, false},      {7, false, AudioSession::kCategorySoloAmbient, true},
  };
  for (const auto& c : cases) {
    // The setting and the mode must both be in place before sharedManager() creates the manager.
    // Ending it at the bottom of the loop makes the next case start from a new one.
    vorta::test::ScopedSetting otherAudio("audio.otherAudioPlaying", c.otherAudio);
    CDAudioManager::configure(c.mode);
    CDAudioManager* manager = CDAudioManager::sharedManager();
    EXPECT_EQ(session().category(), c.category) << "mode " << c.mode;
    EXPECT_EQ(manager->willPlayBackgroundMusic(), c.willPlay) << "mode " << c.mode;
    EXPECT_FALSE(session().isActive()) << "the manager does not activate the session";
    CDAudioManager::end();
  }
}

TEST_F(AudioManagerTest, OneManagerOneNoticeEvenWhenCreatedConcurrently) {
  std::atomic<int> notices{0};
  // Observing starts before anything can create the manager, so the notice cannot be missed. The
  // counter is atomic because the notice may be posted from the queue's thread.
  auto sub = os::NotificationCenter::defaultCenter().observe(kCDN_AudioManagerInitialised, nullptr,
                                                             [&](const os::Notification&) { ++notices; });
  CDAudioManager::initAsynchronously(kAMM_FxPlusMusic);
  // This call competes with the queued creation. Whichever gets there first, both must end up with
  // the same manager and a single notice.
  CDAudioManager* mine = CDAudioManager::sharedManager();
  OperationQueue::waitUntilAllOperationsAreFinished();
  EXPECT_EQ(CDAudioManager::existingManager(), mine);
  EXPECT_EQ(notices.load(), 1);
  EXPECT_EQ(CDAudioManager::sharedManagerState(), kAMStateInitialised);
  CDAudioManager::initAsynchronously(kAMM_FxOnly);  // not uninitialised any more: nothing happens
  OperationQueue::waitUntilAllOperationsAreFinished();
  EXPECT_EQ(CDAudioManager::existingManager(), mine);
  EXPECT_EQ(CDAudioManager::sharedManager(), mine);
  EXPECT_EQ(notices.load(), 1);
}

TEST_F(AudioManagerTest, MusicIsOnlyLoadedWhenOtherAudioPlays) {
  // Set before the manager exists, so that it starts out with other audio already playing.
  vorta::test::ScopedSetting otherAudio("audio.otherAudioPlaying", true);
  CDAudioManager* manager = CDAudioManager::sharedManager();
  manager->playBackgroundMusic(audioFixture("music_short.wav"), true);
  EXPECT_EQ(manager->backgroundMusic()->state(), 1);
  EXPECT_NE(manager->backgroundMusic()->audioSourcePlayer(), nullptr);
  EXPECT_FALSE(manager->isBackgroundMusicPlaying());
  // A pause and resume must not become a way to start music that was held back.
  manager->pauseBackgroundMusic();
  manager->resumeBackgroundMusic();
  EXPECT_FALSE(manager->isBackgroundMusicPlaying());
  EXPECT_EQ(audibleMusicAfterFade(0.05), 0);
}

TEST_F(AudioManagerTest, TheSameFileRestartsOnTheSamePlayer) {
  CDAudioManager* manager = CDAudioManager::sharedManager();
  manager->playBackgroundMusic("music_short.wav", true);
  os::audio::MusicPlayer* player = manager->backgroundMusic()->audioSourcePlayer();
  ASSERT_NE(player, nullptr);
  // Half of the 0.1 second file is played, so the position is well past 0.02 and has not yet
  // looped round. A position near zero afterwards can then only come from the restart.
  renderMusic(0.05);
  EXPECT_GT(player->currentTime(), 0.02);
  manager->playBackgroundMusic("music_short.wav", true);
  EXPECT_EQ(manager->backgroundMusic()->audioSourcePlayer(), player);
  EXPECT_LT(player->currentTime(), 0.001);
  EXPECT_TRUE(manager->isBackgroundMusicPlaying());
}

TEST_F(AudioManagerTest, PauseResumeAndStop) {
  CDAudioManager* manager = CDAudioManager::sharedManager();
  manager->playBackgroundMusic("music_short.wav", true);
  EXPECT_TRUE(manager->isBackgroundMusicPlaying());
  // 0.05 seconds is 2205 frames, so a threshold of 2000 means nearly all of it was heard, with
  // some room for quiet samples.
  EXPECT_GT(audibleMusic(0.05), 2000);
  manager->pauseBackgroundMusic();
  EXPECT_FALSE(manager->isBackgroundMusicPlaying());
  EXPECT_EQ(audibleMusicAfterFade(0.05), 0);
  manager->resumeBackgroundMusic();
  EXPECT_TRUE(manager->isBackgroundMusicPlaying());
  EXPECT_GT(audibleMusic(0.05), 2000);
  manager->stopBackgroundMusic();
  manager->resumeBackgroundMusic();  // stopped, not paused
  EXPECT_FALSE(manager->isBackgroundMusicPlaying());
  EXPECT_EQ(audibleMusicAfterFade(0.05), 0);
}

TEST_F(AudioManagerTest, AMutedManagerLoadsAndDoesNotPlay) {
  CDAudioManager* manager = CDAudioManager::sharedManager();
  manager->setMute(true);
  EXPECT_TRUE(manager->soundEngine()->mute());
  manager->playBackgroundMusic("music_short.wav", true);
  EXPECT_NE(manager->backgroundMusic()->audioSourcePlayer(), nullptr);
  EXPECT_FALSE(manager->isBackgroundMusicPlaying());
  // Unmuting does not start the music requested while muted; the caller has to play it again.
  manager->setMute(false);
  EXPECT_FALSE(manager->isBackgroundMusicPlaying());
  EXPECT_FALSE(manager->soundEngine()->mute());
}

TEST_F(AudioManagerTest, TheEffectsListenerNeverSilencesTheMusic) {
  CDAudioManager* manager = CDAudioManager::sharedManager();
  manager->playBackgroundMusic("music_short.wav", true);
  // Gain and mute on the effects engine are both set, and the music must still be heard at the
  // usual level of more than 2000 frames in 2205.
  manager->soundEngine()->setMasterGain(0.0f);
  manager->soundEngine()->setMute(true);
  EXPECT_GT(audibleMusic(0.05), 2000);
  session().simulateInterruptionBegin();  // no effects context is current now
  session().simulateInterruptionEnd();
  EXPECT_TRUE(manager->isBackgroundMusicPlaying()) << "the channel plays again after the interruption";
  EXPECT_GT(audibleMusic(0.05), 2000);
}

TEST_F(AudioManagerTest, InterruptionsReleaseAndRestoreTheContext) {
  CDAudioManager* manager = CDAudioManager::sharedManager();
  // The session is made active first, so that the interruption has something to deactivate and the
  // end has a state to restore.
  ASSERT_TRUE(manager->audioSessionSetActive(true));
  session().simulateInterruptionBegin();
  EXPECT_TRUE(manager->interrupted());
  EXPECT_EQ(alcGetCurrentContext(), nullptr);
  EXPECT_FALSE(session().isActive());
  // The session records its calls; an unchanged count shows that the repeated begin returned
  // without touching it.
  size_t calls = session().calls().size();
  manager->beginInterruption();  // a second begin changes nothing
  EXPECT_EQ(session().calls().size(), calls);

  session().failNextActivations(3);
  int attempts = session().activationAttempts();
  double before = clock_->clock().now();
  session().simulateInterruptionEnd();
  // Three failures and one success make four attempts. The three waits between them are half a
  // second each, giving the 1.5 seconds below.
  EXPECT_EQ(session().activationAttempts() - attempts, 4);
  EXPECT_DOUBLE_EQ(clock_->clock().now() - before, 1.5);
  EXPECT_EQ(alcGetCurrentContext(), manager->soundEngine()->openALContext());
  EXPECT_TRUE(manager->audioSessionActive());

  // Activation never comes back: 11 attempts over 5 seconds, and the context is restored anyway.
  session().simulateInterruptionBegin();
  // 100 is more than the manager will try, so every attempt fails. It gives up after 11, with ten
  // half-second waits between them, which makes 5.0 seconds.
  session().failNextActivations(100);
  attempts = session().activationAttempts();
  before = clock_->clock().now();
  session().simulateInterruptionEnd();
  EXPECT_EQ(session().activationAttempts() - attempts, 11);
  EXPECT_DOUBLE_EQ(clock_->clock().now() - before, 5.0);
  EXPECT_EQ(alcGetCurrentContext(), manager->soundEngine()->openALContext());
  EXPECT_FALSE(manager->audioSessionActive()) << "the last successful activation was inactive";
  EXPECT_FALSE(manager->interrupted());
}

TEST_F(AudioManagerTest, ALostContextIsRepairedOnlyDuringAnInterruption) {
  CDAudioManager* manager = CDAudioManager::sharedManager();
  CDSoundEngine* engine = manager->soundEngine();
  ASSERT_TRUE(engine->loadBuffer(0, audioFixture("tone_mono16.wav")));
  // Dropping the context directly imitates a loss that the manager was not told about.
  alcMakeContextCurrent(nullptr);
  EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), CD_NO_SOURCE);
  EXPECT_EQ(alcGetCurrentContext(), nullptr) << "no interruption: left alone";
  // With the manager marked as interrupted, the next play repairs the context and clears the mark,
  // but still returns CD_NO_SOURCE. That one sound is lost, and only the play after it gets a
  // source.
  manager->audioSessionInterrupted();
  EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), CD_NO_SOURCE);
  EXPECT_EQ(alcGetCurrentContext(), engine->openALContext());
  EXPECT_FALSE(manager->interrupted());
  EXPECT_NE(engine->playSound(0, 0, 1, 0, 1, false), CD_NO_SOURCE);
}

// It derives from tessera::Object because the manager takes its listener as an object together
// with a member function to call, and finished() is cast to that selector type.
class CompletionListener : public tessera::Object {
 public:
  void finished() { ++calls; }
  int calls = 0;
};

TEST_F(AudioManagerTest, TheCompletionListenerHearsTheNaturalEnd) {
  CDAudioManager* manager = CDAudioManager::sharedManager();
  CompletionListener listener;
  manager->setBackgroundMusicCompletionListener(
      &listener, static_cast<CDAudioManager::CompletionSelector>(&CompletionListener::finished));
  manager->playBackgroundMusic("music_short.wav", false);
  // Draining before any sound is rendered shows that starting the music does not report
  // completion.
  drainMainLoop();
  EXPECT_EQ(listener.calls, 0);
  // 0.3 seconds is three times the file's length, so the unlooped music surely ends. The loop is
  // then drained so that a completion waiting there is delivered before the count is read.
  renderMusic(0.3);
  drainMainLoop();
  EXPECT_EQ(listener.calls, 1);
  EXPECT_FALSE(manager->isBackgroundMusicPlaying());
  // The listener is a local, while the manager lives until TearDown. Clearing it here keeps the
  // manager from holding a pointer to a destroyed object.
  manager->setBackgroundMusicCompletionListener(nullptr, nullptr);
}

TEST_F(AudioManagerTest, ResignAndActivateFollowTheBehaviour) {
  CDAudioManager* manager = CDAudioManager::sharedManager();
  // With this behaviour the music stops on resign and plays again on activation. The category
  // follows along: ambient while resigned, solo ambient again once active. The termination notice
  // stops the music for good.
  manager->setResignBehavior(kAMRBStopPlay, true);
  manager->playBackgroundMusic("music_short.wav", true);
  os::NotificationCenter::defaultCenter().post("UIApplicationWillResignActiveNotification");
  EXPECT_TRUE(manager->resigned());
  EXPECT_FALSE(manager->isBackgroundMusicPlaying());
  EXPECT_EQ(session().category(), AudioSession::kCategoryAmbient);
  os::NotificationCenter::defaultCenter().post("UIApplicationDidBecomeActiveNotification");
  EXPECT_TRUE(manager->isBackgroundMusicPlaying());
  EXPECT_EQ(session().category(), AudioSession::kCategorySoloAmbient);
  os::NotificationCenter::defaultCenter().post("UIApplicationWillTerminateNotification");
  EXPECT_FALSE(manager->isBackgroundMusicPlaying());
}

// Counts the end-of-play callbacks and checks that each one reports success.
class RecordingDelegate : public os::audio::MusicPlayerDelegate {
 public:
  void musicPlayerDidFinishPlaying(os::audio::MusicPlayer*, bool successfully) override {
    ++finished;
    EXPECT_TRUE(successfully);
  }
  int finished = 0;
};

TEST_F(AudioTest, MusicPlayerLoops) {
  struct Case {
    int loops;
    long passes;  // 0: for ever
    int delegateCalls;
  } cases[] = {{0, 1, 1}, {2, 3, 1}, {-1, 0, 0}};
  for (const auto& c : cases) {
    auto player = os::audio::MusicPlayer::create(audioFixture("music_short.wav"));
    ASSERT_TRUE(player);
    RecordingDelegate delegate;
    player->setDelegate(&delegate);
    player->setNumberOfLoops(c.loops);
    ASSERT_TRUE(player->play());
    long heard = os::audio::audibleFrames(renderMusic(1.0));
    drainMainLoop();
    if (c.passes > 0) {
      // The 64 frames of tolerance allow for a few samples too quiet to count as audible.
      EXPECT_NEAR(heard, c.passes * kShortFrames, 64) << "loops " << c.loops;
      EXPECT_FALSE(player->isPlaying());
      EXPECT_EQ(player->currentTime(), 0.0) << "rewound at the end";
    } else {
      EXPECT_GT(heard, 44100 - 64) << "loops " << c.loops;
      EXPECT_TRUE(player->isPlaying());
    }
    EXPECT_EQ(delegate.finished, c.delegateCalls) << "loops " << c.loops;
  }
}

TEST_F(AudioTest, MusicPlayerStopKeepsThePositionAndRewindKeepsPlaying) {
  auto player = os::audio::MusicPlayer::create(audioFixture("music_short.wav"));
  ASSERT_TRUE(player);
  RecordingDelegate delegate;
  player->setDelegate(&delegate);
  EXPECT_NEAR(player->duration(), 0.1, 1e-9);
  player->play();
  renderMusic(0.04);
  player->stop();
  EXPECT_FALSE(player->isPlaying());
  double kept = player->currentTime();
  // The position is only near the 0.04 seconds rendered, so the later sum uses the kept value and
  // not 0.04.
  EXPECT_NEAR(kept, 0.04, 0.015);
  // Lets the fade after stop() run out before silence is measured.
  renderMusic(0.005);
  EXPECT_EQ(os::audio::audibleFrames(renderMusic(0.05)), 0);
  player->play();
  EXPECT_TRUE(player->isPlaying());
  // Only the rest of the file plays.
  long rest = os::audio::audibleFrames(renderMusic(0.2));
  // If 0.04 seconds were kept, 4410 - 1764 = 2646 frames would remain. A player that restarted
  // from zero would give about 4410 and miss the tolerance of 700.
  EXPECT_NEAR(rest, kShortFrames - kept * 44100, 700);
  drainMainLoop();
  // One call in total: the natural end is reported, the earlier stop() is not.
  EXPECT_EQ(delegate.finished, 1);

  player->play();
  renderMusic(0.05);
  // Rewinding halfway through leaves a full pass to play, so about 4410 frames follow. Without the
  // rewind only about half of that would remain.
  player->setCurrentTime(0);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_NEAR(os::audio::audibleFrames(renderMusic(0.2)), kShortFrames, 64);
  player->setVolume(0.0f);
  // The previous pass ran to its end, so play() is needed again; otherwise the silence would prove
  // nothing about the volume.
  player->play();
  renderMusic(0.005);
  EXPECT_EQ(os::audio::audibleFrames(renderMusic(0.05)), 0) << "volume applies at once";
  // create() returns null for files it cannot play, so callers must check the result before using
  // the player.
  EXPECT_EQ(os::audio::MusicPlayer::create(audioFixture("not_audio.wav")), nullptr);
  EXPECT_EQ(os::audio::MusicPlayer::create(audioFixture("quad.wav")), nullptr);
}

}  // namespace
}  // namespace vorta::test

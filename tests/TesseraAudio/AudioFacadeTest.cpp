// The facade the game calls: file lookup, volume clamps, effect ids and the engine's life cycle.
#include <AL/al.h>

#include <filesystem>

#include "TesseraAudio/SimpleAudioEngine.h"
#include "TesseraAudio/linux/CDAudioManager.h"
#include "TesseraAudio/linux/CDConfig.h"
#include "TesseraAudio/linux/SimpleAudioEngine_objc.h"
#include "tessera/base/TypeInfo.h"
#include "tessera/platform/FileUtils.h"
#include "tests/TesseraAudio/AudioTestSupport.h"

using TesseraAudio::CD_MUTE;
using TesseraAudio::CD_NO_SOURCE;

namespace vorta::test {
namespace {

// Each test drives the game-facing facade and then checks its answers against something lower
// down: the engine object, the manager or rendered sound. Tests get the facade through audio() and
// create no manager themselves. Those that need a file use a fixture name or a copy in a temporary
// directory.
class AudioFacadeTest : public AudioTest {
 protected:
  TesseraAudio::SimpleAudioEngine* audio() { return TesseraAudio::SimpleAudioEngine::getInstance(); }
};

// Volume starts at 1.0, so the clamp from 1.5 to 1.0 alone would also pass if the setter did
// nothing; the 0.4 write shows that values in range are stored. The effects side tests the lower
// bound, with -0.2 becoming 0.0.
TEST_F(AudioFacadeTest, VolumesAreClampedByTheFacade) {
  EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
  audio()->setBackgroundMusicVolume(1.5f);
  EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
  audio()->setBackgroundMusicVolume(0.4f);
  EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.4f);
  audio()->setEffectsVolume(-0.2f);
  EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.0f);
  audio()->setEffectsVolume(0.6f);
  EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.6f);
  // The engine object itself does not clamp.
  ::SimpleAudioEngine::sharedEngine()->setBackgroundMusicVolume(1.5f);
  // The facade's getter hands back what the engine holds, so a value set behind its back shows up
  // unclamped.
  EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 1.5f);
}

TEST_F(AudioFacadeTest, EffectsAreFoundThroughTheSearchPaths) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("sfx"));
  // The copy gets a new name, so that finding beep.wav depends on the added search path and not on
  // the original fixture.
  std::filesystem::copy_file(audioFixture("tone_mono16.wav"), dir.file("sfx/beep.wav"));
  // This miss has to come before addSearchPath. It also shows that a failed lookup does not stop
  // the same name from working later.
  unsigned int missing = audio()->playEffect("beep.wav");
  EXPECT_EQ(missing, CD_MUTE);
  tessera::FileUtils::getInstance()->addSearchPath(dir.file("sfx").c_str());
  unsigned int id = audio()->playEffect("beep.wav");
  EXPECT_NE(id, CD_MUTE);
  EXPECT_NE(id, CD_NO_SOURCE);
  EXPECT_TRUE(isPlaying(id));
  // A name the lookup does not find is tried in the bundle.
  EXPECT_NE(audio()->playEffect("tone_mono16.wav"), CD_MUTE);
}

TEST_F(AudioFacadeTest, AMissingFileAnswersTheMuteIdEveryTime) {
  ScopedLogCapture log;
  // The number is written out instead of CD_MUTE, so a change to the constant's value fails here.
  EXPECT_EQ(audio()->playEffect("nothing-here.wav"), 267312043u);
  EXPECT_EQ(audio()->playEffect("nothing-here.wav"), 267312043u);
  EXPECT_EQ(log.lines().size(), 2u) << "tried again on each call";
  EXPECT_TRUE(log.contains("nothing-here.wav"));
  // These calls have no expectations: the test passes if they return normally for a file and ids
  // that were never loaded. They come after the log count, so that nothing they log can upset it.
  audio()->preloadEffect("nothing-here.wav");
  audio()->unloadEffect("nothing-here.wav");
  audio()->stopEffect(267312043u);
  audio()->resumeEffect(267313068u);
}

TEST_F(AudioFacadeTest, TwoPlaysOfOneFileAreTwoEffects) {
  // Both plays loop, so neither can run out by itself before the checks below.
  unsigned int a = audio()->playEffect("tone_mono16.wav", true);
  unsigned int b = audio()->playEffect("tone_mono16.wav", true, 1.0f, 0.0f, 1.0f);
  ASSERT_NE(a, b);
  audio()->stopEffect(a);
  EXPECT_FALSE(isPlaying(a));
  EXPECT_TRUE(isPlaying(b));
  audio()->pauseAllEffects();
  EXPECT_FALSE(isPlaying(b));
  audio()->resumeAllEffects();
  EXPECT_TRUE(isPlaying(b));
  EXPECT_FALSE(isPlaying(a)) << "stopped effects stay stopped";
  audio()->stopAllEffects();
  EXPECT_FALSE(isPlaying(b));
  // Unloading happens once both plays are stopped; the final play shows that the file can be
  // loaded again afterwards.
  audio()->unloadEffect("tone_mono16.wav");
  audio()->preloadEffect("tone_mono16.wav");
  EXPECT_NE(audio()->playEffect("tone_mono16.wav"), CD_MUTE);
}

TEST_F(AudioFacadeTest, EndThenPlayMakesTheEngineAgain) {
  TesseraAudio::SimpleAudioEngine* facade = audio();
  // A play comes first so that there is a manager for end() to remove. existingManager() only
  // looks and returns null when there is none, so the checks do not create one.
  ASSERT_NE(audio()->playEffect("tone_mono16.wav"), CD_MUTE);
  auto* firstManager = TesseraAudio::CDAudioManager::existingManager();
  ASSERT_NE(firstManager, nullptr);
  TesseraAudio::SimpleAudioEngine::end();
  EXPECT_EQ(TesseraAudio::CDAudioManager::existingManager(), nullptr);
  EXPECT_EQ(::SimpleAudioEngine::soundEngine(), nullptr);
  EXPECT_EQ(audio(), facade) << "the facade outlives end";
  unsigned int id = facade->playEffect("tone_mono16.wav");
  EXPECT_NE(id, CD_MUTE);
  EXPECT_NE(id, CD_NO_SOURCE);
  EXPECT_NE(TesseraAudio::CDAudioManager::existingManager(), nullptr);
  EXPECT_GT(os::audio::measure(renderEffects(0.05)).rms(), 500.0) << "heard on the new device";
}

TEST_F(AudioFacadeTest, BackgroundMusicThroughTheFacade) {
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  EXPECT_TRUE(audio()->willPlayBackgroundMusic());
  audio()->preloadBackgroundMusic("music_short.wav");
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  // Looping keeps the short file from ending during the checks, so each change of state comes from
  // the call just made.
  audio()->playBackgroundMusic("music_short.wav", true);
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
  audio()->pauseBackgroundMusic();
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  audio()->resumeBackgroundMusic();
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
  audio()->rewindBackgroundMusic();
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
  audio()->stopBackgroundMusic(true);
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  audio()->playBackgroundMusic("music_short.wav");
  audio()->stopBackgroundMusic(false);
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

TEST_F(AudioFacadeTest, TheTypeIdIsTheHashOfTheTypeName) {
  // The literal is the Itanium ABI name, with lengths before the parts: 12 for TesseraAudio, 17
  // for SimpleAudioEngine. Renaming the class or its namespace changes the hash and fails here.
  EXPECT_EQ(audio()->getClassTypeInfo(), type_name_hash("N12TesseraAudio17SimpleAudioEngineE"));
}

}  // namespace
}  // namespace vorta::test

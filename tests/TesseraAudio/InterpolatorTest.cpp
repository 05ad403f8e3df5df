// Interpolation curves and the property modifiers that fade, pan and bend sounds.
#include <AL/al.h>

#include "TesseraAudio/linux/CDFloatInterpolator.h"
#include "TesseraAudio/linux/CDLongAudioSource.h"
#include "TesseraAudio/linux/CDPropertyModifier.h"
#include "TesseraAudio/linux/CDSoundEngine.h"
#include "TesseraAudio/linux/CDSoundSource.h"
#include "tessera/base/Create.h"
#include "tests/TesseraAudio/AudioTestSupport.h"

using namespace TesseraAudio;

namespace vorta::test {
namespace {

// At t 0.5 the rising exponential case expects 0.03025, which is 2^-5 = 0.03125 less 0.001, while
// the falling one expects 0.03125 itself. A t below 0 is not clamped on the linear curve: 0 to 10
// at -0.5 gives -5.
TEST(CDFloatInterpolator, Curves) {
  struct Case {
    int type;
    float start, end, t, expected;
  } cases[] = {
      {kIT_Linear, 0, 10, 0.25f, 2.5f},     {kIT_SCurve, 0, 1, 0.5f, 0.5f},
      {kIT_Exponential, 0, 1, 0.5f, 0.03025f}, {kIT_Exponential, 1, 0, 0.5f, 0.03125f},
      {kIT_Exponential, 0.2f, 0.9f, 0.0f, 0.2f}, {7, 0, 1, 0.5f, 0.0f},
      {kIT_Linear, 0, 10, -0.5f, -5.0f},
  };
  for (const auto& c : cases) {
    auto curve = tessera::makeRetained<CDFloatInterpolator>(&CDFloatInterpolator::init, c.type, c.start, c.end);
    EXPECT_NEAR(curve->interpolate(c.t), c.expected, 1e-6) << "type " << c.type << " t " << c.t;
  }
  // From t 1 on, the end value comes back exactly, even for type 7, which answers 0 halfway in the
  // table above.
  for (int type : {0, 1, 2, 7}) {
    auto curve = tessera::makeRetained<CDFloatInterpolator>(&CDFloatInterpolator::init, type, 0.3f, 0.8f);
    EXPECT_EQ(curve->interpolate(1.0f), 0.8f) << type;
    EXPECT_EQ(curve->interpolate(1.5f), 0.8f) << type;
  }
  // The table allows a difference of 1e-6; this check takes none at t 0.
  auto rising = tessera::makeRetained<CDFloatInterpolator>(&CDFloatInterpolator::init, kIT_Exponential, 0.2f, 0.9f);
  EXPECT_EQ(rising->interpolate(0.0f), 0.2f) << "exactly the start";
}

class ModifierTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    engine_ = tessera::makeRetained<CDSoundEngine>(&CDSoundEngine::init);
    ASSERT_TRUE(engine_->loadBuffer(0, audioFixture("tone_mono16.wav")));
  }
  void TearDown() override {
    // The engine has to go before the base class closes the loopback devices it plays on.
    engine_ = nullptr;
    AudioTest::TearDown();
  }
  tessera::Retained<CDSoundEngine> engine_;
};

TEST_F(ModifierTest, AFaderSetsTheGainAndStopsItsSourceAtTheEnd) {
  CDSoundSource* source = engine_->soundSourceForSound(0, 0);
  ASSERT_NE(source, nullptr);
  // Looping keeps the tone from ending by itself, so a stop seen below comes from the fader.
  source->setLooping(true);
  ASSERT_TRUE(source->play());
  auto fader = tessera::makeRetained<CDSoundSourceFader>(&CDSoundSourceFader::init, source, kIT_Linear, 1.0f, 0.0f);
  ASSERT_TRUE(fader);
  fader->setStopTargetWhenComplete(true);
  fader->modify(0.5f);
  EXPECT_FLOAT_EQ(source->gain(), 0.5f);
  EXPECT_TRUE(source->isPlaying());
  // A new end value takes effect on the next modify: t 1 now gives 0.25 instead of 0. The source
  // stops there although its gain is not 0, so the stop depends on t and not on silence.
  fader->setEndValue(0.25f);
  EXPECT_FLOAT_EQ(fader->endValue(), 0.25f);
  fader->modify(1.0f);
  EXPECT_FLOAT_EQ(source->gain(), 0.25f);
  EXPECT_FALSE(source->isPlaying());
}

// Each modifier writes a different property of its target. The panner at 0.25 gives -1 + 0.25 * 2
// = -0.5. The bender at 0.5 gives 1 + 0.5 * 1 = 1.5, a midpoint the linear and the S curve share,
// so interpolationType() is what shows the switch.
TEST_F(ModifierTest, PannerBenderAndEngineFader) {
  CDSoundSource* source = engine_->soundSourceForSound(0, 0);
  auto panner = tessera::makeRetained<CDSoundSourcePanner>(&CDSoundSourcePanner::init, source, kIT_Linear, -1.0f, 1.0f);
  panner->modify(0.25f);
  EXPECT_FLOAT_EQ(source->pan(), -0.5f);
  auto bender = tessera::makeRetained<CDSoundSourcePitchBender>(&CDSoundSourcePitchBender::init, source, kIT_SCurve, 1.0f, 2.0f);
  bender->setInterpolationType(kIT_Linear);
  EXPECT_EQ(bender->interpolationType(), kIT_Linear);
  bender->modify(0.5f);
  EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
  auto fader = tessera::makeRetained<CDSoundEngineFader>(&CDSoundEngineFader::init, engine_.get(), kIT_Linear, 1.0f, 0.0f);
  ALuint playing = engine_->playSound(0, 0, 1, 0, 1, true);
  // The target here is the whole engine: the fader moves the master gain, 1 - 0.75 = 0.25, and at
  // t 1 the sound started through playSound is no longer playing.
  fader->setStopTargetWhenComplete(true);
  fader->modify(0.75f);
  EXPECT_FLOAT_EQ(engine_->masterGain(), 0.25f);
  fader->modify(1.0f);
  EXPECT_FLOAT_EQ(engine_->masterGain(), 0.0f);
  ALint state = 0;
  alGetSourcei(playing, AL_SOURCE_STATE, &state);
  EXPECT_NE(state, AL_PLAYING);
}

// Where the source fader stops its target, this one leaves the channel paused. The halfway volume
// is read from the player underneath, which shows that the channel passes it down.
TEST_F(ModifierTest, AChannelFaderPausesTheMusicAtTheEnd) {
  auto channel = tessera::makeRetained<CDLongAudioSource>(&CDLongAudioSource::init);
  channel->load(audioFixture("music_short.wav"));
  channel->setNumberOfLoops(-1);
  channel->play();
  auto fader = tessera::makeRetained<CDLongAudioSourceFader>(&CDLongAudioSourceFader::init, channel.get(), kIT_Linear, 1.0f, 0.0f);
  fader->setStopTargetWhenComplete(true);
  fader->modify(0.5f);
  EXPECT_FLOAT_EQ(channel->audioSourcePlayer()->volume(), 0.5f);
  fader->modify(1.0f);
  EXPECT_FLOAT_EQ(channel->volume(), 0.0f);
  EXPECT_TRUE(channel->paused());
  EXPECT_FALSE(channel->isPlaying());
}

// An init that refuses its target makes makeRetained return an empty pointer. The source fader
// refuses an engine and the engine fader refuses null, while the base modifier accepts the engine.
TEST_F(ModifierTest, AModifierRefusesATargetOfAnotherClass) {
  EXPECT_FALSE(tessera::makeRetained<CDSoundSourceFader>(&CDSoundSourceFader::init, engine_.get(), kIT_Linear, 0.0f, 1.0f));
  EXPECT_FALSE(tessera::makeRetained<CDSoundEngineFader>(&CDSoundEngineFader::init, nullptr, kIT_Linear, 0.0f, 1.0f));
  auto plain = tessera::makeRetained<CDPropertyModifier>(&CDPropertyModifier::init, engine_.get(), kIT_Linear, 0.0f, 1.0f);
  ASSERT_TRUE(plain);
  plain->modify(1.0f);  // the base hooks do nothing
  EXPECT_EQ(plain->_getTargetProperty(), 0.0f);
}

}  // namespace
}  // namespace vorta::test

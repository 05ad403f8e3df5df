// Animations built in code and read from animation files of formats 1 and 2, and sprites showing
// a frame of a cached animation.
#include <gtest/gtest.h>

#include "tessera/base/Array.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/String.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/sprites/Animation.h"
#include "tessera/sprites/AnimationCache.h"
#include "tessera/sprites/AnimationFrame.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tessera/sprites/SpriteFrameCache.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

using namespace tessera;
using namespace sprite_test;

namespace {

// Checks what the animation cache holds after animation files are read and after animations are
// added by hand, and what a sprite shows when it picks a frame of a cached animation. The fixture
// puts the sprite fixtures on the search path, so tests name their files without a directory.
// Animation files find their frames by name in the sprite-frame cache, so a sheet has to be loaded
// before the animation that uses it, either by the test or by the file itself. Both caches are
// shared singletons and are destroyed after each test, so nothing cached carries over.
class AnimationTest : public SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        FileUtils::getInstance()->addSearchPath(vorta::test::fixturePath("sprites").c_str());
        cache = AnimationCache::getInstance();
    }
    // Undoes the set-up in reverse order: the caches let go of their contents while what the base
    // fixture prepared is still in place.
    void TearDown() override {
        AnimationCache::destroyInstance();
        SpriteFrameCache::destroyInstance();
        SpriteFixture::TearDown();
    }
    // The cast relies on the array holding nothing but animation frames. The index is not checked
    // here, so callers pass one they know to exist.
    static AnimationFrame* frameAt(Animation* animation, unsigned int i) {
        return static_cast<AnimationFrame*>(animation->getFrames()->getObjectAtIndex(i));
    }

    AnimationCache* cache = nullptr;
};

TEST_F(AnimationTest, FilesOfBothFormatsTable) {
    // Format 1 looks its frames up in the sprite-frame cache: load the sheet they come from.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet1.plist");
    cache->addAnimationsWithFile("anim1.plist");
    // A file without "properties" is format 1 and loads no sheets.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("two_plain"), nullptr);
    cache->addAnimationsWithFile("anim2.plist");  // loads sheet2.plist first
    // Neither this file nor the missing one after it may disturb what is already cached: the table
    // is compared after both calls.
    cache->addAnimationsWithFile("anim3.plist");  // format 3: nothing
    cache->addAnimationsWithFile("no_such_animations.plist");

    // The defaults let an entry that must be absent give just its name and false. The duration is
    // the total of the delay units times the delay per unit: for "spin", three frames add up to 6
    // units, and 6 x 0.05 = 0.3 seconds.
    struct Case {
        const char* name;
        bool present;
        unsigned int frames = 0;
        float totalDelayUnits = 0, delayPerUnit = 0, duration = 0;
        unsigned int loops = 0;
        bool restoreOriginalFrame = false;
    };
    const Case cases[] = {
        {"walk", true, 2, 2, 0.1f, 0.2f, 1, false},    // the missing frame is skipped
        {"ghost", false},                               // format 1 with no frame found: not added
        {"noframes", false},                            // no "frames" at all
        {"spin", true, 3, 6, 0.05f, 0.3f, 1, true},     // no "loops": 1
        {"looping", true, 1, 1, 0.5f, 0.5f, 3, false},
        {"empty", true, 0, 0, 0.1f, 0.0f, 1, false},    // format 2 with no frame found: added
        {"x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animation* animation = cache->animationByName(c.name);
        ASSERT_EQ(animation != nullptr, c.present);
        // Past the assertion, null can only mean an entry that was expected to be absent, so there
        // is nothing to compare.
        if (!animation) continue;
        EXPECT_EQ(animation->getFrames()->count(), c.frames);
        EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), c.totalDelayUnits);
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), c.delayPerUnit);
        EXPECT_FLOAT_EQ(animation->getDuration(), c.duration);
        EXPECT_EQ(animation->getLoops(), c.loops);
        EXPECT_EQ(animation->getRestoreOriginalFrame(), c.restoreOriginalFrame);
    }
    // Needs no null check: the table has already asserted that "spin" is present, and a failed
    // assertion ends the test.
    Animation* spin = cache->animationByName("spin");
    // The animation holds copies of the cached frames.
    SpriteFrame* rotated = SpriteFrameCache::getInstance()->getSpriteFrameByName("two_rotated");
    EXPECT_TRUE(frameAt(spin, 1)->getSpriteFrame()->getRect().equals(rotated->getRect()));
    EXPECT_TRUE(frameAt(spin, 1)->getSpriteFrame()->isRotated());
    // Asserted, not just expected, because the next line dereferences it.
    ASSERT_NE(frameAt(spin, 1)->getUserInfo(), nullptr);
    EXPECT_STREQ(frameAt(spin, 1)->getUserInfo()->valueForKey("event")->getCString(), "step");
    EXPECT_EQ(frameAt(spin, 0)->getUserInfo(), nullptr);
}

TEST_F(AnimationTest, AnimationsBuiltInCode) {
    Texture2D* texture = solidTexture(64, 64);
    Animation* single = Animation::create();
    single->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 8, 8)));
    EXPECT_FLOAT_EQ(single->getTotalDelayUnits(), 1);
    EXPECT_EQ(single->getLoops(), 1u);

    Array* spriteFrames = Array::create();
    spriteFrames->addObject(SpriteFrame::createWithTexture(texture, Rect(0, 0, 8, 8)));
    spriteFrames->addObject(SpriteFrame::createWithTexture(texture, Rect(8, 0, 8, 8)));
    // Each sprite frame counts as one delay unit, so 2 units x 0.25 = 0.5 seconds.
    Animation* pair = Animation::createWithSpriteFrames(spriteFrames, 0.25f);
    EXPECT_FLOAT_EQ(pair->getDuration(), 0.5f);
    // A null array gives an animation without frames, not a null animation.
    EXPECT_EQ(Animation::createWithSpriteFrames(nullptr, 0.1f)->getFrames()->count(), 0u);

    // Made from animation frames (and cloned), the frames are copies.
    Animation* copy = Animation::create(pair->getFrames(), 0.1f, 4);
    // Changes the source only after the copy was made. The copy still has 1 + 1 = 2 units, so it
    // shares no animation frame with the source.
    frameAt(pair, 0)->setDelayUnits(10);
    EXPECT_FLOAT_EQ(frameAt(copy, 0)->getDelayUnits(), 1);
    EXPECT_FLOAT_EQ(copy->getTotalDelayUnits(), 2);
    EXPECT_NE(frameAt(copy, 0)->getSpriteFrame(), frameAt(pair, 0)->getSpriteFrame());
    EXPECT_TRUE(frameAt(copy, 1)->getSpriteFrame()->getRect().equals(Rect(8, 0, 8, 8)));
    // Set to a value other than the default before cloning, as are the 4 loops, so that the clone
    // can only have got them from the copy.
    copy->setRestoreOriginalFrame(true);
    Animation* clone = copy->clone();
    EXPECT_EQ(clone->getLoops(), 4u);
    EXPECT_TRUE(clone->getRestoreOriginalFrame());
    EXPECT_FLOAT_EQ(clone->getDuration(), copy->getDuration());

    single->addSpriteFrameWithFileName("sheet1.png");
    EXPECT_EQ(single->getFrames()->count(), 2u);
    EXPECT_TRUE(frameAt(single, 1)->getSpriteFrame()->getRect().equals(Rect(0, 0, 128, 128)));
    // A file that does not load adds no frame, so the count stays at 2.
    single->addSpriteFrameWithFileName("no_such.png");
    EXPECT_EQ(single->getFrames()->count(), 2u);

    cache->addAnimation(pair, "pair");
    // The cache hands back the very object it was given, not a copy.
    EXPECT_EQ(cache->animationByName("pair"), pair);
    cache->removeAnimationByName("pair");
    EXPECT_EQ(cache->animationByName("pair"), nullptr);
    cache->removeAnimationByName(nullptr);
}

TEST_F(AnimationTest, ASpriteShowsAFrameOfANamedAnimation) {
    // Loading the animations also loads their sheet, which is why both frames can be looked up
    // next without loading it here.
    cache->addAnimationsWithFile("anim2.plist");
    SpriteFrame* plain = SpriteFrameCache::getInstance()->getSpriteFrameByName("two_plain");
    SpriteFrame* rotated = SpriteFrameCache::getInstance()->getSpriteFrameByName("two_rotated");
    Sprite* sprite = Sprite::createWithSpriteFrame(plain);
    EXPECT_TRUE(sprite->isFrameDisplayed(plain));
    sprite->setDisplayFrameWithAnimationName("spin", 1);
    EXPECT_TRUE(sprite->isFrameDisplayed(rotated));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    // Unknown names and indexes out of range change nothing.
    sprite->setDisplayFrameWithAnimationName("spin", 3);
    sprite->setDisplayFrameWithAnimationName("spin", -1);
    sprite->setDisplayFrameWithAnimationName("nothing", 0);
    // "spin" has frames 0 to 2, so 3 is the first index past the end and -1 the first before the
    // start. The sprite must still show frame 1 after all three calls.
    EXPECT_TRUE(sprite->isFrameDisplayed(rotated));
    // The frame shown, as a new frame.
    SpriteFrame* shown = sprite->getDisplayFrame();
    EXPECT_TRUE(shown->getRect().equals(rotated->getRect()));
    EXPECT_TRUE(shown->isRotated());
    EXPECT_EQ(shown->getTexture(), rotated->getTexture());
}

}  // namespace

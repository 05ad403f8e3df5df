// The actions that need a sprite: Animate's frames over time, its loops, the original frame put
// back on a normal end only, and its reverse; FlipX and FlipY. On other nodes they do nothing.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "tessera/actions/ActionManager.h"
#include "tessera/actions/Animate.h"
#include "tessera/actions/FlipX.h"
#include "tessera/actions/FlipY.h"
#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/sprites/Animation.h"
#include "tessera/sprites/AnimationFrame.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

using namespace tessera;

namespace {

// The test frames are the 4x4 squares along the top of the texture, named A, B, C, D from the left;
// a sprite starts on a square further down.
std::string frameName(SpriteFrame* frame) {
    const Rect& r = frame->getRect();
    if (r.origin.y != 0.0f) return "other";
    return std::string(1, static_cast<char>('A' + static_cast<int>(r.origin.x / 4.0f)));
}

// A sprite that writes the name of every frame it is given into a log.
class RecordingSprite : public Sprite {
public:
    static RecordingSprite* create(Texture2D* texture, std::vector<std::string>* log) {
        auto* sprite = newAutoreleased<RecordingSprite>();
        sprite->initWithTexture(texture, Rect(0, 60, 4, 4));
        sprite->_log = log;
        return sprite;
    }
    void setDisplayFrame(SpriteFrame* frame) override {
        if (_log && frame) _log->push_back(frameName(frame));
        Sprite::setDisplayFrame(frame);
    }

private:
    std::vector<std::string>* _log = nullptr;
};

class SpriteActionTest : public sprite_test::SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        texture = sprite_test::solidTexture(64, 64);
        for (int i = 0; i < 4; ++i) frames.push_back(SpriteFrame::createWithTexture(texture, Rect(4.0f * i, 0, 4, 4)));
        sprite = RecordingSprite::create(texture, &shown);
        manager = adoptRetained(new ActionManager());
    }
    void TearDown() override {
        manager.reset();
        SpriteFixture::TearDown();
    }

    // An animation of the first frames with these delay units.
    Animation* animation(std::vector<float> units, float delayPerUnit, unsigned int loops) {
        Array* list = Array::createWithCapacity(static_cast<unsigned int>(units.size()));
        for (size_t i = 0; i < units.size(); ++i) {
            Retained<AnimationFrame> frame = adoptRetained(new AnimationFrame());
            frame->initWithSpriteFrame(frames[i], units[i], nullptr);
            list->addObject(frame);
        }
        return Animation::create(list, delayPerUnit, loops);
    }

    // The frames shown by each update at the given times, one group per update.
    std::vector<std::string> showAt(Animate* animate, const std::vector<float>& times) {
        std::vector<std::string> groups;
        animate->startWithTarget(sprite);
        for (float t : times) {
            shown.clear();
            animate->update(t);
            std::string group;
            for (const std::string& name : shown) group += name;
            groups.push_back(group);
        }
        return groups;
    }

    Texture2D* texture = nullptr;
    std::vector<SpriteFrame*> frames;
    std::vector<std::string> shown;
    RecordingSprite* sprite = nullptr;
    Retained<ActionManager> manager;
};

TEST_F(SpriteActionTest, AnimateShowsEachFrameAtItsSplitTime) {
    using Groups = std::vector<std::string>;
    struct Case {
        const char* name;
        std::vector<float> units;
        unsigned int loops;
        float duration;
        std::vector<float> times;
        Groups expected;
    };
    const Case cases[] = {
        {"four frames, one unit each", {1, 1, 1, 1}, 1, 0.4f, {0.0f, 0.6f, 0.7f, 1.0f}, {"A", "BC", "", "D"}},
        {"delay units 1 and 3 split at 0.25", {1, 3}, 1, 0.4f, {0.0f, 0.2f, 0.25f, 1.0f}, {"A", "", "B", ""}},
        {"two loops start over at 0.5", {1, 1, 1, 1}, 2, 0.8f, {0.0f, 0.45f, 0.5f, 0.65f, 1.0f},
         {"A", "BCD", "A", "B", "CD"}},
        {"no loops: first and last frame", {1, 1, 1}, 0, FLT_EPSILON, {0.0f, 1.0f}, {"A", "BC"}},
        {"no frames: nothing", {}, 1, FLT_EPSILON, {0.0f, 1.0f}, {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animate* animate = Animate::create(animation(c.units, 0.1f, c.loops));
        ASSERT_NE(animate, nullptr);
        EXPECT_FLOAT_EQ(animate->getDuration(), c.duration);
        EXPECT_EQ(showAt(animate, c.times), c.expected);
    }
}

TEST_F(SpriteActionTest, AnimateRestoresTheOriginalFrameOnANormalEndOnly) {
    Retained<SpriteFrame> original(sprite->getDisplayFrame());
    Animation* restoring = animation({1, 1}, 0.1f, 1);
    restoring->setRestoreOriginalFrame(true);

    manager->addAction(Animate::create(restoring), sprite, false);
    manager->update(0.0f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[0]));
    manager->update(0.2f);  // the end: the last frame, then stop puts the original back
    EXPECT_TRUE(sprite->isFrameDisplayed(original));
    EXPECT_EQ(shown.back(), "other");
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(sprite), 0u);

    // Removed without stop: the sprite keeps the frame it last got.
    Animate* removed = Animate::create(restoring);
    manager->addAction(removed, sprite, false);
    manager->update(0.0f);
    manager->update(0.15f);
    manager->removeAction(removed);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[1]));

    // Without the flag nothing is put back.
    manager->addAction(Animate::create(animation({1, 1}, 0.1f, 1)), sprite, false);
    manager->update(0.0f);
    manager->update(0.2f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[1]));
}

TEST_F(SpriteActionTest, AnimateReverseCloneAndReinitialisation) {
    Animation* forward = animation({1, 3}, 0.1f, 2);
    forward->setRestoreOriginalFrame(true);
    Animate* animate = Animate::create(forward);
    Animate* reverse = animate->reverse();
    ASSERT_NE(reverse, nullptr);
    EXPECT_NE(reverse->getAnimation(), forward);
    EXPECT_EQ(reverse->getAnimation()->getLoops(), 2u);
    EXPECT_TRUE(reverse->getAnimation()->getRestoreOriginalFrame());
    EXPECT_FLOAT_EQ(reverse->getAnimation()->getDelayPerUnit(), 0.1f);
    // B (3 units) first, then A from 0.75 of a loop on (0.375 of two loops).
    EXPECT_EQ(showAt(reverse, {0.0f, 0.3f, 0.4f}), (std::vector<std::string>{"B", "", "A"}));

    Animate* copy = animate->clone();
    EXPECT_NE(copy->getAnimation(), forward);
    EXPECT_EQ(copy->getAnimation()->getFrames()->count(), 2u);
    EXPECT_FLOAT_EQ(copy->getDuration(), animate->getDuration());

    // A second initialisation gives the split times of the new animation only.
    animate->initWithAnimation(animation({1, 1, 1, 1}, 0.1f, 1));
    EXPECT_EQ(showAt(animate, {0.0f, 0.5f}), (std::vector<std::string>{"A", "BC"}));
}

TEST_F(SpriteActionTest, AnimateWithoutAnAnimationOrOnAnotherNodeDoesNothing) {
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    Retained<Animate> empty = adoptRetained(new Animate());
    empty->startWithTarget(sprite);
    empty->update(0.5f);
    empty->stop();
    EXPECT_EQ(empty->clone(), nullptr);
    EXPECT_EQ(empty->reverse(), nullptr);
    manager->addAction(empty, sprite, false);
    manager->update(0.0f);
    manager->update(0.1f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(sprite), 0u);
    EXPECT_TRUE(shown.empty());

    Animation* restoring = animation({1, 1}, 0.1f, 1);
    restoring->setRestoreOriginalFrame(true);
    Node* plain = Node::create();
    manager->addAction(Animate::create(restoring), plain, false);
    manager->update(0.0f);
    manager->update(0.5f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(plain), 0u);
}

TEST_F(SpriteActionTest, FlipsSetTheSpritesFlagAndItsTextureCoordinates) {
    const float left = sprite->getQuad().tl.texCoords.u;
    const float right = sprite->getQuad().tr.texCoords.u;
    const float top = sprite->getQuad().tl.texCoords.v;
    const float bottom = sprite->getQuad().bl.texCoords.v;

    FlipX* flipX = FlipX::create(true);
    flipX->startWithTarget(sprite);
    flipX->update(1.0f);
    EXPECT_TRUE(sprite->isFlipX());
    EXPECT_FLOAT_EQ(sprite->getQuad().tl.texCoords.u, right);
    EXPECT_FLOAT_EQ(sprite->getQuad().tr.texCoords.u, left);

    // The reverse is the opposite flag, not a toggle: run twice it stays unflipped.
    FlipX* back = flipX->reverse();
    ASSERT_NE(back, nullptr);
    for (int i = 0; i < 2; ++i) {
        back->startWithTarget(sprite);
        back->update(1.0f);
        EXPECT_FALSE(sprite->isFlipX());
    }
    EXPECT_FLOAT_EQ(sprite->getQuad().tl.texCoords.u, left);

    manager->addAction(FlipY::create(true), sprite, false);
    manager->update(0.0f);
    EXPECT_TRUE(sprite->isFlipY());
    EXPECT_FLOAT_EQ(sprite->getQuad().tl.texCoords.v, bottom);
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.texCoords.v, top);
    FlipY* unflip = FlipY::create(true)->reverse();
    unflip->startWithTarget(sprite);
    unflip->update(1.0f);
    EXPECT_FALSE(sprite->isFlipY());
    FlipY* copy = FlipY::create(true)->clone();
    copy->startWithTarget(sprite);
    copy->update(1.0f);
    EXPECT_TRUE(sprite->isFlipY());

    // On a plain node they do nothing.
    Node* plain = Node::create();
    manager->addAction(FlipX::create(true), plain, false);
    manager->addAction(FlipY::create(true), plain, false);
    manager->update(0.0f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(plain), 0u);
}

}  // namespace

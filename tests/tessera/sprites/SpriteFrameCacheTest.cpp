// Sprite frames in points and pixels, and the sprite-frame cache reading sheets of formats 0 to 3
// (fixtures written by tests/fixtures/sprites/make_fixtures.py).
#include <gtest/gtest.h>

#include <string>

#include "tessera/base/AutoreleasePool.h"
#include "tessera/base/PoolManager.h"
#include "tessera/director/Director.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/sprites/Animation.h"
#include "tessera/sprites/AnimationCache.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tessera/sprites/SpriteFrameCache.h"
#include "tessera/textures/TextureCache.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

using namespace tessera;
using namespace sprite_test;

namespace {

// Checks how sheet files become named frames in the shared sprite-frame cache, which frame wins
// when names clash, what unusable sheets and the ways of removal leave behind, and how a frame
// converts between points and pixels. The fixture puts the sprite fixtures on the search path and
// fetches the cache, and the tests load sheets and look names up through frame(). The cache
// remembers its frames and also which sheets it has loaded, so the order of loads and removals
// matters within a test. It is destroyed after each test, which clears both.
class SpriteFrameCacheTest : public SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        FileUtils::getInstance()->addSearchPath(vorta::test::fixturePath("sprites").c_str());
        cache = SpriteFrameCache::getInstance();
    }
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        SpriteFixture::TearDown();
    }
    // Asks the cache anew on each call, so the same name can be checked before and after a load or
    // a removal. Null means the name is not cached.
    SpriteFrame* frame(const char* name) { return cache->getSpriteFrameByName(name); }

    SpriteFrameCache* cache = nullptr;
};

TEST_F(SpriteFrameCacheTest, EachFormatGivesItsFrames) {
    // All five sheets are loaded before the first check, so a later sheet that disturbed the
    // frames of an earlier one would show up in the table.
    for (const char* sheet : {"sheet0.plist", "sheet1.plist", "sheet2.plist", "sheet3.plist", "hero.sheet.plist"}) {
        cache->addSpriteFramesWithFile(sheet);
    }
    struct Case {
        const char* name;
        Rect rect;
        bool rotated;
        Point offset;
        Size original;
        const char* texture;
    };
    // The rects are in pixels. Rotated frames keep width and height unswapped: two_rotated is 32
    // by 64, the same as its original size.
    const Case cases[] = {
        // Format 0: a negative originalWidth is its absolute value; no metadata: sheet0.png.
        {"zero_a", Rect(0, 0, 32, 16), false, Point(1, -2), Size(30, 20), "sheet0.png"},
        {"zero_b", Rect(64, 64, 8, 8), false, Point(0, 0), Size(8, 8), "sheet0.png"},
        {"one_a", Rect(0, 0, 64, 64), false, Point(2, -3), Size(70, 60), "sheet1.png"},
        {"two_rotated", Rect(10, 20, 32, 64), true, Point(0, 0), Size(32, 64), "sheet2.png"},
        {"two_plain", Rect(0, 64, 64, 64), false, Point(0, 0), Size(64, 64), "sheet2.png"},
        // Format 3: textureRect {{2,4},{64,64}} with spriteSize {30,40}.
        {"three_a", Rect(2, 4, 30, 40), false, Point(1, 1), Size(32, 42), "sheet3.png"},
        {"three_b", Rect(64, 64, 16, 16), true, Point(0, 0), Size(16, 16), "sheet3.png"},
        {"alias_a2", Rect(2, 4, 30, 40), false, Point(1, 1), Size(32, 42), "sheet3.png"},
        // hero.sheet.plist names no texture: hero.sheet.png.
        {"hero", Rect(0, 0, 16, 16), false, Point(0, 0), Size(16, 16), "hero.sheet.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteFrame* f = frame(c.name);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->getRectInPixels().equals(c.rect));
        EXPECT_TRUE(f->getRect().equals(c.rect));  // content scale factor 1
        EXPECT_EQ(f->isRotated(), c.rotated);
        EXPECT_TRUE(f->getOffsetInPixels().equals(c.offset));
        EXPECT_TRUE(f->getOriginalSizeInPixels().equals(c.original));
        // The texture cache is asked by full path, so the name goes through the same search path
        // that the sheets are found on.
        std::string texture = FileUtils::getInstance()->fullPathForFilename(c.texture);
        EXPECT_EQ(f->getTexture(), TextureCache::getInstance()->textureForKey(texture.c_str()));
        // Two nulls would pass the comparison above, so the texture must also be shown to exist.
        EXPECT_NE(f->getTexture(), nullptr);
    }
    // An alias leads to the same frame object, not to a copy of it.
    EXPECT_EQ(frame("alias_a"), frame("three_a"));
}

TEST_F(SpriteFrameCacheTest, TheFirstSheetWinsAndASheetLoadsOnce) {
    cache->addSpriteFramesWithFile("sheet1.plist");
    cache->addSpriteFramesWithFile("dup.plist");
    EXPECT_TRUE(frame("shared")->getRect().equals(Rect(64, 0, 16, 16)));
    // The second sheet was read all the same: only its clashing name was passed over.
    EXPECT_NE(frame("dup_only"), nullptr);

    // Loaded once: replacing a frame and loading the sheet again keeps the replacement.
    Retained<SpriteFrame> replacement(SpriteFrame::createWithTexture(solidTexture(4, 4), Rect(0, 0, 1, 1)));
    // Adding a frame by hand replaces the one cached under that name, whereas loading a sheet
    // leaves it alone. Holding the replacement here is also what makes it count as used in the
    // clean-up below.
    cache->addSpriteFrame(replacement, "one_a");
    cache->addSpriteFramesWithFile("sheet1.plist");
    EXPECT_EQ(frame("one_a"), replacement.get());

    // Removing unused frames forgets the loaded sheets: the next load reads it again (the held
    // replacement stays and still wins). The frames made by the loads leave the pool first.
    PoolManager::sharedPoolManager()->getCurrentPool()->clear();
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(frame("shared"), nullptr);
    EXPECT_EQ(frame("one_a"), replacement.get());
    cache->addSpriteFramesWithFile("sheet1.plist");
    EXPECT_NE(frame("shared"), nullptr);
    EXPECT_EQ(frame("one_a"), replacement.get());
}

TEST_F(SpriteFrameCacheTest, SheetsThatCannotBeUsedAddNothing) {
    // Loaded first so that there is a cached frame for the failing loads to leave untouched.
    cache->addSpriteFramesWithFile("sheet1.plist");
    vorta::test::ScopedLogCapture logs;
    for (const char* sheet : {"missing_texture.plist", "format9.plist", "broken.plist", "no_such_sheet.plist"}) {
        SCOPED_TRACE(sheet);
        cache->addSpriteFramesWithFile(sheet);
    }
    EXPECT_EQ(frame("lost"), nullptr);
    EXPECT_EQ(frame("nine"), nullptr);
    EXPECT_NE(frame("one_a"), nullptr);  // what was cached stays
    // The explicit-texture forms: a texture that does not load adds nothing.
    cache->addSpriteFramesWithFile("missing_texture.plist", "nowhere.png");
    EXPECT_EQ(frame("lost"), nullptr);
    // The same sheet failed twice above and loads now that it is given a usable texture, so a
    // failed load must not mark the sheet as loaded.
    cache->addSpriteFramesWithFile("missing_texture.plist", solidTexture(8, 8));
    EXPECT_NE(frame("lost"), nullptr);
}

TEST_F(SpriteFrameCacheTest, RemovalByNameAliasFileAndTexture) {
    cache->addSpriteFramesWithFile("sheet1.plist");
    cache->addSpriteFramesWithFile("sheet3.plist");
    cache->addSpriteFramesWithFile("sheet0.plist");

    EXPECT_NE(frame("alias_a"), nullptr);
    // Removing by alias takes away the frame itself, so its real name is gone too, while the other
    // frame of that sheet stays.
    cache->removeSpriteFrameByName("alias_a");
    EXPECT_EQ(frame("alias_a"), nullptr);
    EXPECT_EQ(frame("three_a"), nullptr);
    EXPECT_NE(frame("three_b"), nullptr);

    // Removes the frames that the sheet file names; those of the other sheets stay.
    cache->removeSpriteFramesFromFile("sheet1.plist");
    EXPECT_EQ(frame("one_a"), nullptr);
    EXPECT_EQ(frame("shared"), nullptr);

    // Fetched while the frame is still cached, since the frame is the way to its texture. Removal
    // by texture then takes both frames of sheet0 and leaves three_b, which uses another texture.
    Texture2D* sheet0 = frame("zero_a")->getTexture();
    cache->removeSpriteFramesFromTexture(sheet0);
    EXPECT_EQ(frame("zero_a"), nullptr);
    EXPECT_EQ(frame("zero_b"), nullptr);
    EXPECT_NE(frame("three_b"), nullptr);

    cache->removeSpriteFrames();
    EXPECT_EQ(frame("three_b"), nullptr);
    // The cache is empty by now and the name is null; the call only has to return.
    cache->removeSpriteFrameByName(nullptr);
}

TEST_F(SpriteFrameCacheTest, PurgingTheDirectorEmptiesTheFrameAndAnimationCaches) {
    cache->addSpriteFramesWithFile("sheet1.plist");
    // Puts one entry into each of the two caches, so that both can be seen to be emptied.
    AnimationCache::getInstance()->addAnimation(Animation::create(), "kept");
    director->end();
    // The main loop is run once after end() so that the purge is carried out.
    director->mainLoop();
    // Fetched again because the purge may have replaced the singleton. For the same reason the
    // checks below ask for both caches anew and do not use the fixture's pointer.
    director = Director::getInstance();
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("one_a"), nullptr);
    EXPECT_EQ(AnimationCache::getInstance()->animationByName("kept"), nullptr);
}

TEST_F(SpriteFrameCacheTest, FramesKeepPointsAndPixels) {
    // Set before any frame is made, because the factor is used when points and pixels are
    // converted.
    director->setContentScaleFactor(2);
    // This form, with rotation, offset and untrimmed size, takes pixels: at 2 pixels to a point,
    // 100 by 50 becomes 50 by 25 points.
    SpriteFrame* f = SpriteFrame::createWithTexture(solidTexture(128, 128), Rect(0, 0, 100, 50), false,
                                                    Point(4, 6), Size(120, 60));
    EXPECT_TRUE(f->getRect().equals(Rect(0, 0, 50, 25)));
    EXPECT_TRUE(f->getOffset().equals(Point(2, 3)));
    EXPECT_TRUE(f->getOriginalSize().equals(Size(60, 30)));
    // Setting the rect in points must update the pixels as well: (1, 2, 3, 4) x 2 = (2, 4, 6, 8).
    f->setRect(Rect(1, 2, 3, 4));
    EXPECT_TRUE(f->getRectInPixels().equals(Rect(2, 4, 6, 8)));
    // The points form: pixels = points x 2, untrimmed size = the rect's.
    SpriteFrame* p = SpriteFrame::createWithTextureFilename("sheet1.png", Rect(0, 0, 10, 20));
    EXPECT_TRUE(p->getRectInPixels().equals(Rect(0, 0, 20, 40)));
    EXPECT_TRUE(p->getOriginalSizeInPixels().equals(Size(20, 40)));
    // A frame that names its file loads the texture when asked.
    EXPECT_EQ(p->getTexture(), TextureCache::getInstance()->addImage("sheet1.png"));
    EXPECT_NE(p->getTexture(), nullptr);
    // Cloned after the texture was loaded, and the copy must still carry the file name.
    SpriteFrame* copy = p->clone();
    EXPECT_EQ(copy->getTextureFilename(), "sheet1.png");
    EXPECT_TRUE(copy->getRectInPixels().equals(p->getRectInPixels()));
    // Back to factor 1, which the numbers in the other tests assume. The checks above do not end
    // the test when they fail, so a failure still reaches this line.
    director->setContentScaleFactor(1);
}

}  // namespace

// The texture cache: synchronous loads, keys and removal, the asynchronous loader.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "tessera/base/Dictionary.h"
#include "tessera/director/Director.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/scheduler/Scheduler.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureCache.h"
#include "tests/tessera/textures/TextureTestSupport.h"

using namespace tessera;

namespace {

// Records the textures it is given, in order.
class Requester : public Object {
public:
    // Stores the bare pointer without retaining it, so an entry is usable only while the cache or
    // another owner holds the texture. The vector's size doubles as the number of calls.
    void loaded(Object* texture) { textures.push_back(static_cast<Texture2D*>(texture)); }
    std::vector<Texture2D*> textures;
};

// Gives each test a temporary directory of PNG files and the means to step the asynchronous loader
// by hand. A load passes through two stages: the worker produces a result, which waitForResults
// waits for, and a scheduler update then hands it over on the test's thread.
class TextureCacheTest : public texture_test::TextureGLTest {
protected:
    // The order matters: the cache goes first, while the scheduler holding its timer still exists,
    // then the Director is purged by end() and one mainLoop(), and the base class's GL teardown
    // comes last.
    void TearDown() override {
        TextureCache::destroyInstance();
        Director* director = Director::getInstance();
        director->end();
        director->mainLoop();
        TextureGLTest::TearDown();
    }
    Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
    // The first frame after scheduling only starts the callback's timer.
    void startTimer() { scheduler()->update(1.0f / 60); }
    // Waits (in real time, for the worker) until `count` results are ready.
    static bool waitForResults(std::size_t count) {
        // Waiting delivers nothing by itself. The comparison is "at least" because the worker may
        // finish further results before the condition is looked at; callers assert the returned
        // value, so a wait that runs out after 20 seconds fails the test.
        return os::RunLoop::main().runUntil([&] { return TextureCache::getInstance()->pendingResultCount() >= count; },
                                            20.0);
    }
    // Writes PNG data whatever extension the name has, which the failure test uses for its .bmp
    // and .JPG files. Returns the path of the file.
    std::string png(const std::string& name, int w = 4, int h = 4) {
        auto pixels = texture_test::makePixels(w, h, [](int x, int y) {
            return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 40), 7,
                                               255};
        });
        return texture_test::writePngFile(dir, name, w, h, pixels);
    }
    // As a fixture member it outlives TearDown, so the files are still there while the cache shuts
    // down.
    vorta::test::TempDir dir;
};

// A second load of the same path returns the stored pointer, and the caller receives no reference
// of its own: whoever wants to keep the texture must retain it. A missing file gives null.
TEST_F(TextureCacheTest, TheSameFileTwiceIsOneTexture) {
    std::string path = png("a.png");
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* first = cache->addImage(path.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->retainCount(), 1u);  // the cache holds the only reference
    EXPECT_EQ(cache->addImage(path.c_str()), first);
    EXPECT_EQ(cache->textureForKey(path.c_str()), first);
    EXPECT_EQ(first->getPixelsWide(), 4u);
    EXPECT_EQ(cache->addImage((dir.path() + "/missing.png").c_str()), nullptr);
}

TEST_F(TextureCacheTest, KeysResolveThroughFileLookup) {
    std::string path = png("sub/b.png");
    // Has to come before the first use of the short name, which is found only through this search
    // path.
    FileUtils::getInstance()->addSearchPath((dir.path() + "/sub").c_str());
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* texture = cache->addImage("b.png");
    ASSERT_NE(texture, nullptr);
    // The short name and the full path lead to one entry, so removing it by one name also removes
    // it for the other.
    EXPECT_EQ(cache->addImage(path.c_str()), texture);
    EXPECT_EQ(cache->textureForKey("b.png"), texture);
    cache->removeTextureForKey("b.png");
    EXPECT_EQ(cache->textureForKey(path.c_str()), nullptr);
    // A null key must be accepted and do nothing.
    cache->removeTextureForKey(nullptr);
    // Drops the search path, so that names in later tests are not looked up in this test's
    // directory.
    FileUtils::destroyInstance();
}

TEST_F(TextureCacheTest, RemovalKeepsWhatOthersStillHold) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* kept = cache->addImage(png("kept.png").c_str());
    Texture2D* dropped = cache->addImage(png("dropped.png").c_str());
    ASSERT_TRUE(kept && dropped);
    Retained<Texture2D> sprite(kept);  // as a sprite would
    // Removes textures whose only reference is the cache's own. `kept` has two, `dropped` has one
    // and is gone afterwards, so it is looked up by path and its pointer is not used again.
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->textureForKey(dir.file("kept.png").c_str()), kept);
    EXPECT_EQ(cache->textureForKey(dir.file("dropped.png").c_str()), nullptr);

    // The snapshot retains what it contains. `kept` now has three references (cache, sprite,
    // snapshot), and removing it from the cache leaves the two checked below.
    Dictionary* snapshot = cache->snapshotTextures();
    EXPECT_EQ(snapshot->count(), 1u);
    cache->removeTexture(kept);
    cache->removeTexture(nullptr);
    EXPECT_EQ(cache->textureForKey(dir.file("kept.png").c_str()), nullptr);
    EXPECT_EQ(kept->retainCount(), 2u);  // the sprite and the snapshot

    // A texture made from an image without a key belongs to the caller and is not cached.
    Image image;
    ASSERT_TRUE(image.initWithImageFile(dir.file("kept.png").c_str(), Image::Format::PNG));
    // Without a key nothing is stored, and the single reference is not autoreleased either: the
    // caller has to release it, as happens further down.
    Texture2D* own = cache->addUIImage(&image, nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->retainCount(), 1u);
    EXPECT_EQ(own->autoreleaseCount(), 0u);
    Texture2D* keyed = cache->addUIImage(&image, "generated");
    EXPECT_EQ(cache->textureForKey("generated"), keyed);
    // When the key is already taken, the stored texture comes back and no second one is made from
    // the image.
    EXPECT_EQ(cache->addUIImage(&image, "generated"), keyed);
    own->release();
    cache->removeAllTextures();
    EXPECT_EQ(cache->snapshotTextures()->count(), 0u);
}

// Guards against a lookup result that is remembered beyond its entry: every way of removing a
// texture must also make textureForKey forget it.
TEST_F(TextureCacheTest, AKeyFoundBeforeIsGoneOnceARemovalTakesItAndFoundAnewOnceStoredAgain) {
    const std::string path = png("gone.png");
    TextureCache* cache = TextureCache::getInstance();
    // removeUnusedTextures belongs in this table because nothing but the cache holds the texture
    // here.
    const std::vector<std::pair<const char*, std::function<void(Texture2D*)>>> removals = {
        {"removeTextureForKey", [&](Texture2D*) { cache->removeTextureForKey(path.c_str()); }},
        {"removeTexture", [&](Texture2D* texture) { cache->removeTexture(texture); }},
        {"removeUnusedTextures", [&](Texture2D*) { cache->removeUnusedTextures(); }},
        {"removeAllTextures", [&](Texture2D*) { cache->removeAllTextures(); }},
    };
    for (const auto& [name, remove] : removals) {
        SCOPED_TRACE(name);
        // Each round loads the file again, since the round before removed it.
        Texture2D* texture = cache->addImage(path.c_str());
        ASSERT_NE(texture, nullptr);
        // This successful lookup is what gives the cache something to remember; without it the
        // check after the removal would prove less.
        ASSERT_EQ(cache->textureForKey(path.c_str()), texture);
        // The cache held the only reference, so `texture` must not be used after this call.
        remove(texture);
        EXPECT_EQ(cache->textureForKey(path.c_str()), nullptr);
    }
    // Stored again under the same key: the new texture, not the one found before (kept alive so
    // that the new one cannot take its address).
    Image image;
    ASSERT_TRUE(image.initWithImageFile(path.c_str(), Image::Format::PNG));
    Retained<Texture2D> first(cache->addUIImage(&image, "made"));
    ASSERT_EQ(cache->textureForKey("made"), first.get());
    cache->removeAllTextures();
    Texture2D* second = cache->addUIImage(&image, "made");
    ASSERT_NE(second, first.get());
    EXPECT_EQ(cache->textureForKey("made"), second);
}

// Results are handed over one per scheduler update, in request order, and the cache's timer
// disappears with the last of them.
TEST_F(TextureCacheTest, TenAsyncLoadsCallBackOnePerFrameThenTheCallbackStops) {
    TextureCache* cache = TextureCache::getInstance();
    Retained<Requester> requester(new Requester());
    requester->release();  // the Retained keeps the only reference
    std::vector<std::string> paths;
    // The widths 2 to 11 identify the files, so the loop below can tell which request each
    // callback answers.
    for (int i = 0; i < 10; ++i) paths.push_back(png("async" + std::to_string(i) + ".png", 2 + i, 3));
    for (const std::string& path : paths)
        cache->addImageAsync(path.c_str(), requester, callfuncO_selector(Requester::loaded));
    EXPECT_EQ(cache->getAsyncRefCount(), 10);
    EXPECT_EQ(requester->retainCount(), 11u);  // each pending request holds it
    EXPECT_TRUE(scheduler()->hasTimersForTarget(cache));
    // Uses up the update that only starts the timer, so the first pass of the loop below delivers
    // the first texture.
    startTimer();
    EXPECT_TRUE(requester->textures.empty());

    // All ten results must be ready before the frames are stepped; otherwise an update could find
    // nothing to hand over and the count per frame would depend on the worker's speed.
    ASSERT_TRUE(waitForResults(10));
    for (int frame = 0; frame < 10; ++frame) {
        scheduler()->update(1.0f / 60);
        ASSERT_EQ(requester->textures.size(), static_cast<std::size_t>(frame + 1));
        Texture2D* texture = requester->textures.back();
        EXPECT_EQ(texture->getPixelsWide(), static_cast<unsigned>(2 + frame));  // in request order
        EXPECT_EQ(cache->textureForKey(paths[frame].c_str()), texture);
    }
    // With no request pending, the timer is gone and each request has given back its hold on the
    // target: 11 references are down to 1.
    EXPECT_EQ(cache->getAsyncRefCount(), 0);
    EXPECT_FALSE(scheduler()->hasTimersForTarget(cache));
    EXPECT_EQ(requester->retainCount(), 1u);

    // A cached file calls back at once.
    cache->addImageAsync(paths[3].c_str(), requester, callfuncO_selector(Requester::loaded));
    // The eleventh call arrived inside addImageAsync itself, without an update, and no timer was
    // started for it.
    ASSERT_EQ(requester->textures.size(), 11u);
    EXPECT_EQ(requester->textures.back(), requester->textures[3]);
    EXPECT_EQ(cache->getAsyncRefCount(), 0);
    EXPECT_FALSE(scheduler()->hasTimersForTarget(cache));
}

// Covers four kinds of failure: content that is not a PNG, an extension the loader does not take,
// an upper-case extension, and a missing file. The good file is queued last to show that failures
// do not stop the queue.
TEST_F(TextureCacheTest, FailedAsyncLoadsReleaseTheirTargetsWithoutACall) {
    TextureCache* cache = TextureCache::getInstance();
    Retained<Requester> requester(new Requester());
    requester->release();
    const std::string garbage = dir.write("garbage.png", "not a png");
    const std::string unknown = png("image.bmp");
    const std::string upperCase = png("IMAGE.JPG");  // the loader's tests are case-sensitive
    const std::string good = png("good.png");
    for (const std::string& path : {garbage, unknown, upperCase, dir.file("missing.png"), good})
        cache->addImageAsync(path.c_str(), requester, callfuncO_selector(Requester::loaded));
    // Five requests and the Retained; failed requests must give their hold back as well.
    EXPECT_EQ(requester->retainCount(), 6u);
    startTimer();
    // Failures are counted as results too, so all five are waited for.
    ASSERT_TRUE(waitForResults(5));
    // Five updates are enough for five results, whether or not a result leads to a call.
    for (int frame = 0; frame < 5; ++frame) scheduler()->update(1.0f / 60);
    ASSERT_EQ(requester->textures.size(), 1u);
    EXPECT_EQ(requester->textures[0], cache->textureForKey(good.c_str()));
    EXPECT_EQ(cache->textureForKey(garbage.c_str()), nullptr);
    EXPECT_EQ(cache->textureForKey(upperCase.c_str()), nullptr);
    EXPECT_EQ(requester->retainCount(), 1u);
    EXPECT_EQ(cache->getAsyncRefCount(), 0);
    EXPECT_FALSE(scheduler()->hasTimersForTarget(cache));

    // Requests without a target or selector still count and finish.
    cache->addImageAsync(png("quiet.png").c_str(), nullptr, nullptr);
    // The timer stopped after the previous batch, so the new request needs its starting update
    // again.
    startTimer();
    ASSERT_TRUE(waitForResults(1));
    scheduler()->update(1.0f / 60);
    EXPECT_NE(cache->textureForKey(dir.file("quiet.png").c_str()), nullptr);
    EXPECT_FALSE(scheduler()->hasTimersForTarget(cache));
}

// Shuts the cache down in the middle of a batch. How many of the six files the worker has finished
// by then varies from run to run, so the test checks only what holds for any timing.
TEST_F(TextureCacheTest, DestroyingWithRequestsQueuedJoinsTheWorkerAndCallsNoOne) {
    TextureCache* cache = TextureCache::getInstance();
    Retained<Requester> requester(new Requester());
    requester->release();
    for (int i = 0; i < 6; ++i)
        cache->addImageAsync(png("pending" + std::to_string(i) + ".png", 32, 32).c_str(), requester,
                             callfuncO_selector(Requester::loaded));
    startTimer();
    // One result is enough: the update below hands over exactly one, even if more are ready.
    ASSERT_TRUE(waitForResults(1));
    scheduler()->update(1.0f / 60);  // one handed over
    ASSERT_EQ(requester->textures.size(), 1u);
    // Five requests are still open, so the timer must stay.
    EXPECT_TRUE(scheduler()->hasTimersForTarget(cache));

    TextureCache::destroyInstance();
    EXPECT_EQ(requester->textures.size(), 1u);
    // The requester had 7 references with six requests queued and 6 after the one delivery;
    // destroying the cache releases the other five holds without calling back.
    EXPECT_EQ(requester->retainCount(), 1u);
    EXPECT_FALSE(scheduler()->hasTimersForTarget(cache));
    scheduler()->update(1.0f / 60);  // nothing left to call

    // A new cache starts afresh.
    TextureCache* fresh = TextureCache::getInstance();
    EXPECT_EQ(fresh->getAsyncRefCount(), 0);
    // pending0.png was the first request and so the one delivered, yet the new cache knows nothing
    // of it.
    EXPECT_EQ(fresh->textureForKey(dir.file("pending0.png").c_str()), nullptr);
}

}  // namespace

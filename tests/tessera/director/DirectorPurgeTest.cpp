// The purge after end(): what goes, in which order, and a new director running on fresh caches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tessera/base/DrawCallCount.h"
#include "tessera/base/MatrixStack.h"
#include "tessera/base/ScriptEngineManager.h"
#include "tessera/config/Configuration.h"
#include "tessera/labels/CCBMFontConfiguration.h"
#include "tessera/labels/LabelAtlas.h"
#include "tessera/labels/LabelBMFont.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/scene/Scene.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/sprites/Animation.h"
#include "tessera/sprites/AnimationCache.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tessera/sprites/SpriteFrameCache.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureCache.h"
#include "tests/support/engine/DirectorTest.h"
#include "tests/support/engine/RecordingScriptEngine.h"
#include "tests/support/engine/ScopedAutoreleasePool.h"
#include "tests/tessera/frame/FrameTestSupport.h"

using namespace tessera;

namespace {

class DirectorPurgeTest : public vorta::test::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        if (!frametest::mainView()) GTEST_SKIP() << "no GL";
    }
};

TEST_F(DirectorPurgeTest, TheNextPassAfterEndTearsEveryCacheDownInOrderAndANewDirectorRuns) {
    const std::string fixtures = vorta::test::fixturePath("labels") + "/";
    FileUtils::getInstance()->addSearchPath(fixtures.c_str());
    // Something in every cache, each held by its cache alone once the scene is gone.
    LabelBMFont* label = LabelBMFont::create("AB", "blocks.fnt");
    ASSERT_NE(label, nullptr);
    Texture2D* texture = TextureCache::getInstance()->addImage("blocks.png");
    ASSERT_NE(texture, nullptr);
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 8, 8)),
                                                   "probe");
    AnimationCache::getInstance()->addAnimation(Animation::create(), "probe");
    Scene* scene = Scene::create();
    scene->addChild(label);
    director->setDisplayStats(true);
    director->runWithScene(scene);
    frame();
    frame();

    // Destroyed in this order.
    const std::vector<std::pair<const char*, const void*>> order = {
        {"running scene", scene},
        {"statistics label", director->getFPSLabel()},
        {"bitmap-font configuration", label->getConfiguration()},
        {"animation", AnimationCache::getInstance()->animationByName("probe")},
        {"sprite frame", SpriteFrameCache::getInstance()->getSpriteFrameByName("probe")},
        {"texture", texture},
        {"shader program", ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor)},
        {"configuration", Configuration::getInstance()},
    };
    auto* engine = new vorta::test::RecordingScriptEngine();
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    director->end();
    frame();
    const std::vector<const void*> removed = engine->removed;
    ScriptEngineManager::getInstance()->setScriptEngine(nullptr);
    long previous = -1;
    for (const auto& [name, object] : order) {
        auto at = std::find(removed.begin(), removed.end(), object);
        ASSERT_NE(at, removed.end()) << name << " was not destroyed";
        EXPECT_GT(at - removed.begin(), previous) << name;
        previous = at - removed.begin();
    }
    // The GL state cache let go of the matrix stacks.
    EXPECT_EQ(kmGLGetMatrixStack(KM_GL_MODELVIEW), nullptr);

    // A new director, and empty caches behind it.
    Director* fresh = Director::getInstance();
    EXPECT_EQ(fresh->getRunningScene(), nullptr);
    EXPECT_EQ(fresh->getOpenGLView(), nullptr);
    EXPECT_EQ(fresh->getFPSLabel(), nullptr);
    EXPECT_EQ(AnimationCache::getInstance()->animationByName("probe"), nullptr);
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("probe"), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("cc_fps_images"), nullptr);
    const std::vector<std::string>& paths = FileUtils::getInstance()->getSearchPaths();
    EXPECT_EQ(std::find(paths.begin(), paths.end(), fixtures), paths.end());

    // It takes the view and runs a scene: the sprite draws through the new texture and shader caches.
    ASSERT_NE(frametest::mainView(), nullptr);
    EXPECT_NE(fresh->getFPSLabel(), nullptr);
    FileUtils::getInstance()->addSearchPath(fixtures.c_str());
    Sprite* sprite = Sprite::create("blocks.png");
    ASSERT_NE(sprite, nullptr);
    Scene* again = Scene::create();
    again->addChild(sprite);
    fresh->setDisplayStats(false);
    fresh->runWithScene(again);
    drawCallCount = 0;
    frame();
    EXPECT_EQ(fresh->getRunningScene(), again);
    EXPECT_EQ(fresh->getTotalFrames(), 1u);
    EXPECT_EQ(drawCallCount, 1u);
}

// The cache purge, first without a view (frames and textures stay), then with one.
class DirectorCachePurgeTest : public vorta::test::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        if (!vorta::test::HeadlessGL::context()) GTEST_SKIP() << "no GL";
        Configuration::getInstance()->collectGLCapabilities();
    }
    vorta::test::ScopedAutoreleasePool pool;
};

TEST_F(DirectorCachePurgeTest, PurgeCachedDataEmptiesWhatNothingHoldsAndKeepsTheDirectorRunning) {
    ASSERT_EQ(director->getOpenGLView(), nullptr);
    const std::string fixtures = vorta::test::fixturePath("labels") + "/";
    std::string fontText;
    {
        std::ifstream in(fixtures + "blocks.fnt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        fontText = text.str();
    }
    vorta::test::TempDir first;
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({first.path(), fixtures});
    ASSERT_EQ(files->fullPathForFilename("blocks.fnt"), fixtures + "blocks.fnt");  // now cached

    // A frame nothing else holds, on a texture only that frame holds; a frame the game holds.
    TextureCache* textures = TextureCache::getInstance();
    Texture2D* digits = textures->addImage((fixtures + "digits.png").c_str());
    Texture2D* blocks = textures->addImage((fixtures + "blocks.png").c_str());
    ASSERT_TRUE(digits && blocks);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFrame(SpriteFrame::createWithTexture(digits, Rect(0, 0, 8, 8)), "unused");
    SpriteFrame* held = SpriteFrame::createWithTexture(blocks, Rect(0, 0, 8, 8));
    held->retain();
    frames->addSpriteFrame(held, "held");
    CCBMFontConfiguration* font = loadFontConfiguration("blocks.fnt");
    ASSERT_NE(font, nullptr);
    font->retain();  // kept alive, so a configuration read again cannot take its address
    pool.drain();

    // Each purge reads the font again and finds a file that moved.
    auto purgeAndCheck = [&](const std::string& movedTo) {
        director->purgeCachedData();
        pool.drain();
        CCBMFontConfiguration* again = loadFontConfiguration("blocks.fnt");
        EXPECT_NE(again, nullptr);
        EXPECT_NE(again, font);
        font->release();
        font = again;
        font->retain();
        EXPECT_EQ(files->fullPathForFilename("blocks.fnt"), movedTo);
        EXPECT_EQ(frames->getSpriteFrameByName("held"), held);
        EXPECT_EQ(textures->textureForKey((fixtures + "blocks.png").c_str()), blocks);
    };

    // Without a view the frames and textures stay.
    first.write("blocks.fnt", fontText);
    purgeAndCheck(first.file("blocks.fnt"));
    EXPECT_NE(frames->getSpriteFrameByName("unused"), nullptr);
    EXPECT_EQ(textures->textureForKey((fixtures + "digits.png").c_str()), digits);

    // With one, the unused frame goes, and then the texture it alone held.
    ASSERT_NE(frametest::mainView(), nullptr);
    director->runWithScene(Scene::create());
    frame();
    std::remove(first.file("blocks.fnt").c_str());
    purgeAndCheck(fixtures + "blocks.fnt");
    EXPECT_EQ(frames->getSpriteFrameByName("unused"), nullptr);
    EXPECT_EQ(textures->textureForKey((fixtures + "digits.png").c_str()), nullptr);

    // The director goes on.
    EXPECT_EQ(Director::getInstance(), director);
    EXPECT_NE(director->getRunningScene(), nullptr);
    EXPECT_NE(director->getFPSLabel(), nullptr);
    EXPECT_NE(textures->textureForKey("cc_fps_images"), nullptr);  // the statistics labels hold it
    const unsigned int passes = director->getTotalFrames();
    frame();
    EXPECT_EQ(director->getTotalFrames(), passes + 1);
    font->release();
    held->release();
}

}  // namespace

// The purge after end(): what goes, in which order, and a new director running on fresh caches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tessera/base/DrawCallCount.h"
#include "tessera/base/MatrixStack.h"
#include "tessera/base/ScriptEngineManager.h"
#include "tessera/config/Configuration.h"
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

}  // namespace

// Particle description files (fixtures written by tests/fixtures/particles/make_fixtures.py): the
// keys, the texture path rules, inline compressed textures and the files that are refused.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <string>

#include "tessera/base/Dictionary.h"
#include "tessera/base/String.h"
#include "tessera/particles/ParticleSystem.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureCache.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/particles/ParticleTestSupport.h"

using namespace tessera;
using namespace particle_test;

namespace {

class ParticleDescriptionTest : public ParticleFixture {
protected:
    Texture2D* cached(const char* key) { return TextureCache::getInstance()->textureForKey(key); }
};

TEST_F(ParticleDescriptionTest, TheKeysFillTheDescription) {
    ParticleSystem* system = ParticleSystem::create("fx/smoke.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getPlistFile(), vorta::test::fixturePath("particles/fx/smoke.plist"));
    EXPECT_EQ(system->getTotalParticles(), 12u);
    EXPECT_EQ(system->getAngle(), 90.0f);
    EXPECT_EQ(system->getAngleVar(), 10.0f);
    EXPECT_EQ(system->getDuration(), -1.0f);
    EXPECT_EQ(system->getStartColor(), Color4F(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(system->getEndColor(), Color4F(0, 0, 0, 0.5f));
    EXPECT_EQ(system->getStartSize(), 16.0f);
    EXPECT_EQ(system->getEndSize(), kParticleStartSizeEqualToEndSize);
    EXPECT_EQ(system->getPosVar(), Point(8, 4));
    EXPECT_EQ(system->getGravity(), Point(0, -50));
    EXPECT_EQ(system->getSpeed(), 100.0f);
    EXPECT_EQ(system->getSpeedVar(), 20.0f);
    EXPECT_EQ(system->getRadialAccel(), 1.0f);
    EXPECT_EQ(system->getTangentialAccelVar(), 0.25f);
    EXPECT_TRUE(system->getRotationIsDir());
    EXPECT_EQ(system->getLife(), 2.0f);
    EXPECT_EQ(system->getLifeVar(), 0.5f);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 12 / 2.0f);
    // The source position places the node; emission stays at its origin.
    EXPECT_EQ(system->getPosition(), Point(160, 240));
    EXPECT_EQ(system->getSourcePosition(), Point(0, 0));
}

TEST_F(ParticleDescriptionTest, RadiusModeIgnoresTheGravityKeysAndTheEndRadiusVariance) {
    ParticleSystem* system = ParticleSystem::create("radius.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getEmitterMode(), ParticleSystem::kEmitterModeRadius);
    EXPECT_EQ(system->getGravity(), Point(0, 0));
    EXPECT_EQ(system->getSpeed(), 0.0f);
    EXPECT_EQ(system->getSpeedVar(), 0.0f);
    EXPECT_EQ(system->getRadialAccel(), 0.0f);
    EXPECT_EQ(system->getTangentialAccel(), 0.0f);
    EXPECT_FALSE(system->getRotationIsDir());
    EXPECT_EQ(system->getStartRadius(), 100.0f);
    EXPECT_EQ(system->getStartRadiusVar(), 10.0f);
    EXPECT_EQ(system->getEndRadius(), 20.0f);
    EXPECT_EQ(system->getEndRadiusVar(), 0.0f);
    EXPECT_EQ(system->getRotatePerSecond(), 90.0f);
    EXPECT_EQ(system->getRotatePerSecondVar(), 5.0f);
}

TEST_F(ParticleDescriptionTest, LifespanZeroFillsEveryFreeSlotInTheFirstUpdate) {
    ParticleSystem* system = ParticleSystem::create("lifespan0.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(std::isinf(system->getEmissionRate()));
    system->update(1.0f / 60);
    // Filled in the update, and dead before anything was drawn.
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParticleIdx(), 0u);
}

struct PathCase {
    const char* file;
    const char* loads;  // the texture file it must load
};

TEST_F(ParticleDescriptionTest, TheFilesFolderReplacesTheFolderWrittenInTheFile) {
    const PathCase cases[] = {
        {"fx/smoke.plist", "fx/smoke.png"},  // a bare name is joined to the file's folder
        {"fx/art.plist", "fx/smoke.png"},    // art/smoke.png: the folder is replaced
        {"art.plist", "smoke.png"},          // art/smoke.png without a folder: the bare name
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.file);
        ParticleSystem* system = ParticleSystem::create(c.file);
        ASSERT_NE(system, nullptr);
        ASSERT_NE(system->getTexture(), nullptr);
        EXPECT_EQ(system->getTexture(), cached(c.loads));
    }
    EXPECT_EQ(cached("fx/smoke.png")->getPixelsWide(), 8u);
    EXPECT_EQ(cached("smoke.png")->getPixelsWide(), 4u);
}

TEST_F(ParticleDescriptionTest, TheBlendPairReadIsAdaptedToTheTexture) {
    // (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) with a premultiplied texture: kept, colours premultiplied.
    ParticleSystem* premultiplied = ParticleSystem::create("fx/smoke.plist");
    ASSERT_TRUE(premultiplied->getTexture()->hasPremultipliedAlpha());
    EXPECT_EQ(premultiplied->getBlendFunc(), (BlendFunc{1, 771}));
    EXPECT_TRUE(premultiplied->isOpacityModifyRGB());
    // The same pair with an RGB texture (not premultiplied): the straight alpha pair.
    ParticleSystem* straight = ParticleSystem::create("fx/straight.plist");
    ASSERT_NE(straight->getTexture(), nullptr);
    ASSERT_FALSE(straight->getTexture()->hasPremultipliedAlpha());
    EXPECT_EQ(straight->getBlendFunc(), (BlendFunc{770, 771}));
    EXPECT_FALSE(straight->isOpacityModifyRGB());
}

TEST_F(ParticleDescriptionTest, AnInlineTextureIsCachedUnderTheResolvedPath) {
    // No file name and no folder: no lookup, the inline image.
    ParticleSystem* bare = ParticleSystem::create("inline.plist");
    ASSERT_NE(bare, nullptr);
    ASSERT_NE(bare->getTexture(), nullptr);
    EXPECT_EQ(bare->getTexture()->getPixelsWide(), 16u);
    EXPECT_EQ(bare->getTexture()->getPixelsHigh(), 8u);
    EXPECT_EQ(bare->getTexture(), cached(""));

    // In a folder: the folder itself is looked up first, then the inline image is cached under it.
    vorta::test::ScopedLogCapture logs;
    TextureCache::getInstance()->removeTextureForKey("");
    ParticleSystem* inFolder = ParticleSystem::create("fx/inline.plist");
    ASSERT_NE(inFolder, nullptr);
    ASSERT_NE(inFolder->getTexture(), nullptr);
    EXPECT_EQ(inFolder->getTexture(), cached("fx/"));
    EXPECT_EQ(inFolder->getTexture()->getPixelsWide(), 16u);
}

TEST_F(ParticleDescriptionTest, RefusedDescriptionsGiveNoSystem) {
    for (const char* file :
         {"bad_type.plist", "bad_base64.plist", "not_inflating.plist", "not_image.plist", "no_such_file.plist"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ParticleSystem::create(file), nullptr);
    }
    EXPECT_EQ(ParticleSystem::create(nullptr), nullptr);
    ParticleSystem* system = makeAutoreleased<ParticleSystem>();
    EXPECT_FALSE(system->initWithDictionary(nullptr));
    EXPECT_FALSE(system->initWithDictionary(Dictionary::create()));
}

TEST_F(ParticleDescriptionTest, AnInlineTextureThatInflatesPastTheCapFailsCleanly) {
    // Under the default cap the image (4 MiB of padding behind it) loads.
    ParticleSystem* loaded = ParticleSystem::create("inflate_bomb.plist");
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->getTexture(), nullptr);
    TextureCache::getInstance()->removeTextureForKey("");
    vorta::test::ScopedSetting cap("tessera.inflateLimit", 1024 * 1024);
    EXPECT_EQ(ParticleSystem::create("inflate_bomb.plist"), nullptr);
}

TEST_F(ParticleDescriptionTest, ADictionaryWithoutTextureKeysLoadsWithoutTexture) {
    Dictionary* dictionary = Dictionary::create();
    dictionary->setObject(String::create("3"), "maxParticles");
    dictionary->setObject(String::create("1.5"), "particleLifespan");
    ParticleSystem* system = makeAutoreleased<ParticleSystem>();
    ASSERT_TRUE(system->initWithDictionary(dictionary));
    EXPECT_EQ(system->getTotalParticles(), 3u);
    EXPECT_EQ(system->getTexture(), nullptr);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 2.0f);
    // Missing keys read as 0: the blend pair read is (0, 0).
    EXPECT_EQ(system->getBlendFunc(), (BlendFunc{0, 0}));
}

}  // namespace

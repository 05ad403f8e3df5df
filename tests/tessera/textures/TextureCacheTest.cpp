// The texture cache: synchronous loads, keys and removal, the asynchronous loader.
#include <gtest/gtest.h>

#include "tessera/platform/FileUtils.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureCache.h"
#include "tests/tessera/textures/TextureTestSupport.h"

using namespace tessera;

namespace {

class TextureCacheTest : public texture_test::TextureGLTest {
protected:
    void TearDown() override {
        TextureCache::destroyInstance();
        TextureGLTest::TearDown();
    }
    std::string png(const std::string& name, int w = 4, int h = 4) {
        auto pixels = texture_test::makePixels(w, h, [](int x, int y) {
            return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 40), 7,
                                               255};
        });
        return texture_test::writePngFile(dir, name, w, h, pixels);
    }
    vorta::test::TempDir dir;
};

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

}  // namespace

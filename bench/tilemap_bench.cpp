// A 200 x 200 tile layer (40,000 tiles of 32 x 32, every cell used) against a static vertex buffer
// of the same quads, on the headless 640x960 surface, in one run:
//  load   reading the map (TMXTiledMap::createWithXML, which builds the layer's atlas)
//         vs the 40,000 quads written in a plain loop and uploaded once with their indices
//  draw   one visit of the layer, scaled to 3 pixels a tile (600 x 600)
//         vs one glDrawElements of the static buffer with the engine's program
// The sides' repetitions are interleaved; printed are the medians and the ratio (engine / plain),
// and how many of the layer's tiles its atlas holds.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/FrameBench.h"
#include "tessera/base/PoolManager.h"
#include "tessera/config/Configuration.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/shaders/ccGLStateCache.h"
#include "tessera/textures/QuadVertexLayout.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureAtlas.h"
#include "tessera/textures/TextureCache.h"
#include "tessera/textures/TexturedQuad.h"
#include "tessera/tilemap/TMXLayer.h"
#include "tessera/tilemap/TMXTiledMap.h"
#include "tests/tessera/tilemap/TmxXml.h"

using namespace tessera;

namespace {

constexpr int kSide = 200;
constexpr int kTiles = kSide * kSide;
constexpr float kCell = 3.0f;  // pixels a tile on screen
constexpr int kLoads = 9;
constexpr int kWarmup = 5;
constexpr int kFrames = 60;

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

template <typename F>
double millis(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The plain side: every cell's quad (the tile of its GID in the 128 x 128 tileset of 32 x 32 tiles)
// in one static buffer.
struct StaticTiles {
    GLuint buffers[2] = {0, 0};

    void build(const std::vector<std::uint32_t>& gids) {
        std::vector<TexturedQuad> quads(gids.size());
        const Color4B white(255, 255, 255, 255);
        for (std::size_t z = 0; z < gids.size(); ++z) {
            const int column = static_cast<int>(z % kSide), row = static_cast<int>(z / kSide);
            const int tile = static_cast<int>(gids[z]) - 1;
            const float u0 = static_cast<float>(tile % 4) / 4, v0 = static_cast<float>(tile / 4) / 4;
            const float u1 = u0 + 0.25f, v1 = v0 + 0.25f;
            const float x = static_cast<float>(column) * kCell, y = static_cast<float>(kSide - 1 - row) * kCell;
            quads[z] = TexturedQuad{{{x, y + kCell, 0}, white, {u0, v0}},
                                    {{x, y, 0}, white, {u0, v1}},
                                    {{x + kCell, y + kCell, 0}, white, {u1, v0}},
                                    {{x + kCell, y, 0}, white, {u1, v1}}};
        }
        std::vector<GLuint> indices(gids.size() * 6);
        writeQuadIndices(indices.data(), 0, static_cast<unsigned int>(gids.size()));
        if (!buffers[0]) glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(TexturedQuad)), quads.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

    void draw(Texture2D* texture) const {
        GLProgram* program = ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor);
        program->use();
        program->setUniformsForBuiltins();
        ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        ccGLBindTexture2D(texture->getName());
        ccGLBindVAO(0);
        ccGLEnableVertexAttribs(kVertexAttribFlag_PosColorTex);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        pointQuadVertexAttributes(3);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glDrawElements(GL_TRIANGLES, kTiles * 6, GL_UNSIGNED_INT, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
};

}  // namespace

int main() {
    bench::HeadlessScreen screen(640, 960);
    if (!screen.ok()) return 1;
    Configuration::getInstance()->collectGLCapabilities();

    std::vector<std::uint32_t> gids(kTiles);
    for (int z = 0; z < kTiles; ++z) gids[static_cast<std::size_t>(z)] = static_cast<std::uint32_t>(1 + z % 16);
    const std::string xml = tilemap_test::mapXml("orthogonal", kSide, kSide, 32, 32, {{"l", gids}});
    Texture2D* texture = TextureCache::getInstance()->addImage(VORTA_TILEMAP_FIXTURES "/tiles.png");
    if (!texture) {
        std::fprintf(stderr, "the tileset image did not load\n");
        return 1;
    }

    Retained<TMXTiledMap> map;
    StaticTiles plain;
    std::vector<double> engineLoads, plainLoads;
    for (int r = 0; r < kLoads; ++r) {
        map = nullptr;
        PoolManager::sharedPoolManager()->getCurrentPool()->clear();
        engineLoads.push_back(millis([&] { map = TMXTiledMap::createWithXML(xml.c_str(), VORTA_TILEMAP_FIXTURES); }));
        plainLoads.push_back(millis([&] { plain.build(gids); }));
    }
    TMXLayer* layer = map ? map->getLayer("l") : nullptr;
    if (!layer) {
        std::fprintf(stderr, "the map did not load\n");
        return 1;
    }
    const double engineLoad = median(engineLoads), plainLoad = median(plainLoads);
    std::printf("load: layer %.2f ms, static buffer %.2f ms, ratio %.2f; %d of %d tiles in the atlas\n", engineLoad,
                plainLoad, engineLoad / plainLoad, layer->getTextureAtlas()->getTotalQuads(), kTiles);

    layer->setScale(kCell / 32);
    auto [engineDraw, plainDraw] =
        bench::perFrame([&](int) { layer->visit(); }, [&](int) { plain.draw(texture); }, kWarmup, kFrames);
    std::printf("draw: layer %.3f ms/frame, static buffer %.3f ms/frame, ratio %.2f\n", engineDraw, plainDraw,
                engineDraw / plainDraw);
    glDeleteBuffers(2, plain.buffers);
    map = nullptr;
    PoolManager::sharedPoolManager()->getCurrentPool()->clear();
    return 0;
}

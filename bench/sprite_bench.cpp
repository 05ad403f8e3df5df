// Sprite drawing against raw GLES2 on the headless 640x960 surface, in one run:
//  (a) a batch node of 10,000 moving 32x32 sprites against one vertex buffer of the same 10,000
//      quads, rewritten and drawn with one glDrawElements per frame;
//  (b) 10,000 free sprites against 10,000 raw draw calls of one quad each.
// Prints the median per-frame time of each side and the ratio (engine / raw).
#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "bench/FrameBench.h"
#include "tessera/base/Create.h"
#include "tessera/base/Mat4.h"
#include "tessera/base/MatrixStack.h"
#include "tessera/base/PoolManager.h"
#include "tessera/director/Director.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/shaders/ccGLStateCache.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/sprites/SpriteBatchNode.h"
#include "tessera/textures/QuadVertexLayout.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TexturedQuad.h"

using namespace tessera;

namespace {

// Builds both sides of each comparison in main, hands them to bench::perFrame as a pair of frame
// functions, and passes the two times to report. Within a pair, both functions take their
// positions from place, so sprites and raw quads lie at the same spots and pay for the same
// arithmetic. The raw side borrows the engine's shader program and cached state calls but issues
// its own uploads and draws. Part (a) runs first, and its quads array is used again by part (b).
// The screen has to exist before any of this, because textures and buffers need GL.
constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr int kSprites = 10000;
constexpr int kSide = 32;
constexpr int kWarmup = 5;
constexpr int kFrames = 60;

// Where sprite i is in frame f: a grid, every sprite swaying a little.
void place(int i, int f, float* x, float* y) {
    *x = static_cast<float>((i * 7) % (kWidth - kSide)) + 8.0f * std::sin(0.1f * static_cast<float>(f + i));
    *y = static_cast<float>((i * 13) % (kHeight - kSide)) + 8.0f * std::cos(0.1f * static_cast<float>(f + i));
}

// The quad of a 32x32 sprite at (x, y), the whole texture, opaque white.
TexturedQuad quadAt(float x, float y) {
    const Color4B white(255, 255, 255, 255);
    auto s = static_cast<float>(kSide);
    // Corners go top left, bottom left, top right, bottom right, with y upwards and v = 0 on the
    // top edge. For (10, 20) that gives (10, 52), (10, 20), (42, 52), (42, 20). Part (b) draws
    // this order as a triangle strip, so swapping corners would break the square.
    return TexturedQuad{{{x, y + s, 0}, white, {0, 0}},
                        {{x, y, 0}, white, {0, 1}},
                        {{x + s, y + s, 0}, white, {1, 0}},
                        {{x + s, y, 0}, white, {1, 1}}};
}

// The raw loop's program: the engine's position-texture-colour program, used directly.
GLProgram* rawProgram() {
    GLProgram* program = ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor);
    // GLES2 writes uniforms to the program in use, so this comes before they are set.
    program->use();
    program->setUniformsForBuiltins();
    return program;
}

void report(const char* name, double engine, double raw, double aim) {
    // A ratio below 1 means the engine was faster. The aim is only printed and does not change the
    // exit code.
    std::printf("%s: engine %.3f ms/frame, raw %.3f ms/frame, ratio %.3f (aim <= %.1f)\n", name, engine, raw,
                engine / raw, aim);
}

}  // namespace

int main() {
    bench::HeadlessScreen screen(kWidth, kHeight);
    if (!screen.ok()) return 1;

    std::vector<unsigned char> pixels(kSide * kSide * 4, 0xFF);
    Retained<Texture2D> texture(newAutoreleased<Texture2D>());
    texture->initWithData(pixels.data(), Texture2D::PixelFormat::RGBA8888, kSide, kSide, Size(kSide, kSide));

    // (a) batched
    Retained<SpriteBatchNode> batch(SpriteBatchNode::createWithTexture(texture, kSprites));
    // Plain pointers to the batch's children, for moving them without a lookup; they are dropped
    // together with the batch and must not be used after it.
    std::vector<Sprite*> batched;
    for (int i = 0; i < kSprites; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        // With the anchor at the corner, a position means the bottom left of the sprite, as x and
        // y do in quadAt.
        sprite->setAnchorPoint(Point(0, 0));
        batch->addChild(sprite);
        batched.push_back(sprite);
    }
    auto batchFrame = [&](int f) {
        float x, y;
        for (int i = 0; i < kSprites; ++i) {
            place(i, f, &x, &y);
            batched[i]->setPosition(Point(x, y));
        }
        batch->visit();
    };

    GLuint buffers[2];
    glGenBuffers(2, buffers);
    // Six indices make the two triangles of a quad. 10,000 quads have 40,000 vertices, so the
    // highest index is 39,999 and fits 16 bits; beyond 16,384 quads it would not.
    std::vector<GLushort> indices(kSprites * 6);
    writeQuadIndices(indices.data(), 0, kSprites);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    std::vector<TexturedQuad> quads(kSprites);
    auto rawBatchFrame = [&](int f) {
        float x, y;
        for (int i = 0; i < kSprites; ++i) {
            place(i, f, &x, &y);
            quads[i] = quadAt(x, y);
        }
        rawProgram();
        ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        ccGLBindTexture2D(texture->getName());
        ccGLEnableVertexAttribs(kVertexAttribFlag_PosColorTex);
        // Bound before the attributes are pointed, because GL ties each attribute to the array
        // buffer bound at that moment.
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(TexturedQuad)), quads.data(),
                     GL_DYNAMIC_DRAW);
        pointQuadVertexAttributes(3);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glDrawElements(GL_TRIANGLES, kSprites * 6, GL_UNSIGNED_SHORT, nullptr);
        // While an array buffer stays bound, a pointer into client memory, such as rawDrawsFrame
        // passes, would be read as an offset into it.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    };
    auto [batchMs, rawBatchMs] = bench::perFrame(batchFrame, rawBatchFrame, kWarmup, kFrames);
    // rawBatchFrame holds these names by reference, so it must not run from here on.
    glDeleteBuffers(2, buffers);
    batch = nullptr;
    batched.clear();

    // (b) unbatched
    Retained<Node> loose(Node::create());
    std::vector<Sprite*> free;
    for (int i = 0; i < kSprites; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setAnchorPoint(Point(0, 0));
        loose->addChild(sprite);
        free.push_back(sprite);
    }
    auto freeFrame = [&](int f) {
        float x, y;
        for (int i = 0; i < kSprites; ++i) {
            place(i, f, &x, &y);
            free[i]->setPosition(Point(x, y));
        }
        loose->visit();
    };
    auto rawDrawsFrame = [&](int f) {
        float x, y;
        GLProgram* program = rawProgram();
        ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        ccGLBindTexture2D(texture->getName());
        ccGLEnableVertexAttribs(kVertexAttribFlag_PosColorTex);
        (void)program;
        for (int i = 0; i < kSprites; ++i) {
            place(i, f, &x, &y);
            quads[i] = quadAt(x, y);
            // The attributes point straight at this quad in client memory, which the draw call
            // reads, so they have to be pointed again for every quad.
            pointQuadVertexAttributes(3, &quads[i]);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
    };
    auto [freeMs, rawDrawsMs] = bench::perFrame(freeFrame, rawDrawsFrame, kWarmup, kFrames);

    report("(a) batch node of 10000 moving sprites vs one glDrawElements", batchMs, rawBatchMs, 1.1);
    report("(b) 10000 free sprites vs 10000 raw one-quad draws", freeMs, rawDrawsMs, 1.5);
    // Nodes and texture are let go before the director ends. The screen, declared first in main,
    // is destroyed last.
    loose = nullptr;
    free.clear();
    texture = nullptr;
    Director::getInstance()->end();
    Director::getInstance()->mainLoop();
    return 0;
}

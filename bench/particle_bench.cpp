// Particles against plain arrays on the headless 640x960 surface: one ParticleSystemQuad of 10,000
// live particles (gravity mode with radial and tangential accelerations, spin, fading colour)
// updated and drawn per frame, against the same particle arithmetic on plain arrays, written into
// quads, uploaded and drawn with one glDrawElements.
// Prints the median per-frame time of each side and the ratio (engine / raw).
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/FrameBench.h"
#include "tessera/base/Create.h"
#include "tessera/particles/ParticleSystemQuad.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/shaders/ccGLStateCache.h"
#include "tessera/textures/QuadVertexLayout.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TexturedQuad.h"

using namespace tessera;

namespace {

// Fills an engine particle system, copies its particles into flat arrays, then times a frame of
// each side through bench::perFrame. The copy is taken after the update that fills the pool, so
// the raw side starts from the engine's positions, velocities and colours. Neither side is reset
// between frames: each moves its own state on from where its last frame left it. Both draw with
// the same texture in one GL context, so the screen must exist before the texture and the buffers,
// and the raw frame sets the GL state it needs each time.
constexpr int kWidth = 640;
constexpr int kHeight = 960;
// Four vertices each make 40,000, which 16-bit indices can still address; the limit is 16,384
// quads.
constexpr unsigned int kParticles = 10000;
constexpr int kWarmup = 5;
constexpr int kFrames = 60;
// A fixed step keeps the simulated motion independent of how fast the frames run.
constexpr float kDt = 1.0f / 60;

// Maps rand() onto -1 to 1: 0 gives -1 and RAND_MAX gives 1.
float spread() { return 2.0f * static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX) - 1.0f; }

// The raw side: the particles' state in plain arrays.
struct PlainParticles {
    // Index i is the same particle in every array. The d-prefixed arrays hold change per second,
    // so the frame multiplies them by kDt.
    std::vector<float> x, y, dx, dy, r, g, b, a, dr, dg, db, da, size, rotation, dRotation, radial, tangential;
    void resize(unsigned int n) {
        // An array missing from this list would stay empty and be indexed out of bounds, so a new
        // field must be added here too.
        for (auto* v : {&x, &y, &dx, &dy, &r, &g, &b, &a, &dr, &dg, &db, &da, &size, &rotation, &dRotation, &radial,
                        &tangential}) {
            v->assign(n, 0.0f);
        }
    }
};

}  // namespace

int main() {
    // Declared first and so destroyed last, after the texture and the particle system.
    bench::HeadlessScreen screen(kWidth, kHeight);
    if (!screen.ok()) return 1;

    std::vector<unsigned char> pixels(8 * 8 * 4, 0xFF);
    Retained<Texture2D> texture(newAutoreleased<Texture2D>());
    texture->initWithData(pixels.data(), Texture2D::PixelFormat::RGBA8888, 8, 8, Size(8, 8));

    // The engine: a long life and a full pool, so every frame moves and draws all 10,000.
    Retained<ParticleSystemQuad> system(ParticleSystemQuad::createWithTotalParticles(kParticles));
    system->setTexture(texture);
    system->setPosition(Point(kWidth / 2.0f, kHeight / 2.0f));
    system->setDuration(kParticleDurationInfinity);
    system->setLife(1000);
    // One step of 1/60 s asks for about 16.7 million particles, so the pool size is what limits
    // the first update.
    system->setEmissionRate(1e9f);
    system->setSpeed(40);
    system->setSpeedVar(20);
    system->setAngleVar(180);
    system->setPosVar(Point(200, 300));
    system->setGravity(Point(0, -5));
    system->setRadialAccel(-2);
    system->setTangentialAccel(3);
    system->setStartSize(6);
    system->setStartSizeVar(2);
    system->setEndSize(2);
    system->setStartSpin(0);
    system->setEndSpin(360);
    system->setStartColor(Color4F(1, 0.5f, 0.25f, 1));
    system->setStartColorVar(Color4F(0, 0.2f, 0.2f, 0));
    system->setEndColor(Color4F(0, 0, 1, 0));
    system->update(kDt);  // fills the pool
    // The copy below reads kParticles entries, so a partly filled pool would also make the two
    // sides unequal.
    if (system->getParticleCount() != kParticles) {
        std::fprintf(stderr, "the pool did not fill (%u)\n", system->getParticleCount());
        return 1;
    }
    auto engineFrame = [&](int) {
        system->update(kDt);
        system->visit();
    };

    // The raw side: the same state and arithmetic, quads written, uploaded and drawn.
    PlainParticles p;
    p.resize(kParticles);
    // Points at the system's own particles, so the values are copied out before another update
    // moves them.
    const Particle* start = system->getParticles();
    for (unsigned int i = 0; i < kParticles; ++i) {
        p.x[i] = start[i].pos.x;
        p.y[i] = start[i].pos.y;
        p.dx[i] = start[i].dir.x;
        p.dy[i] = start[i].dir.y;
        p.r[i] = start[i].color.r;
        p.g[i] = start[i].color.g;
        p.b[i] = start[i].color.b;
        p.a[i] = start[i].color.a;
        p.dr[i] = start[i].deltaColor.r;
        p.dg[i] = start[i].deltaColor.g;
        p.db[i] = start[i].deltaColor.b;
        p.da[i] = start[i].deltaColor.a;
        p.size[i] = start[i].size;
        // The shift of up to one degree either way touches only the raw side's copy.
        p.rotation[i] = start[i].rotation + spread();
        p.dRotation[i] = start[i].deltaRotation;
        p.radial[i] = start[i].radialAccel;
        p.tangential[i] = start[i].tangentialAccel;
    }
    std::vector<TexturedQuad> quads(kParticles);
    // Texture coordinates never change, so they are set once and the frame rewrites only positions
    // and colours.
    for (TexturedQuad& q : quads) {
        q.tl.texCoords = {0, 0};
        q.bl.texCoords = {0, 1};
        q.tr.texCoords = {1, 0};
        q.br.texCoords = {1, 1};
    }
    std::vector<GLushort> indices(kParticles * 6);
    // Six indices per quad, 60,000 in all, stay the same for the whole run, hence GL_STATIC_DRAW
    // below.
    writeQuadIndices(indices.data(), 0, kParticles);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    // Allocates the full storage that glBufferSubData overwrites each frame.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(TexturedQuad)), quads.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    const float cx = kWidth / 2.0f, cy = kHeight / 2.0f;
    auto rawFrame = [&](int) {
        for (unsigned int i = 0; i < kParticles; ++i) {
            float rx = 0, ry = 0;
            // A particle exactly at the centre has no outward direction; dividing by its zero
            // length would put NaN into its velocity and position for good.
            if (p.x[i] != 0 || p.y[i] != 0) {
                float len = std::sqrt(p.x[i] * p.x[i] + p.y[i] * p.y[i]);
                rx = p.x[i] / len;
                ry = p.y[i] / len;
            }
            // Radial acceleration acts along (rx, ry), tangential along the perpendicular (-ry,
            // rx), and gravity takes 5 off y. At (3, 4) the direction is (0.6, 0.8), so with -2
            // and 3 the result is ax = -1.2 - 2.4 = -3.6 and ay = -1.6 + 1.8 - 5 = -4.8.
            float ax = rx * p.radial[i] - ry * p.tangential[i];
            float ay = ry * p.radial[i] + rx * p.tangential[i] - 5.0f;
            p.dx[i] += ax * kDt;
            p.dy[i] += ay * kDt;
            // Uses the velocity just updated, so swapping these steps would change the path.
            p.x[i] += p.dx[i] * kDt;
            p.y[i] += p.dy[i] * kDt;
            p.r[i] += p.dr[i] * kDt;
            p.g[i] += p.dg[i] * kDt;
            p.b[i] += p.db[i] * kDt;
            p.a[i] += p.da[i] * kDt;
            p.rotation[i] += p.dRotation[i] * kDt;
            const float h = p.size[i] / 2;
            // Degrees to radians, negated so that a positive rotation turns clockwise with y up:
            // at 90 degrees the offset (3, 0) becomes (0, -3).
            const float th = -p.rotation[i] * 0.017453292f;
            const float c = std::cos(th), s = std::sin(th);
            const float x = cx + p.x[i], y = cy + p.y[i];
            TexturedQuad& q = quads[i];
            // Turns the corner's offset about the particle's centre, then moves it to the
            // particle's place on the screen.
            auto corner = [&](Vertex3F& v, float ox, float oy) {
                v.x = x + ox * c - oy * s;
                v.y = y + ox * s + oy * c;
            };
            corner(q.bl.vertices, -h, -h);
            corner(q.br.vertices, h, -h);
            corner(q.tr.vertices, h, h);
            corner(q.tl.vertices, -h, h);
            const float alpha = std::clamp(p.a[i], 0.0f, 1.0f);
            // Clamped before the cast because colours keep drifting past 0 or 1, and a float
            // outside the byte's range has no defined conversion. 0.5 becomes 127, as the fraction
            // is dropped.
            Color4B color(static_cast<GLubyte>(std::clamp(p.r[i], 0.0f, 1.0f) * 255),
                          static_cast<GLubyte>(std::clamp(p.g[i], 0.0f, 1.0f) * 255),
                          static_cast<GLubyte>(std::clamp(p.b[i], 0.0f, 1.0f) * 255),
                          static_cast<GLubyte>(alpha * 255));
            q.tl.colors = q.bl.colors = q.tr.colors = q.br.colors = color;
        }
        GLProgram* program = ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor);
        program->use();
        // Comes after use(), since GL sets uniforms on the program in use.
        program->setUniformsForBuiltins();
        ccGLBindTexture2D(texture->getName());
        ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Attribute enables and the element buffer binding are recorded in the bound vertex array
        // object, so object 0 is selected before either changes.
        ccGLBindVAO(0);
        ccGLEnableVertexAttribs(kVertexAttribFlag_PosColorTex);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quads.size() * sizeof(TexturedQuad)), quads.data());
        // Needs buffers[0] still bound, because GL attribute pointers refer to the array buffer
        // bound when they are set.
        pointQuadVertexAttributes(2);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        // With an element buffer bound, nullptr means offset 0 in that buffer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(kParticles * 6), GL_UNSIGNED_SHORT, nullptr);
        // Unbinding keeps the engine's next draw from picking up these buffers.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    };

    auto [engineMs, rawMs] = bench::perFrame(engineFrame, rawFrame, kWarmup, kFrames);
    glDeleteBuffers(2, buffers);
    // A ratio above 1 means the engine is slower: 3 ms against 2 ms prints 1.500.
    std::printf(
        "particles (10,000 updated and drawn): engine %.3f ms/frame, plain arrays %.3f ms/frame, "
        "ratio %.3f\n",
        engineMs, rawMs, engineMs / rawMs);
    return 0;
}

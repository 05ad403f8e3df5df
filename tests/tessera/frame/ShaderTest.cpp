/*
 * Checks shader programs and the GL state cache against a real headless context, by asking GL for
 * its own state and by reading pixels back. The fixture starts each test from an invalidated cache
 * and program 0, so nothing remembered from earlier work can hide a call. Several tests then
 * change GL directly, behind the cache, and repeat a cached call: a foreign value that survives
 * proves the call was skipped. Tests that build programs through ShaderCache destroy the instance
 * at their end, while the context still exists.
 */
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/gl/Context.h"
#include "tessera/base/MatrixStack.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/shaders/ccGLStateCache.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/frame/FrameTestSupport.h"

namespace {

using tessera::GLProgram;
using tessera::ShaderCache;
using vorta::test::HeadlessGL;

// Holds the context and autorelease pool of one test. TearDown drains the pool while gl is still
// alive, so objects freed by it can still make GL calls.
class ShaderTest : public ::testing::Test {
protected:
    vorta::test::ScopedAutoreleasePool pool;
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and the test body is not run; TearDown still is, with gl
        // null.
        if (!HeadlessGL::context()) GTEST_SKIP() << "no GL";
        gl = std::make_unique<HeadlessGL>(64, 64);
        tessera::ccGLInvalidateStateCache();
        glUseProgram(0);
    }
    void TearDown() override {
        tessera::ccGLInvalidateStateCache();
        pool.drain();
    }
    std::unique_ptr<HeadlessGL> gl;
};

// Asks GL and not the cache, so a skipped glUseProgram shows up in the result.
GLint currentProgram() {
    GLint p = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &p);
    return p;
}

// One row of expectations: a ShaderCache key and attribute locations. Only the names listed are
// checked.
struct BuiltIn {
    const char* key;
    std::vector<std::pair<const char*, GLint>> attributes;
};

// Position, colour and texture coordinate keep locations 0, 1 and 2 in whichever program has them,
// which lets drawQuad feed different programs through one set of vertex pointers.
TEST_F(ShaderTest, TheEightBuiltInProgramsLinkWithTheFixedAttributeLocations) {
    const std::vector<BuiltIn> builtIns = {
        {"ShaderPositionTextureColor", {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}}},
        {"ShaderPositionTextureColorAlphaTest", {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}}},
        {"ShaderPositionColor", {{"a_position", 0}, {"a_color", 1}}},
        {"ShaderPositionTexture", {{"a_position", 0}, {"a_texCoord", 2}}},
        {"ShaderPositionTexture_uColor", {{"a_position", 0}, {"a_texCoord", 2}}},
        {"ShaderPositionTextureA8Color", {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}}},
        {"ShaderPosition_uColor", {{"a_position", 0}}},
        {"ShaderPositionLengthTextureColor", {{"a_position", 0}, {"a_color", 1}, {"a_texcoord", 2}}},
    };
    // Capturing starts before the cache is replaced, so messages logged while the new one is made
    // are checked too.
    vorta::test::ScopedLogCapture logs;
    ShaderCache::destroyInstance();
    ShaderCache* cache = ShaderCache::getInstance();
    for (const auto& b : builtIns) {
        GLProgram* program = cache->programForKey(b.key);
        ASSERT_NE(program, nullptr) << b.key;
        GLint linked = GL_FALSE;
        glGetProgramiv(program->getProgram(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << b.key;
        // GL gives -1 for a name that is misspelt or that the linker dropped, so a match also
        // proves the attribute is active. GLSL names are case-sensitive, hence a_texcoord in the
        // last row.
        for (const auto& [name, location] : b.attributes)
            EXPECT_EQ(glGetAttribLocation(program->getProgram(), name), location) << b.key << " " << name;
        EXPECT_NE(program->getUniformLocation(tessera::kUniformMVPMatrix), -1) << b.key;
        EXPECT_FALSE(program->usesTime()) << b.key;
    }
    // The log is checked after this lookup, so an unknown key must give null without an ERROR
    // line.
    EXPECT_EQ(cache->programForKey("NoSuchShader"), nullptr);
    EXPECT_FALSE(logs.contains("ERROR")) << logs.text();

    // Rebuilt in place: the same objects, working again.
    GLProgram* before = cache->programForKey("ShaderPositionColor");
    // A pointer taken before the reload must stay usable. The GL name is fetched again for the
    // link check, since only the GLProgram object is required to be the same.
    cache->reloadDefaultShaders();
    GLProgram* after = cache->programForKey("ShaderPositionColor");
    EXPECT_EQ(before, after);
    GLint linked = GL_FALSE;
    glGetProgramiv(after->getProgram(), GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    ShaderCache::destroyInstance();
}

// Draws a quad covering clip space with the given program and per-corner data.
void drawQuad(GLProgram* program, const std::vector<float>& texCoords, const float color[4]) {
    // Triangle strip order: bottom left, bottom right, top left, top right. The texture
    // coordinates passed in must follow the same corner order, two floats each.
    const float positions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    std::vector<float> colors;
    for (int i = 0; i < 4; ++i) colors.insert(colors.end(), color, color + 4);
    tessera::ccGLEnableVertexAttribs(tessera::kVertexAttribFlag_PosColorTex);
    // The program must be current before its uniforms are set, because glUniform calls write to
    // the current program.
    program->use();
    program->setUniformsForBuiltins();
    // Source times one plus destination times zero: the pixel read back is the shader's output,
    // unmixed with what was there.
    tessera::ccGLBlendFunc(GL_ONE, GL_ZERO);
    // With no buffer bound, GL takes the pointers below as client memory and reads them during
    // glDrawArrays, so the local arrays need to live only until then.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(tessera::kVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(tessera::kVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, colors.data());
    glVertexAttribPointer(tessera::kVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

TEST_F(ShaderTest, BuiltInProgramsDrawWhatTheirSourcesSay) {
    ShaderCache* cache = ShaderCache::getInstance();
    // With both matrices identity, the corner positions are already clip coordinates and the quad
    // fills the 64 x 64 target.
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);

    const float green[4] = {0, 1, 0, 1};
    drawQuad(cache->programForKey("ShaderPositionColor"), {0, 0, 0, 0, 0, 0, 0, 0}, green);
    EXPECT_TRUE(vorta::test::pixelNear(*gl, 32, 32, {0, 255, 0, 255}));

    // The distance disc: the premultiplied colour within distance 1 of the centre, nothing outside.
    glClear(GL_COLOR_BUFFER_BIT);
    // Premultiplying gives 1 * 0.5 = 0.5 for red, about 128 of 255, with the same alpha; the
    // tolerance of 3 covers rounding.
    const float halfRed[4] = {1, 0, 0, 0.5f};
    // Texture coordinates run from -1 to 1 like the positions. Pixel (32, 32) has its centre at
    // 32.5 / 32 - 1 = 0.016 on both axes, well inside distance 1; pixel (1, 1) lies at -0.953 on
    // both, distance 1.35, so outside.
    drawQuad(cache->programForKey("ShaderPositionLengthTextureColor"), {-1, -1, 1, -1, -1, 1, 1, 1}, halfRed);
    EXPECT_TRUE(vorta::test::pixelNear(*gl, 32, 32, {128, 0, 0, 128}, 3));
    EXPECT_TRUE(vorta::test::pixelNear(*gl, 1, 1, {0, 0, 0, 0}));
    ShaderCache::destroyInstance();
}

TEST_F(ShaderTest, AUniformValueSentTwiceReachesGLOnce) {
    ShaderCache* cache = ShaderCache::getInstance();
    GLProgram* program = cache->programForKey("ShaderPosition_uColor");
    program->use();
    GLint size = program->getUniformLocationForName("u_pointSize");
    ASSERT_NE(size, -1);
    // Reads the value stored in the program object, whatever the wrapper remembers.
    auto glValue = [&] {
        GLfloat v = 0;
        glGetUniformfv(program->getProgram(), size, &v);
        return v;
    };
    program->setUniformLocationWith1f(size, 3.0f);
    EXPECT_FLOAT_EQ(glValue(), 3.0f);
    // Reaches the right program only because program->use() made it current above.
    glUniform1f(size, 9.0f);  // behind the cache's back
    program->setUniformLocationWith1f(size, 3.0f);
    EXPECT_FLOAT_EQ(glValue(), 9.0f);  // the same bytes again: no GL call
    program->setUniformLocationWith1f(size, 4.0f);
    EXPECT_FLOAT_EQ(glValue(), 4.0f);
    program->setUniformLocationWith1f(-1, 1.0f);  // an absent uniform costs nothing
    // glGetError also reports an error recorded by an earlier call, so this covers the uniform
    // calls above as well.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The same matrix on two draws goes to GL once.
    GLint mvp = program->getUniformLocation(tessera::kUniformMVPMatrix);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    // Matrices are column-major, so the translation sits in elements 12 to 14: got[12] would be 1
    // and got[13] 2 if the matrix were sent.
    kmGLTranslatef(1, 2, 3);
    program->setUniformsForBuiltins();
    GLfloat zero[16] = {};
    // Overwrites the matrix in GL with zeros; the zero still found after the second
    // setUniformsForBuiltins shows that nothing was sent.
    glUniformMatrix4fv(mvp, 1, GL_FALSE, zero);
    program->setUniformsForBuiltins();
    GLfloat got[16];
    glGetUniformfv(program->getProgram(), mvp, got);
    EXPECT_FLOAT_EQ(got[12], 0.0f);  // not sent again
    // Moves x from 1 to 2 and leaves y at 2. The changed matrix must be sent whole, replacing the
    // zeros.
    kmGLTranslatef(1, 0, 0);
    program->setUniformsForBuiltins();
    glGetUniformfv(program->getProgram(), mvp, got);
    EXPECT_FLOAT_EQ(got[12], 2.0f);
    EXPECT_FLOAT_EQ(got[13], 2.0f);
    kmGLLoadIdentity();
    ShaderCache::destroyInstance();
}

// Compile errors surface in the init call, mismatches between the two shaders only in link(). Each
// program is made with new and so released by hand, also after a failure.
TEST_F(ShaderTest, AShaderThatDoesNotCompileOrLinkFailsWithItsInfoLog) {
    vorta::test::ScopedLogCapture logs;
    auto* broken = new GLProgram();
    EXPECT_FALSE(broken->initWithVertexShaderByteArray("attribute vec4 a_position;\nvoid main() { gl_Position = a_position; }",
                                                       "void main() { gl_FragColor = undefinedThing; }"));
    EXPECT_TRUE(logs.contains("ERROR: Failed to compile fragment shader"));
    EXPECT_TRUE(logs.contains("undefinedThing")) << logs.text();
    broken->release();

    // Without clearing, later checks could be met by messages from the failed compile.
    logs.clear();
    auto* unlinked = new GLProgram();
    // Compiles, but the fragment shader reads a varying the vertex shader never declares.
    ASSERT_TRUE(unlinked->initWithVertexShaderByteArray("attribute vec4 a_position;\nvoid main() { gl_Position = a_position; }",
                                                        "varying vec4 v_missing;\nvoid main() { gl_FragColor = v_missing; }"));
    EXPECT_FALSE(unlinked->link());
    EXPECT_TRUE(logs.contains("ERROR: Failed to link program"));
    unlinked->release();

    // A shader given no source is left out; the uniform header and precision line come first.
    auto* ok = new GLProgram();
    // The source uses CC_MVPMatrix and CC_Time without declaring them, so it compiles only if the
    // declarations are put in front of it.
    ASSERT_TRUE(ok->initWithVertexShaderByteArray(
        "attribute vec4 a_position;\nvoid main() { gl_Position = CC_MVPMatrix * a_position + CC_Time; }",
        "void main() { gl_FragColor = vec4(1.0); }"));
    // Must come before link(): GL applies a bound attribute location at the next link.
    ok->addAttribute("a_position", 0);
    EXPECT_TRUE(ok->link());
    ok->updateUniforms();
    EXPECT_TRUE(ok->usesTime());
    // The test never calls use(), so the calls above must have made the program current
    // themselves.
    EXPECT_EQ(currentProgram(), static_cast<GLint>(ok->getProgram()));
    ok->release();
}

TEST_F(ShaderTest, StateCacheSkipsRedundantCallsAndForgetsDeletedTextures) {
    using namespace tessera;
    // Blending: (ONE, ZERO) switches it off, a repeat does nothing, another pair switches it on.
    ccGLBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glEnable(GL_BLEND);  // behind the cache's back
    ccGLBlendFunc(GL_ONE, GL_ZERO);
    // Blending, switched on directly, is still on: the repeated pair was answered from the cache.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint src = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    EXPECT_EQ(src, GL_SRC_ALPHA);

    // Texture units have their own entries; the active unit is left at the last one bound.
    GLuint tex[2];
    glGenTextures(2, tex);
    ccGLBindTexture2DN(3, tex[0]);
    // Binds on unit 0 and makes that unit active. GL_TEXTURE_BINDING_2D reports the active unit
    // only, so the query below sees this binding and not the one on unit 3.
    ccGLBindTexture2D(tex[0]);
    GLint bound = 0, active = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(bound, static_cast<GLint>(tex[0]));
    EXPECT_EQ(active, GL_TEXTURE0);

    // Deleting forgets the name on every unit (GL unbinds it everywhere): when the name comes back,
    // as GL may hand it out again, binding it on unit 3 must reach GL. (Binding an unused name
    // makes a texture of that name, as a reused name would be.)
    ccGLDeleteTexture(tex[0]);
    GLuint again = tex[0];
    ccGLBindTexture2DN(3, again);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // A stale entry for unit 3 would have skipped the bind, and GL would report 0 here.
    EXPECT_EQ(bound, static_cast<GLint>(again));
    // Unit 0 was not bound again after the deletion, so its entry is still -1, meaning unknown.
    EXPECT_EQ(ccGLStateCacheSnapshot().boundTextures[0], -1);
    ccGLDeleteTexture(again);
    glDeleteTextures(1, &tex[1]);

    // A bound vertex array object is unbound by any attribute change.
    const auto& ext = os::gl::extensions();
    ASSERT_NE(ext.genVertexArrays, nullptr);
    GLuint vao = 0;
    ext.genVertexArrays(1, &vao);
    ccGLEnableVertexAttribs(kVertexAttribFlag_PosColorTex);
    ccGLBindVAO(vao);
    GLint vaoBinding = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING_OES, &vaoBinding);
    EXPECT_EQ(vaoBinding, static_cast<GLint>(vao));
    // Attribute enables belong to the bound vertex array object, so it must be unbound first;
    // otherwise the change would alter that object. Going from three attributes to position alone
    // leaves 0 on and 1 off in the default state.
    ccGLEnableVertexAttribs(kVertexAttribFlag_Position);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING_OES, &vaoBinding);
    EXPECT_EQ(vaoBinding, 0);
    GLint enabled = 0;
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, GL_TRUE);
    glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, GL_FALSE);
    ext.deleteVertexArrays(1, &vao);

    // After invalidation the next use always reaches GL, also for the program that was current.
    ShaderCache* cache = ShaderCache::getInstance();
    GLProgram* program = cache->programForKey("ShaderPositionColor");
    ccGLUseProgram(program->getProgram());
    glUseProgram(0);  // behind the cache's back
    ccGLUseProgram(program->getProgram());
    // Zero shows that the second request was skipped, the cache still believing the program to be
    // current.
    EXPECT_EQ(currentProgram(), 0);
    ccGLInvalidateStateCache();
    ccGLUseProgram(program->getProgram());
    EXPECT_EQ(currentProgram(), static_cast<GLint>(program->getProgram()));
    // Only the program was set since the invalidation, so the blend source is unknown (-1) and the
    // position attribute counts as off.
    auto snapshot = ccGLStateCacheSnapshot();
    EXPECT_EQ(snapshot.blendingSource, -1);
    EXPECT_FALSE(snapshot.attribPosition);
    ShaderCache::destroyInstance();
}

}  // namespace

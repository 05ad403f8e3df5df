/*
 * Checks the configuration singleton and the camera. The first test reads a fresh Configuration
 * before a GL probe, when capabilities are zero or false and the typed getters fall back to the
 * caller's default; the second runs the probe and compares the stored values with direct glGet
 * calls. Both destroy the singleton at start and end, since values kept in it would otherwise
 * carry over from one test to the next. The camera test works on the global modelview matrix,
 * which it resets before and after use.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>

#include "tessera/base/Bool.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/Integer.h"
#include "tessera/base/MatrixStack.h"
#include "tessera/base/String.h"
#include "tessera/config/Camera.h"
#include "tessera/config/Configuration.h"
#include "tests/support/HeadlessGL.h"
#include "tests/tessera/frame/FrameTestSupport.h"

namespace {

using tessera::Configuration;

// The cast gives null for an absent key as well as for a value of another type. Either one records
// a failure here, so an EXPECT_FALSE on the result cannot pass merely because the key is missing.
bool flag(const char* key) {
    auto* b = dynamic_cast<tessera::Bool*>(Configuration::getInstance()->getValues()->objectForKey(std::string(key)));
    EXPECT_NE(b, nullptr) << key;
    return b && b->getValue();
}

TEST(ConfigurationTest, BeforeAnyViewOnlyTheCreationValuesAndDefaults) {
    vorta::test::ScopedAutoreleasePool pool;
    Configuration::destroyInstance();
    Configuration* conf = Configuration::getInstance();
    EXPECT_EQ(conf->getMaxTextureSize(), 0);
    EXPECT_FALSE(conf->supportsNPOT());
    EXPECT_FALSE(conf->supportsPVRTC());
    EXPECT_FALSE(conf->supportsBGRA8888());
    EXPECT_FALSE(conf->supportsShareableVAO());
    EXPECT_FALSE(conf->checkForGLExtension("GL_OES_vertex_array_object"));
    EXPECT_STREQ(conf->getTextSetting("tessera.version", ""), "3.0-pre-alpha0");
    // The default passed is the opposite of the expected answer here and in the next check, so the
    // result has to come from the stored value.
    EXPECT_FALSE(conf->getFlagSetting("tessera.compiled_with_profiler", true));
    EXPECT_TRUE(conf->getFlagSetting("tessera.compiled_with_gl_state_cache", false));
    EXPECT_FALSE(conf->getFlagSetting("tessera.display_fps", false));
    EXPECT_DOUBLE_EQ(conf->getNumberSetting("tessera.fps", 60), 60);
    EXPECT_STREQ(conf->getTextSetting("tessera.gl.projection", "3d"), "3d");
    // Typed readings of the values there are.
    conf->getValues()->setObject(tessera::String::create("30"), "tessera.fps");
    // Stored text is converted on reading: "false" must win over the default of true below, just
    // as "30" must win over 60.
    conf->getValues()->setObject(tessera::String::create("false"), "tessera.display_fps");
    conf->getValues()->setObject(tessera::Integer::create(2), "tessera.gl.projection");
    EXPECT_DOUBLE_EQ(conf->getNumberSetting("tessera.fps", 60), 30);
    EXPECT_FALSE(conf->getFlagSetting("tessera.display_fps", true));
    EXPECT_STREQ(conf->getTextSetting("tessera.gl.projection", "3d"), "3d");  // not a String
    EXPECT_DOUBLE_EQ(conf->getNumberSetting("tessera.gl.projection", 0), 2);
    Configuration::destroyInstance();
    pool.drain();
}

TEST(ConfigurationTest, TheCapabilityProbeRecordsWhatTheDriverReports) {
    vorta::test::ScopedAutoreleasePool pool;
    if (!vorta::test::HeadlessGL::context()) GTEST_SKIP() << "no GL";
    Configuration::destroyInstance();
    Configuration* conf = Configuration::getInstance();
    // The probe queries the driver, so it has to come after the check for a context above.
    conf->collectGLCapabilities();
    tessera::Dictionary* values = conf->getValues();
    auto text = [&](const char* key) {
        auto* s = dynamic_cast<tessera::String*>(values->objectForKey(std::string(key)));
        return s ? std::string(s->getCString()) : std::string("<missing>");
    };
    EXPECT_EQ(text("gl.vendor"), reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
    EXPECT_EQ(text("gl.renderer"), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    EXPECT_EQ(text("gl.version"), reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    EXPECT_EQ(conf->getMaxTextureSize(), maxSize);
    EXPECT_GT(maxSize, 0);
    auto* integer = dynamic_cast<tessera::Integer*>(values->objectForKey(std::string("gl.max_texture_size")));
    ASSERT_NE(integer, nullptr);
    EXPECT_EQ(integer->getValue(), maxSize);
    EXPECT_GT(conf->getMaxTextureUnits(), 0);

    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(extensions, nullptr);
    // What this machine's Mesa reports.
    EXPECT_TRUE(flag("gl.supports_vertex_array_object"));
    EXPECT_TRUE(conf->supportsShareableVAO());
    EXPECT_FALSE(flag("gl.supports_PVRTC"));
    EXPECT_FALSE(flag("gl.supports_BGRA8888"));  // the IMG name is what is asked for
    EXPECT_TRUE(flag("gl.supports_NPOT"));
    EXPECT_EQ(flag("gl.supports_discard_framebuffer"), std::strstr(extensions, "GL_EXT_discard_framebuffer") != nullptr);
    EXPECT_EQ(flag("gl.supports_ETC"), std::strstr(extensions, "GL_OES_compressed_ETC1_RGB8_texture") != nullptr);
    EXPECT_FALSE(conf->supportsETC());  // whatever the driver says
    // A second probe overwrites the same keys.
    unsigned count = values->count();
    conf->collectGLCapabilities();
    EXPECT_EQ(values->count(), count);
    Configuration::destroyInstance();
    pool.drain();
}

TEST(CameraTest, LocateAppliesTheLookAtOnlyWhenMovedAndRebuildsOnce) {
    tessera::Camera camera;
    float x, y, z;
    camera.getEyeXYZ(&x, &y, &z);
    EXPECT_FLOAT_EQ(z, FLT_EPSILON);
    EXPECT_FALSE(camera.isDirty());

    // locate() multiplies into the current matrix, so the modelview has to be selected and set to
    // identity for the results to be readable.
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    camera.locate();  // never moved: the identity, nothing changes
    kmMat4 top, identity;
    kmGLGetMatrix(KM_GL_MODELVIEW, &top);
    kmMat4Identity(&identity);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(top.mat[i], identity.mat[i]);

    camera.setEyeXYZ(0, 0, 1);
    EXPECT_TRUE(camera.isDirty());
    camera.locate();
    EXPECT_FALSE(camera.isDirty());
    kmGLGetMatrix(KM_GL_MODELVIEW, &top);
    // Matrices are column-major, so element 14 is the z translation. An eye at z = 1 looking at
    // the origin moves the world by -1 and leaves the rest as identity.
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(top.mat[i], i == 14 ? -1.0f : identity.mat[i]) << i;

    // The stored matrix is reused: a second locate multiplies by it again.
    camera.locate();
    kmGLGetMatrix(KM_GL_MODELVIEW, &top);
    // Nothing reset the stack between the two calls, so the translations add up: -1 + -1 = -2.
    EXPECT_FLOAT_EQ(top.mat[14], -2.0f);
    camera.restore();
    EXPECT_FLOAT_EQ(camera.getLookupMatrix().mat[14], 0.0f);
    // The matrix stack outlives the camera, so the translation is cleared for whatever runs next.
    kmGLLoadIdentity();
}

}  // namespace

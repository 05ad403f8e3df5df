#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "os/gfx/PngCodec.h"
#include "os/gl/Context.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TestSupport.h"

namespace {

using vorta::test::HeadlessGL;
using vorta::test::HeadlessGLTest;

TEST_F(HeadlessGLTest, ClearsLaunchSurfaceAndReadsTheColourBack) {
  EXPECT_EQ(gl().width(), 640);
  EXPECT_EQ(gl().height(), 960);
  glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  EXPECT_TRUE(pixelNear(gl(), 0, 0, {51, 102, 153, 255}, 1));
  EXPECT_TRUE(pixelNear(gl(), 639, 959, {51, 102, 153, 255}, 1));
  auto frame = gl().read();
  ASSERT_EQ(frame.size(), size_t(640 * 960 * 4));
}

TEST(HeadlessGLFormats, LaunchHasNoStencilAndTheVariantHasEight) {
  GLint stencil = -1, depth = -1;
  {
    HeadlessGL launch(64, 64, HeadlessGL::Format::Launch);
    ASSERT_TRUE(launch.ok());
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    EXPECT_EQ(stencil, 0);
    EXPECT_EQ(depth, 16);
  }
  {
    HeadlessGL variant(64, 64, HeadlessGL::Format::Stencil);
    ASSERT_TRUE(variant.ok());
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    EXPECT_EQ(stencil, 8);
    EXPECT_EQ(depth, 24);
  }
}

TEST(HeadlessGLFormats, ScissorClearShowsWhereItWasDrawnTopDown) {
  HeadlessGL gl(100, 100);
  ASSERT_TRUE(gl.ok());
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 10, 10);  // GL's origin is the bottom-left corner
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  EXPECT_TRUE(pixelNear(gl, 5, 95, {255, 0, 0, 255}));
  EXPECT_TRUE(pixelNear(gl, 5, 5, {0, 0, 0, 255}));
}

TEST(GLExtensions, OesEntryPointsResolve) {
  ASSERT_NE(HeadlessGL::context(), nullptr);
  const auto& ext = os::gl::extensions();
  EXPECT_NE(ext.genVertexArrays, nullptr);
  EXPECT_NE(ext.bindVertexArray, nullptr);
  EXPECT_NE(ext.deleteVertexArrays, nullptr);
  EXPECT_NE(ext.mapBuffer, nullptr);
  EXPECT_NE(ext.unmapBuffer, nullptr);
  const char* exts = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  ASSERT_NE(exts, nullptr);
  EXPECT_NE(std::strstr(exts, "GL_OES_vertex_array_object"), nullptr);
}

TEST(PixelCheck, AFailedCheckOnAReadBackFrameWritesItAsPng) {
  std::vector<std::uint8_t> frame(4 * 3 * 4, 0);
  frame[(2 * 4 + 1) * 4 + 0] = 200;  // (1, 2) red, the rest transparent black
  frame[(2 * 4 + 1) * 4 + 3] = 255;
  std::string path = vorta::test::outputDir() + "/PixelCheck.AFailedCheckOnAReadBackFrameWritesItAsPng.png";
  std::remove(path.c_str());
  EXPECT_TRUE(vorta::test::pixelNear(frame, 4, 3, 1, 2, {198, 0, 0, 255}));
  EXPECT_FALSE(vorta::test::pixelNear(frame, 4, 3, 3, 3, {0, 0, 0, 0}));  // outside the frame
  ::testing::AssertionResult miss = vorta::test::pixelNear(frame, 4, 3, 1, 2, {0, 0, 0, 255});
  EXPECT_FALSE(miss);
  EXPECT_NE(std::string(miss.message()).find(path), std::string::npos) << miss.message();
  int w = 0, h = 0;
  std::vector<std::uint8_t> written;
  ASSERT_TRUE(os::gfx::readPng(path, w, h, written));
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(written, frame);
  std::remove(path.c_str());
}

}  // namespace

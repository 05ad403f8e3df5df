/*
 * Checks the headless GL surface: colours cleared and read back, the depth and stencil bits of two
 * formats, the order of rows, the extension entry points, memory over many presents, and the
 * picture a failed pixel check leaves. The first test takes its surface from the fixture through
 * gl(), others build a HeadlessGL of their own, and the last one makes its frame by hand as plain
 * bytes. GL calls act on the current context, so a surface is made and found ok() before anything
 * is drawn or queried.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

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
  // The clear colour times 255 gives the expected bytes: 0.2 is 51, 0.4 is 102 and 0.6 is 153.
  // Opposite corners show that the clear reached across the whole surface.
  EXPECT_TRUE(pixelNear(gl(), 0, 0, {51, 102, 153, 255}, 1));
  EXPECT_TRUE(pixelNear(gl(), 639, 959, {51, 102, 153, 255}, 1));
  auto frame = gl().read();
  ASSERT_EQ(frame.size(), size_t(640 * 960 * 4));
}

TEST(HeadlessGLFormats, LaunchHasNoStencilAndTheVariantHasEight) {
  // Starting at -1 keeps a query that wrote nothing from passing for a real 0 bits of stencil.
  // Each query runs inside its surface's scope, because the answer describes the framebuffer bound
  // at that moment.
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
  // The red square fills GL rows 0 to 9, which are rows 90 to 99 counted from the top, so (5, 95)
  // is red. Were the rows not turned over on reading, (5, 5) would be the red one.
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

// Resident bytes of this process.
long residentBytes() {
  // The file counts in pages: first the whole address space, then the resident part, so the first
  // number is read only to reach the second.
  long pages = 0, resident = 0;
  std::ifstream statm("/proc/self/statm");
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// The compile status is not read here; a shader that did not compile makes the link fail, which
// the caller asserts on.
GLuint compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// A frame of 10,000 moving 8 x 8 quads, drawn as the sprite batch does it: the vertex buffer given new
// storage and refilled every frame, then presented. The driver may keep a frame's storage only
// until that frame is drawn; a present that does not wait for its frame lets them pile up.
TEST(HeadlessPresent, ResidentMemoryStaysFlatOverSixHundredFramesOfTenThousandQuads) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer keeps freed memory resident in its quarantine";
#endif
  HeadlessGL gl(640, 960);
  ASSERT_TRUE(gl.ok());
  GLuint program = glCreateProgram();
  glAttachShader(program, compile(GL_VERTEX_SHADER,
                                  "attribute vec2 p; void main() { gl_Position = vec4(p / vec2(320.0, 480.0) - 1.0, 0.0, 1.0); }"));
  glAttachShader(program, compile(GL_FRAGMENT_SHADER,
                                  "precision mediump float; void main() { gl_FragColor = vec4(1.0, 0.5, 0.0, 1.0); }"));
  // A bound location takes effect only at the next link, so this must come before glLinkProgram
  // for "p" to be attribute 0, the one enabled below.
  glBindAttribLocation(program, 0, "p");
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  ASSERT_TRUE(linked);
  glUseProgram(program);

  constexpr int kQuads = 10000;
  // Two triangles of three corners, two floats each: 12 floats a quad, 480,000 bytes a frame.
  std::vector<float> vertices(static_cast<size_t>(kQuads) * 6 * 2);
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glEnableVertexAttribArray(0);
  // The null pointer means offset 0 in the bound buffer. The attribute keeps the buffer's name, so
  // it stays valid when a frame gives that buffer new storage.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  auto frame = [&](int f) {
    for (int q = 0; q < kQuads; ++q) {
      // The remainders keep every quad inside the surface: x is at most 607 and ends at 615 of
      // 640, y is at most 927 and ends at 935 of 960.
      const float x = static_cast<float>((q * 7 + f) % 608), y = static_cast<float>((q * 13 + f) % 928);
      const float corners[12] = {x, y, x + 8, y, x, y + 8, x + 8, y, x + 8, y + 8, x, y + 8};
      std::memcpy(&vertices[static_cast<size_t>(q) * 12], corners, sizeof corners);
    }
    glClear(GL_COLOR_BUFFER_BIT);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), nullptr, GL_STREAM_DRAW);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, kQuads * 6);
    HeadlessGL::context()->present(gl.framebuffer().name());
  };
  // The first 20 frames let one-time allocations happen before the baseline is taken, so that only
  // growth from frame to frame counts against the limit.
  for (int f = 0; f < 20; ++f) frame(f);
  const long settled = residentBytes();
  for (int f = 20; f < 600; ++f) frame(f);
  const long grown = residentBytes() - settled;
  // Unwaited, this grows by 40 MB and more.
  EXPECT_LT(grown, 16L << 20) << "resident memory grew by " << (grown >> 20) << " MB over 580 frames";
  EXPECT_EQ(gl.pixel(600, 959 - 600)[0], 255);  // the first quad, drawn last at (599, 599)

  glDisableVertexAttribArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDeleteBuffers(1, &buffer);
  // A program still in use is only marked for deletion, so it is released first.
  glUseProgram(0);
  glDeleteProgram(program);
}

TEST(PixelCheck, AFailedCheckOnAReadBackFrameWritesItAsPng) {
  std::vector<std::uint8_t> frame(4 * 3 * 4, 0);
  // Pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36, so red is byte 36 and alpha is byte 39.
  frame[(2 * 4 + 1) * 4 + 0] = 200;  // (1, 2) red, the rest transparent black
  frame[(2 * 4 + 1) * 4 + 3] = 255;
  std::string path = vorta::test::outputDir() + "/PixelCheck.AFailedCheckOnAReadBackFrameWritesItAsPng.png";
  // A picture left by an earlier run would let the read below succeed without anything having been
  // written.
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

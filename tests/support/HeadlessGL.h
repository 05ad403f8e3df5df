#pragma once
// The headless GL fixture: one EGL context per test executable, and per test an offscreen frame
// buffer of a given size (RGBA8 + depth 16, or depth 24 + stencil 8). Pixels are read back; a
// failed pixel assertion writes the frame as a PNG into the test output folder.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "os/gl/Context.h"

namespace vorta::test {

using Rgba = std::array<std::uint8_t, 4>;

class HeadlessGL {
 public:
  enum class Format { Launch /* RGBA8 + depth 16 */, Stencil /* RGBA8 + depth 24 + stencil 8 */ };

  // The process-wide headless context (made current); null when none can be made.
  static os::gl::Context* context();

  HeadlessGL(int width, int height, Format format = Format::Launch);
  ~HeadlessGL();

  bool ok() const { return fb_ && fb_->complete(); }
  os::gl::Framebuffer& framebuffer() { return *fb_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void bind();

  // Reads the whole frame (top row first); pixel(x, y) uses top-left origin.
  std::vector<std::uint8_t> read();
  Rgba pixel(int x, int y);

  // Writes the current frame as PNG into the test output folder; returns the path.
  std::string dump(const std::string& name);

 private:
  int width_, height_;
  std::unique_ptr<os::gl::Framebuffer> fb_;
};

// Pixel check with a per-channel tolerance; on failure the frame goes to "<test name>.png".
::testing::AssertionResult pixelNear(HeadlessGL& gl, int x, int y, Rgba expected, int tolerance = 2);
// The same on a frame read back elsewhere (RGBA, top row first, top-left origin).
::testing::AssertionResult pixelNear(const std::vector<std::uint8_t>& rgba, int width, int height, int x, int y,
                                     Rgba expected, int tolerance = 2);

// How many pixels of the box [x0, x1) x [y0, y1) (top-left origin) of an RGBA frame of `width`
// (top row first) are within `tolerance` of `expected` on every channel.
int countPixelsNear(const std::vector<std::uint8_t>& rgba, int width, int x0, int y0, int x1, int y1, Rgba expected,
                    int tolerance = 2);

// A fixture with a 640x960 launch-format frame buffer bound.
class HeadlessGLTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { gl_.reset(); }
  virtual int frameWidth() const { return 640; }
  virtual int frameHeight() const { return 960; }
  virtual HeadlessGL::Format frameFormat() const { return HeadlessGL::Format::Launch; }
  HeadlessGL& gl() { return *gl_; }

 private:
  std::unique_ptr<HeadlessGL> gl_;
};

}  // namespace vorta::test

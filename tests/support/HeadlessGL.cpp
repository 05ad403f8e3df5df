/*
 * Renders tests into an offscreen frame buffer and checks the pixels read back. One context serves
 * the whole process, while each HeadlessGL owns its own frame buffer; when no context can be made,
 * the buffer stays null and ok() reports false. Both pixelNear() forms fetch a pixel their own way
 * and share comparePixel(), which writes the frame out only on a mismatch.
 */
#include "tests/support/HeadlessGL.h"

#include <cstdlib>
#include <functional>

#include "os/gfx/PngCodec.h"
#include "tests/support/TestSupport.h"

namespace vorta::test {

os::gl::Context* HeadlessGL::context() {
  // Created on the first call only; a failed attempt is remembered as null and not retried.
  static std::unique_ptr<os::gl::Context> ctx = [] {
    os::gl::SurfaceConfig config;
    return os::gl::Context::createHeadless(config);
  }();
  if (ctx) ctx->makeCurrent();
  return ctx.get();
}

HeadlessGL::HeadlessGL(int width, int height, Format format) : width_(width), height_(height) {
  // Leaves fb_ null, which ok(), bind() and read() each test for.
  if (!context()) return;
  if (format == Format::Stencil)
    fb_ = std::make_unique<os::gl::Framebuffer>(width, height, 24, 8);
  else
    fb_ = std::make_unique<os::gl::Framebuffer>(width, height, 16, 0);
  bind();
}

HeadlessGL::~HeadlessGL() = default;

void HeadlessGL::bind() {
  if (fb_) fb_->bind();
}

std::vector<std::uint8_t> HeadlessGL::read() {
  if (!fb_) return {};
  return context()->readPixels(fb_->name(), 0, 0, width_, height_);
}

Rgba HeadlessGL::pixel(int x, int y) {
  // readPixels() counts this row from the bottom, so y is mirrored: in a frame 960 high, y = 0
  // reads row 959.
  auto px = context()->readPixels(fb_->name(), x, height_ - 1 - y, 1, 1);
  return {px[0], px[1], px[2], px[3]};
}

std::string HeadlessGL::dump(const std::string& name) {
  auto pixels = read();
  std::string path = outputDir() + "/" + name + ".png";
  os::gfx::writePng(path, width_, height_, pixels.data());
  return path;
}

namespace {

// "<suite>.<test>" of the running test, fit for a file name.
std::string currentTestName() {
  // Null when no test is running; the file is then called "frame".
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "frame";
  // Parameterized test names contain '/', which would otherwise act as a folder separator in the
  // path.
  for (auto& c : name)
    if (c == '/') c = '_';
  return name;
}

// Compares one pixel; on a mismatch `dump` writes the frame and names its file.
::testing::AssertionResult comparePixel(Rgba got, int x, int y, Rgba expected, int tolerance,
                                        const std::function<std::string(const std::string&)>& dump) {
  for (int i = 0; i < 4; ++i) {
    // The tolerance is inclusive and applies per channel: with 2, an expected 100 accepts 98 to
    // 102. The first channel out of range ends the comparison, so the frame is written once.
    if (std::abs(int(got[i]) - int(expected[i])) > tolerance) {
      std::string path = dump(currentTestName());
      return ::testing::AssertionFailure()
             << "pixel (" << x << "," << y << ") is (" << int(got[0]) << "," << int(got[1]) << "," << int(got[2])
             << "," << int(got[3]) << "), expected (" << int(expected[0]) << "," << int(expected[1]) << ","
             << int(expected[2]) << "," << int(expected[3]) << "); frame written to " << path;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult pixelNear(HeadlessGL& gl, int x, int y, Rgba expected, int tolerance) {
  return comparePixel(gl.pixel(x, y), x, y, expected, tolerance, [&](const std::string& name) { return gl.dump(name); });
}

::testing::AssertionResult pixelNear(const std::vector<std::uint8_t>& rgba, int width, int height, int x, int y,
                                     Rgba expected, int tolerance) {
  // Also rejects a buffer too short for the stated size, before any index is computed. The size_t
  // cast keeps the product out of int arithmetic.
  if (x < 0 || y < 0 || x >= width || y >= height || rgba.size() < size_t(width) * height * 4)
    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is outside the " << width << "x"
                                         << height << " frame";
  // Four bytes per pixel, row by row: at width 640, pixel (3, 2) starts at (2 * 640 + 3) * 4 =
  // 5132.
  size_t i = (size_t(y) * width + x) * 4;
  Rgba got{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  return comparePixel(got, x, y, expected, tolerance, [&](const std::string& name) {
    std::string path = outputDir() + "/" + name + ".png";
    os::gfx::writePng(path, width, height, rgba.data());
    return path;
  });
}

int countPixelsNear(const std::vector<std::uint8_t>& rgba, int width, int x0, int y0, int x1, int y1, Rgba expected,
                    int tolerance) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      size_t at = (static_cast<size_t>(y) * width + x) * 4;
      // Pixels past the end of the buffer are not counted. Only the buffer's end is checked, so x1
      // must stay within `width`, or the index runs on into the next row.
      if (at + 4 > rgba.size()) continue;
      bool near = true;
      for (int i = 0; i < 4; ++i) near = near && std::abs(int(rgba[at + i]) - int(expected[i])) <= tolerance;
      count += near;
    }
  }
  return count;
}

void HeadlessGLTest::SetUp() {
  // The size and format come from virtual methods, so they are read here and not in a constructor,
  // where a derived fixture's overrides would not yet apply.
  gl_ = std::make_unique<HeadlessGL>(frameWidth(), frameHeight(), frameFormat());
  // A fatal failure in SetUp makes GoogleTest skip the test body, so tests may use gl() without
  // checking it.
  ASSERT_TRUE(gl_->ok()) << "no headless GL frame buffer";
}

}  // namespace vorta::test

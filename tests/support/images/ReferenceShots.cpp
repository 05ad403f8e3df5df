/*
 * Turns a captured frame into a pass or a failure against a PNG kept with the fixtures.
 * matchesReferenceShot checks and crops the frame, then either stores it as the new reference or
 * loads the old one and hands both to compareShots. On a mismatch the differing blocks are worked
 * out once more to paint the diff picture. The steps share one block grid, numbered row by row, so
 * a block's index divided by the blocks per row gives its row and the remainder its column.
 */
#include "tests/support/images/ReferenceShots.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "os/gfx/PngCodec.h"
#include "os/ui/View.h"
#include "tests/support/TestSupport.h"

namespace vorta::test {

namespace {

constexpr int kBlock = 8;
// The comparison is strict: a mean that moves by 24 still passes, one that moves by 25 makes the
// block differ.
constexpr int kMeanTolerance = 24;

// Unset, empty and "0" mean no; any other value, even "no", turns retaking on.
bool retaking() {
  const char* v = std::getenv("VORTA_RETAKE_SCREENSHOTS");
  return v && *v && std::string(v) != "0";
}

// The mean colour of each block, three channels a block, blocks row by row.
std::vector<int> blockMeans(const std::vector<std::uint8_t>& rgba, int width, int height) {
  // Rounded up so that pixels past the last full block get a block too: a width of 20 gives (20 +
  // 7) / 8 = 3 columns, the last only 4 pixels wide.
  const int bw = (width + kBlock - 1) / kBlock, bh = (height + kBlock - 1) / kBlock;
  // Pixels are counted per block because those on the right and bottom edges may hold fewer than
  // 64.
  std::vector<int> sums(std::size_t(bw) * bh * 3, 0), counts(std::size_t(bw) * bh, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // With a width of 20 (3 blocks a row), pixel (17, 9) falls in block 1 * 3 + 2 = 5.
      const std::size_t b = std::size_t(y / kBlock) * bw + x / kBlock;
      const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
      // Alpha is left out, so two frames that differ only there compare equal.
      for (int c = 0; c < 3; ++c) sums[b * 3 + c] += p[c];
      ++counts[b];
    }
  for (std::size_t b = 0; b < counts.size(); ++b)
    for (int c = 0; c < 3; ++c) sums[b * 3 + c] /= std::max(1, counts[b]);
  return sums;
}

// Both buffers must hold width * height * 4 bytes; callers check the sizes first, as nothing here
// does.
std::vector<bool> differingBlocks(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width,
                                  int height) {
  const std::vector<int> ma = blockMeans(a, width, height), mb = blockMeans(b, width, height);
  std::vector<bool> out(ma.size() / 3, false);
  // One channel is enough: a block that only turns redder counts as differing.
  for (std::size_t i = 0; i < out.size(); ++i)
    for (int c = 0; c < 3; ++c) out[i] = out[i] || std::abs(ma[i * 3 + c] - mb[i * 3 + c]) > kMeanTolerance;
  return out;
}

// The pixels of `crop` (clamped to the frame).
ShownFrame cropped(const ShownFrame& frame, const os::ui::Rect& crop) {
  // The far edge is clamped from the near one upwards, so a crop outside the frame gives a size of
  // zero, never a negative one. Fractions are cut off: 10.6 to 20.9 takes columns 10 to 19.
  const int x0 = std::clamp(int(crop.minX()), 0, frame.width), x1 = std::clamp(int(crop.maxX()), x0, frame.width);
  const int y0 = std::clamp(int(crop.minY()), 0, frame.height), y1 = std::clamp(int(crop.maxY()), y0, frame.height);
  ShownFrame out;
  out.width = x1 - x0, out.height = y1 - y0, out.scale = frame.scale;
  for (int y = y0; y < y1; ++y)
    out.rgba.insert(out.rgba.end(), frame.rgba.begin() + (std::size_t(y) * frame.width + x0) * 4,
                    frame.rgba.begin() + (std::size_t(y) * frame.width + x1) * 4);
  return out;
}

}  // namespace

ShotDifference compareShots(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width,
                            int height) {
  ShotDifference d;
  const std::vector<bool> differ = differingBlocks(a, b, width, height);
  const int bw = (width + kBlock - 1) / kBlock;
  d.blocks = int(differ.size());
  // The bounds start inside out, so the first differing block sets all four sides.
  double x0 = width, y0 = height, x1 = 0, y1 = 0;
  for (std::size_t i = 0; i < differ.size(); ++i) {
    if (!differ[i]) continue;
    ++d.differing;
    const double bx = double(int(i) % bw) * kBlock, by = double(int(i) / bw) * kBlock;
    // A partial edge block counts at its full size, so the bounds can pass the frame: at a width
    // of 20 the last column reaches to 24.
    x0 = std::min(x0, bx), y0 = std::min(y0, by), x1 = std::max(x1, bx + kBlock), y1 = std::max(y1, by + kBlock);
  }
  if (d.differing) d.where = os::ui::Rect(x0, y0, x1 - x0, y1 - y0);
  return d;
}

os::ui::Rect screenPixelsOf(const os::ui::View* view, double scale) {
  const os::ui::Rect r = view->convertRectTo(view->bounds(), nullptr);
  return os::ui::Rect(r.minX() * scale, r.minY() * scale, r.size.width * scale, r.size.height * scale);
}

::testing::AssertionResult matchesReferenceShot(const ShownFrame& whole, const std::string& name,
                                                std::optional<os::ui::Rect> crop) {
  // The pixel loops index by width and height alone, so the buffer has to match them before
  // anything else runs.
  if (whole.width <= 0 || whole.rgba.size() != std::size_t(whole.width) * whole.height * 4)
    return ::testing::AssertionFailure() << "no frame to compare for " << name;
  const ShownFrame frame = crop ? cropped(whole, *crop) : whole;
  if (frame.width <= 0 || frame.height <= 0) return ::testing::AssertionFailure() << "nothing of the frame in the crop";
  const std::string reference = fixturePath("screenshots/" + name + ".png");
  // Retaking comes before the reference is read, so it also works for a shot that has none yet,
  // and it compares nothing.
  if (retaking()) {
    std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
    if (!os::gfx::writePng(reference, frame.width, frame.height, frame.rgba.data()))
      return ::testing::AssertionFailure() << "could not write " << reference;
    std::printf("retook %s\n", reference.c_str());
    return ::testing::AssertionSuccess() << "retook " << reference;
  }
  const std::string actual = outputDir() + "/" + name + ".actual.png";
  int w = 0, h = 0;
  std::vector<std::uint8_t> want;
  if (!os::gfx::readPng(reference, w, h, want)) {
    os::gfx::writePng(actual, frame.width, frame.height, frame.rgba.data());
    return ::testing::AssertionFailure() << "no reference " << reference << " (the frame is in " << actual
                                         << "; VORTA_RETAKE_SCREENSHOTS=1 takes it)";
  }
  // Must come before compareShots, which walks both buffers with a single width and height.
  if (w != frame.width || h != frame.height) {
    os::gfx::writePng(actual, frame.width, frame.height, frame.rgba.data());
    return ::testing::AssertionFailure() << name << ": the reference is " << w << " x " << h << ", the frame "
                                         << frame.width << " x " << frame.height << " (in " << actual << ")";
  }
  const ShotDifference d = compareShots(frame.rgba, want, w, h);
  if (d.same()) return ::testing::AssertionSuccess();
  // The diff: the reference faded, the differing blocks in red over it.
  const std::vector<bool> differ = differingBlocks(frame.rgba, want, w, h);
  const int bw = (w + kBlock - 1) / kBlock;
  std::vector<std::uint8_t> diff(want.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t i = (std::size_t(y) * w + x) * 4;
      // Unchanged areas are squeezed into the light half of the range (black becomes 128, white
      // 255), while a red block keeps a trace of the picture in green and blue, from 0 to 85.
      const int grey = (want[i] + want[i + 1] + want[i + 2]) / 3;
      const bool red = differ[std::size_t(y / kBlock) * bw + x / kBlock];
      diff[i] = std::uint8_t(red ? 255 : 128 + grey / 2);
      diff[i + 1] = diff[i + 2] = std::uint8_t(red ? grey / 3 : 128 + grey / 2);
      diff[i + 3] = 255;
    }
  const std::string diffPath = outputDir() + "/" + name + ".diff.png";
  os::gfx::writePng(actual, w, h, frame.rgba.data());
  os::gfx::writePng(diffPath, w, h, diff.data());
  return ::testing::AssertionFailure() << name << ": " << d.differing << " of " << d.blocks
                                       << " blocks differ from the reference, within pixels (" << d.where.minX() << ", "
                                       << d.where.minY() << ") to (" << d.where.maxX() << ", " << d.where.maxY()
                                       << "); the frame is " << actual << ", the differences " << diffPath;
}

}  // namespace vorta::test

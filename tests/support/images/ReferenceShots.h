#pragma once
// Screenshots against committed references (tests/fixtures/screenshots/<name>.png).
//
// Both frames are cut into blocks of 8 x 8 pixels and compared by each block's mean colour: a
// block differs when a channel's mean moves by more than 24. That is blind to what font hinting
// and the GL driver's rounding change (a glyph's edge, a pixel of a gradient), and sees a control
// moved by a few points or missing (every block of its outline changes). A few differing blocks
// are let through. On a mismatch the frame is written as <name>.actual.png and the blocks that
// differ as <name>.diff.png into the test output folder, and the failure says where. With
// VORTA_RETAKE_SCREENSHOTS=1 in the environment the frame becomes the reference instead.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/images/ShownImages.h"

namespace vorta::test {

struct ShotDifference {
  static constexpr int kDifferingAllowed = 6;
  int blocks = 0;        // blocks compared
  int differing = 0;     // of those, differing
  os::ui::Rect where;    // the differing blocks' bounds, in pixels
  bool same() const { return differing <= kDifferingAllowed; }
};

// The block comparison of two RGBA frames of one size (top row first).
ShotDifference compareShots(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width,
                            int height);

// The screen pixels `view`'s bounds cover in a frame at `scale` pixels a point (a crop).
os::ui::Rect screenPixelsOf(const os::ui::View* view, double scale);

// `frame` (only the pixels of `crop` when given, a rectangle of the frame's pixels) against the
// reference `name`.
::testing::AssertionResult matchesReferenceShot(const ShownFrame& frame, const std::string& name,
                                                std::optional<os::ui::Rect> crop = std::nullopt);

}  // namespace vorta::test

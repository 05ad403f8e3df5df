#pragma once
// Finding a bundle image on the screen through the view tree, and checking what the frame shows
// there against the image file itself.
//
// An image view draws its image where its content mode puts it, a button its state's background
// over its background rectangle (its foreground image is an image view of its own), a text field
// its background over its bounds. The check maps
// every screen pixel inside that rectangle back into the file's pixels through the image's cap
// insets (the corners at their size, the rest stretched) and asks that the frame's colour lies
// within the colours of the file's pixels around that spot (filtering blends neighbours, so the
// result lies between them), give or take a small tolerance. Translucent pixels of the file depend
// on what lies behind: where the file is clear, and just round the drawn rectangle, the frame
// shows that, and when it is one colour there (a plain bar or page) the file's pixels are compared
// as drawn over it; otherwise only the opaque ones are. Pixels off the screen or on the rectangle's rim are not compared. Views drawn dimmed (a lowered alpha, a disabled or pressed
// button's shade) are not what this checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/ui/Geometry.h"
#include "os/ui/Image.h"

namespace os::ui {
class View;
}

namespace vorta::test {

// A frame read back: RGBA, top row first, in screen pixels at `scale` pixels a point.
struct ShownFrame {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  double scale = 1;
  // The last frame the screen showed (the GL frame with the view tree over it).
  static ShownFrame last();
};

// Where a view draws an image: the view, the rectangle in its own points, and the image it holds
// (with its cap insets).
struct ShownImage {
  const os::ui::View* view = nullptr;
  os::ui::Rect rect;
  os::Ref<os::ui::Image> image;
};

// The image `view` itself draws, if any.
std::optional<ShownImage> shownImageOf(const os::ui::View* view);
// Whether an image was loaded from the bundle file `file` ("common_back.png", or a path ending so).
bool isBundleFile(const os::ui::Image& image, const std::string& file);
// `view` and the views under it that draw the bundle file `file`, depth first; hidden views and
// their subviews are left out.
std::vector<ShownImage> findShownImages(const os::ui::View* view, const std::string& file);
// The same over every shown view of the screen.
std::vector<ShownImage> findShownImages(const std::string& file);

struct ImageComparison {
  int compared = 0;     // pixels checked
  int off = 0;          // of those, outside the file's colours there
  int notOpaque = 0;    // left out: the file is translucent there over what cannot be told
  std::string problem;  // why nothing could be compared, or the first pixels that were off
};

// Compares what `frame` shows where `shown` draws (only inside `part`, in the view's points, when
// given) against the image file the view's image was loaded from.
ImageComparison compareWithFile(const ShownFrame& frame, const ShownImage& shown,
                                std::optional<os::ui::Rect> part = std::nullopt, int tolerance = 12);

// Success when `view` (or a view under it) draws the bundle file `file` and the frame shows it
// there (inside `part`, in `view`'s points, when given): at least a few pixels compared and no more
// than `offShare` of them off.
::testing::AssertionResult showsBundleImage(const ShownFrame& frame, const os::ui::View* view, const std::string& file,
                                            std::optional<os::ui::Rect> part = std::nullopt, double offShare = 0.02);

}  // namespace vorta::test

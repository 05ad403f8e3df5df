/*
 * Finds the views that draw a bundle image and checks the frame's pixels against the image file.
 * The find functions ask each view through shownImageOf for its image and rectangle, and
 * compareWithFile takes that result. It maps the centre of each screen pixel back into the file,
 * collects the file pixels that may blend there, estimates the colour behind the image from the
 * frame, and only then judges the pixels, since translucent ones need that colour.
 * showsBundleImage joins both halves and passes as soon as one of the views found matches.
 */
#include "tests/support/images/ShownImages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include "os/foundation/Paths.h"
#include "os/ui/Button.h"
#include "os/ui/Driver.h"
#include "os/ui/ImageView.h"
#include "os/ui/Screen.h"
#include "os/ui/TextField.h"
#include "os/ui/View.h"

namespace vorta::test {

namespace {

using os::ui::Point;
using os::ui::Rect;

// One axis of the drawing: where a destination coordinate (points) falls in the file (pixels),
// and how many file pixels one screen pixel spans there.
struct AxisSpot {
  // Counted from the file's edge, so the centre of file pixel 3 lies at 3.5.
  double at;
  // Above 1 the image is drawn smaller than its pixels, below 1 it is enlarged.
  double span;
};

// The cap insets' rule along one axis: the caps keep their size at the image's scale, the middle
// stretches over what is left (no caps on either side: the whole image stretches).
AxisSpot mapAxis(double d, double d0, double d1, double capA, double capB, int pixels, double imageScale,
                 double screenScale) {
  const double n = pixels;
  // A 20 pixel image over 40 points has k = 0.5 file pixels a point; at 2 screen pixels a point
  // the span is 0.25.
  if (capA <= 0 && capB <= 0) {
    const double k = n / (d1 - d0);
    return {(d - d0) * k, k / screenScale};
  }
  if (d < d0 + capA) return {(d - d0) * imageScale, imageScale / screenScale};
  // The far cap is measured back from the file's end, so it stays whole however long the middle
  // gets: with 60 pixels at image scale 2, a point 5 short of d1 lands at 60 - 10 = 50.
  if (d >= d1 - capB) return {n - (d1 - d) * imageScale, imageScale / screenScale};
  // Caps are in points, hence the scaling to file pixels. For 60 pixels at scale 2 over 100 points
  // with caps of 10, the middle is 80 points and the source 20 pixels, so k = 0.25 and point 50
  // lands at 20 + 40 * 0.25 = 30, the image's centre.
  const double middle = (d1 - capB) - (d0 + capA), source = n - (capA + capB) * imageScale;
  const double k = middle > 0 ? source / middle : 0;
  return {capA * imageScale + (d - (d0 + capA)) * k, k / screenScale};
}

// The file pixels whose colours filtering may blend at that spot: the two whose centres lie either
// side of it, and as many more as a screen pixel spans where the image is drawn smaller.
std::pair<int, int> neighbours(const AxisSpot& s, int pixels) {
  // A span of 1 or less adds nothing: a spot at 3.2 takes pixels 2 and 3. With a span of 3 the
  // reach grows by 1 on each side, and a spot at 6.2 takes 4 to 7.
  const double wider = 0.5 * std::max(0.0, s.span - 1);
  const int lo = static_cast<int>(std::floor(s.at - 0.5 - wider));
  const int hi = static_cast<int>(std::floor(s.at - 0.5 + wider)) + 1;
  // At the image's edge the outer neighbour does not exist, so the edge pixel stands in: a spot at
  // 0.2 gives 0 and 0.
  return {std::clamp(lo, 0, pixels - 1), std::clamp(hi, 0, pixels - 1)};
}

// Looks upwards from the view itself. collect only tests the views it walks down through, so a
// hidden parent above the starting view would go unnoticed without this.
bool hiddenOnTheWay(const os::ui::View* view) {
  for (const os::ui::View* v = view; v; v = v->superview())
    if (v->isHidden()) return true;
  return false;
}

void collect(const os::ui::View* view, const std::string& file, std::vector<ShownImage>& out) {
  if (view->isHidden()) return;
  // The optional is tested before it is dereferenced, as most kinds of view yield none.
  if (std::optional<ShownImage> shown = shownImageOf(view); shown && isBundleFile(*shown->image, file))
    out.push_back(*shown);
  for (const os::Ref<os::ui::View>& sub : view->subviews()) collect(sub.get(), file, out);
}

}  // namespace

ShownFrame ShownFrame::last() {
  ShownFrame frame;
  frame.rgba = os::ui::Driver::screenshot(&frame.width, &frame.height);
  frame.scale = os::ui::Screen::main().scale;
  return frame;
}

// A null view fails every cast and gives nullopt, as does a view of another kind or one without an
// image.
std::optional<ShownImage> shownImageOf(const os::ui::View* view) {
  if (const auto* imageView = dynamic_cast<const os::ui::ImageView*>(view)) {
    if (!imageView->image()) return std::nullopt;
    return ShownImage{view, imageView->imageRect(view->bounds()), imageView->image()};
  }
  if (const auto* button = dynamic_cast<const os::ui::Button*>(view)) {
    os::Ref<os::ui::Image> background = button->backgroundImageForState(button->state());
    if (!background) return std::nullopt;
    return ShownImage{view, button->backgroundRectForBounds(view->bounds()), background};
  }
  if (const auto* field = dynamic_cast<const os::ui::TextField*>(view)) {
    if (!field->background()) return std::nullopt;
    return ShownImage{view, view->bounds(), field->background()};
  }
  return std::nullopt;
}

// The character before the ending must be a slash, so "ui/common_back.png" matches
// "common_back.png" but "my_common_back.png" does not.
bool isBundleFile(const os::ui::Image& image, const std::string& file) {
  const std::string& name = image.name();
  return name == file || (name.size() > file.size() && name.compare(name.size() - file.size(), file.size(), file) == 0 &&
                          name[name.size() - file.size() - 1] == '/');
}

std::vector<ShownImage> findShownImages(const os::ui::View* view, const std::string& file) {
  std::vector<ShownImage> out;
  if (view && !hiddenOnTheWay(view)) collect(view, file, out);
  return out;
}

std::vector<ShownImage> findShownImages(const std::string& file) {
  std::vector<ShownImage> out;
  // Each listed view is asked for its own image only; there is no descent into subviews here.
  for (os::ui::View* view : os::ui::Driver::shownViews())
    if (std::optional<ShownImage> shown = shownImageOf(view); shown && isBundleFile(*shown->image, file))
      out.push_back(*shown);
  return out;
}

// Every early return leaves compared at 0 with the reason in problem, which showsBundleImage takes
// as a failed match.
ImageComparison compareWithFile(const ShownFrame& frame, const ShownImage& shown, std::optional<Rect> part,
                                int tolerance) {
  ImageComparison result;
  if (!shown.view || !shown.image || shown.image->name().empty()) {
    result.problem = "no bundle image to compare";
    return result;
  }
  const std::string path = os::Paths::instance().bundleRoot() + "/" + shown.image->name();
  // Read again from the bundle, so the frame is held against the file and not against the pixels
  // the view holds.
  os::Ref<os::ui::Image> file = os::ui::Image::fromFile(path);
  if (!file) {
    result.problem = path + " does not decode";
    return result;
  }
  if (file->pixelWidth() != shown.image->pixelWidth() || file->pixelHeight() != shown.image->pixelHeight()) {
    result.problem = path + " is not the image the view holds (its size differs)";
    return result;
  }
  if (frame.rgba.size() != std::size_t(frame.width) * frame.height * 4 || frame.width <= 0) {
    result.problem = "no frame";
    return result;
  }
  const Rect drawn = shown.rect;
  // The part only limits which pixels are tested. The mapping below keeps using the whole drawn
  // rectangle, or a part would be matched against the wrong area of the file.
  const Rect area = part ? part->intersection(drawn) : drawn;
  if (area.isEmpty()) {
    result.problem = "the part lies outside the drawn rectangle";
    return result;
  }
  const os::ui::EdgeInsets caps = shown.image->capInsets();
  const int w = file->pixelWidth(), h = file->pixelHeight();
  // Two scales meet here: s is file pixels a point, k is screen pixels a point.
  const double s = file->scale(), k = frame.scale;
  const std::vector<std::uint8_t>& px = file->pixels();
  // The screen pixels the area covers (a turned view's rectangle is still one on the screen).
  const Rect onScreen = shown.view->convertRectTo(area, nullptr);
  // Rounded outwards and then cut to the frame. Pixels this takes in beyond the area are dropped
  // by the contains tests below, and a rectangle wholly off the screen leaves the loops empty.
  const int x0 = std::max(0, static_cast<int>(std::floor(onScreen.minX() * k)));
  const int y0 = std::max(0, static_cast<int>(std::floor(onScreen.minY() * k)));
  const int x1 = std::min(frame.width, static_cast<int>(std::ceil(onScreen.maxX() * k)));
  const int y1 = std::min(frame.height, static_cast<int>(std::ceil(onScreen.maxY() * k)));
  // A pixel whose footprint reaches past the drawn rectangle blends with what lies around it.
  const double rim = 0.5 / k - 1e-6;
  const Rect inner = drawn.insetBy(rim, rim);
  // Each screen pixel of the area with the file's pixels filtering may blend there.
  struct Spot {
    // The index ranges include both ends. The alpha bounds cover all file pixels in them: a
    // maxAlpha of 0 means the file is clear there, a minAlpha of 255 that it is opaque throughout.
    int x, y, ix0, ix1, iy0, iy1;
    int minAlpha, maxAlpha;
  };
  std::vector<Spot> spots;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // Each pixel centre is converted separately, so a turned view maps correctly too.
      const Point p = shown.view->convertPointFrom(Point{(x + 0.5) / k, (y + 0.5) / k}, nullptr);
      if (!area.contains(p) || !inner.contains(p)) continue;
      const AxisSpot u = mapAxis(p.x, drawn.minX(), drawn.maxX(), caps.left, caps.right, w, s, k);
      const AxisSpot v = mapAxis(p.y, drawn.minY(), drawn.maxY(), caps.top, caps.bottom, h, s, k);
      // Caps wider than the image leave the rest of the rectangle undrawn.
      if (u.at < 0 || u.at > w || v.at < 0 || v.at > h) continue;
      const auto [ix0, ix1] = neighbours(u, w);
      const auto [iy0, iy1] = neighbours(v, h);
      Spot spot{x, y, ix0, ix1, iy0, iy1, 255, 0};
      for (int iy = iy0; iy <= iy1; ++iy)
        for (int ix = ix0; ix <= ix1; ++ix) {
          const int a = px[(std::size_t(iy) * w + ix) * 4 + 3];
          spot.minAlpha = std::min(spot.minAlpha, a), spot.maxAlpha = std::max(spot.maxAlpha, a);
        }
      spots.push_back(spot);
    }
  auto shownAt = [&](const Spot& spot) { return &frame.rgba[(std::size_t(spot.y) * frame.width + spot.x) * 4]; };
  // What lies behind: where the file is clear, and in a ring of two pixels round the drawn
  // rectangle, the frame shows it. When that is one colour (a plain bar or page), the file's
  // translucent pixels over it are compared too.
  std::optional<std::array<int, 3>> behind;
  {
    std::vector<const std::uint8_t*> seen;
    for (const Spot& spot : spots)
      if (spot.maxAlpha == 0) seen.push_back(shownAt(spot));
    const Rect box = shown.view->convertRectTo(drawn, nullptr);
    const int bx0 = static_cast<int>(std::floor(box.minX() * k)), bx1 = static_cast<int>(std::ceil(box.maxX() * k));
    const int by0 = static_cast<int>(std::floor(box.minY() * k)), by1 = static_cast<int>(std::ceil(box.maxY() * k));
    for (int y = by0 - 2; y < by1 + 2; ++y)
      for (int x = bx0 - 2; x < bx1 + 2; ++x) {
        const bool ring = x < bx0 || x >= bx1 || y < by0 || y >= by1;
        if (ring && x >= 0 && y >= 0 && x < frame.width && y < frame.height)
          seen.push_back(&frame.rgba[(std::size_t(y) * frame.width + x) * 4]);
      }
    // With fewer than 8 samples no background is assumed, and translucent spots are left out.
    if (seen.size() >= 8) {
      std::array<int, 3> median{};
      for (int c = 0; c < 3; ++c) {
        std::vector<int> values;
        for (const std::uint8_t* q : seen) values.push_back(q[c]);
        // The median ignores a minority of stray pixels, such as a neighbouring control in the
        // ring, which would shift a mean.
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        median[c] = values[values.size() / 2];
      }
      std::size_t plain = 0;
      for (const std::uint8_t* q : seen) {
        bool same = true;
        for (int c = 0; c < 3; ++c) same = same && std::abs(q[c] - median[c]) <= tolerance;
        plain += same;
      }
      // Nine tenths of the samples must lie close to the median, 36 of 40 for instance; otherwise
      // the surroundings are not one colour and behind stays empty.
      if (plain * 10 >= seen.size() * 9) behind = median;
    }
  }
  std::ostringstream first;
  for (const Spot& spot : spots) {
    if (spot.maxAlpha == 0) continue;  // nothing of the file there
    // This also guards the dereference of behind further down: past this point a file pixel with
    // alpha below 255 implies that a background was found.
    if (spot.minAlpha != 255 && !behind) {
      ++result.notOpaque;
      continue;
    }
    std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
    for (int iy = spot.iy0; iy <= spot.iy1; ++iy)
      for (int ix = spot.ix0; ix <= spot.ix1; ++ix) {
        const std::uint8_t* q = &px[(std::size_t(iy) * w + ix) * 4];
        // Adding 127 rounds the division: a value of 100 at alpha 128 over 200 gives 100 + (127 *
        // 200 + 127) / 255 = 200.
        for (int c = 0; c < 3; ++c) {
          // Premultiplied: the file's colour over what lies behind.
          const int over = q[c] + (q[3] == 255 ? 0 : ((255 - q[3]) * (*behind)[c] + 127) / 255);
          lo[c] = std::min(lo[c], over), hi[c] = std::max(hi[c], over);
        }
      }
    ++result.compared;
    const std::uint8_t* got = shownAt(spot);
    bool off = false;
    // The frame may show any value between the extremes, widened by the tolerance: 90 to 120 with
    // a tolerance of 12 accepts 78 to 132.
    for (int c = 0; c < 3; ++c) off = off || got[c] < lo[c] - tolerance || got[c] > hi[c] + tolerance;
    if (!off) continue;
    // Only the first three are described, to keep the message short; the count goes on.
    if (result.off++ < 3)
      first << " (" << spot.x << ", " << spot.y << ") shows " << int(got[0]) << " " << int(got[1]) << " "
            << int(got[2]) << " for " << lo[0] << "-" << hi[0] << " " << lo[1] << "-" << hi[1] << " " << lo[2] << "-"
            << hi[2] << ";";
  }
  // Nothing compared is reported as a problem, so an empty check cannot look like a match.
  if (result.compared == 0)
    result.problem = "no pixel of the file that can be told falls on the screen there";
  else if (result.off > 0)
    result.problem = "pixels off:" + first.str();
  return result;
}

::testing::AssertionResult showsBundleImage(const ShownFrame& frame, const os::ui::View* view, const std::string& file,
                                            std::optional<Rect> part, double offShare) {
  std::vector<ShownImage> found = findShownImages(view, file);
  if (found.empty()) return ::testing::AssertionFailure() << "no shown view draws " << file;
  constexpr int kLeast = 4;
  std::string why;
  for (const ShownImage& shown : found) {
    std::optional<Rect> own;
    // The part is given in the points of the view passed in, while compareWithFile expects those
    // of the view that draws.
    if (part) own = shown.view->convertRectFrom(*part, view);
    const ImageComparison c = compareWithFile(frame, shown, own);
    // One matching view is enough. With 100 pixels compared and a share of 0.02, two may be off;
    // fewer than 4 compared never passes.
    if (c.compared >= kLeast && c.off <= offShare * c.compared) return ::testing::AssertionSuccess();
    why += "\n  " + file + ": " + std::to_string(c.off) + " of " + std::to_string(c.compared) + " pixels off (" +
           std::to_string(c.notOpaque) + " not opaque): " + c.problem;
  }
  return ::testing::AssertionFailure() << "the frame does not show " << file << " where it is drawn:" << why;
}

}  // namespace vorta::test

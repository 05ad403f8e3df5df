#pragma once
// Drawing for a view's drawRect and for the tree's own rendering: fills, strokes, rounded
// rectangles and text, in the current view's coordinates (points; the surface below may be at
// any scale). Backed by a cairo context. Text is laid out by pango with the system's fonts; glyphs
// a family lacks (CJK in DejaVu) come from a fallback face. Main thread only.
#include <string>

#include "os/ui/Color.h"
#include "os/ui/Font.h"
#include "os/ui/Geometry.h"

struct _cairo;

namespace os::ui {

class Image;
class StyledText;

// The size a text takes in a font, wrapped at `maxWidth` (no wrapping when < 0): the logical
// extents of its lines (whole points up).
Size measureText(const std::string& text, const Font& font, double maxWidth = -1);
// Where a caret before the byte `index` of `text` stands when the text is laid out as drawText
// lays it out at `maxWidth`: its left edge, the top of its line and the line's height.
Rect caretRectInText(const std::string& text, std::size_t index, const Font& font, double maxWidth,
                     TextAlignment alignment = TextAlignment::Left);

class Canvas {
 public:
  explicit Canvas(_cairo* cr) : cr_(cr) {}
  _cairo* cairo() const { return cr_; }

  void save();
  void restore();
  void translate(double dx, double dy);
  void concat(const Transform& t);
  void clipToRect(const Rect& r, double cornerRadius = 0);

  void fillRect(const Rect& r, const Color& c, double cornerRadius = 0);
  // A line of `width` drawn inside the rectangle's edge.
  void strokeRect(const Rect& r, const Color& c, double width, double cornerRadius = 0);
  // The fill above over a drop shadow of its shape: the shape in `shadow`, moved by `offset` and
  // blurred over `blur` points (a box blur), drawn first.
  void fillRectWithShadow(const Rect& r, const Color& c, double cornerRadius, Size offset, double blur,
                          const Color& shadow);
  // `text` in `rect`: wrapped at its width (lines beyond `maxLines` left out when > 0), aligned
  // within it, from its top; nothing is drawn outside it. The size of what was drawn is returned.
  Size drawText(const std::string& text, const Rect& rect, const Font& font, const Color& c,
                TextAlignment alignment = TextAlignment::Left, int maxLines = 0);
  // Styled runs from the rectangle's top left, wrapped at its width, cut at its height.
  Size drawStyledText(const StyledText& text, const Rect& rect);
  // The image scaled into `rect`; one with cap insets keeps its corners and stretches the rest.
  void drawImage(const Image& image, const Rect& rect, double alpha = 1);
  // Later drawing replaces what is under it instead of blending (an image context's copy mode).
  void setCopyBlend(bool on);

 private:
  void roundedRectPath(const Rect& r, double radius);
  _cairo* cr_;
};

}  // namespace os::ui

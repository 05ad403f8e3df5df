#pragma once
// Text measuring and drawing into bitmaps with real fonts (pango + cairo over fontconfig), standing
// in for the phone's string drawing. Safe from any thread (calls are serialised).
//
// Fonts: the installed families, and every font file of the app bundle (registered on first use,
// as the phone registers an app's fonts) or registered explicitly. A font is asked for by family
// ("DejaVu Sans") or by the bare name of its file ("Foo" for "fonts/Foo.ttf"); a family that
// fontconfig would only substitute counts as unknown. Characters the face lacks (CJK in DejaVu)
// are drawn with a fallback face.
#include <cstdint>
#include <optional>
#include <string>

namespace os::gfx {

struct Font {
  std::string family;
  double pixelSize = 0;  // absolute size in pixels
};

struct TextSize {
  double width = 0;
  double height = 0;
};

enum class TextAlignment { Left, Center, Right };

struct TextStyle {
  Font font;
  TextAlignment alignment = TextAlignment::Left;
  float fill[3] = {1, 1, 1};
  bool stroke = false;
  float strokeColor[3] = {0, 0, 0};
  double strokeWidth = 0;
  bool shadow = false;
  double shadowDx = 0, shadowDy = 0;  // bitmap pixels, y grows downwards
  double shadowOpacity = 0;
  double shadowBlur = 0;
};

// Registers one font file (ttf, otf, ttc) for this process. False when fontconfig cannot read it.
bool registerFontFile(const std::string& path);

// The family a name stands for: a registered font file whose bare file name is `name`, else an
// available family of that name (letter case ignored). Nothing when no such font exists.
std::optional<std::string> findFontFamily(const std::string& name);
// The setting "ui.systemFont" (default "DejaVu Sans") when that family exists.
std::optional<std::string> systemFontFamily();

// The size of one paragraph (no line breaks of its own) word-wrapped within `maxWidth` (unbounded
// when < 0), keeping the wrapped lines that fit within `maxHeight` (unbounded when < 0). Sizes
// are whole pixels.
TextSize measureText(const Font& font, const std::string& text, double maxWidth, double maxHeight);

// Draws `text` (paragraphs separated by "\n") into `rgba`, a premultiplied R, G, B, A bitmap of
// width x height (top row first), inside the rectangle (x, y, w, h) in y-down pixels: wrapped at
// w, aligned within it, lines that do not fit in h left out. Fill, then stroke, with one shadow
// under both. False when drawing surfaces cannot be made.
bool drawText(std::uint8_t* rgba, int width, int height, const std::string& text, double x, double y, double w,
              double h, const TextStyle& style);

}  // namespace os::gfx

/*
 * Turns fills, strokes, shadows, text and images into cairo calls on the context a Canvas holds,
 * and measures text without a surface. Measuring and drawing build their pango layouts with the
 * same helpers, one for plain and one for styled text, and share the font options of
 * measuringContext, so sizes agree. Lengths are points; pango's are PANGO_SCALE times larger and
 * are divided back in the results. Fills, strokes and clipToRect share the path of
 * roundedRectPath. Text and image drawing save and restore the context around their own clips.
 */
#include "os/ui/Canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "os/gfx/TextRenderer.h"
#include "os/ui/Image.h"
#include "os/ui/StyledText.h"

namespace os::ui {

namespace {

// An empty family means the system's, looked up on first use and kept for the life of the process.
std::string familyOf(const Font& font) {
  if (!font.family.empty()) return font.family;
  static const std::string system = gfx::systemFontFamily().value_or("DejaVu Sans");
  return system;
}

// Whether a shaping run may end just before the character at `at` (a UTF-8 lead byte): not
// inside a cluster of a character and its marks, a joined emoji sequence or a flag's pair.
bool mayEndRunBefore(const std::string& text, std::size_t at) {
  const char* here = text.data() + at;
  gunichar c = g_utf8_get_char_validated(here, static_cast<gssize>(text.size() - at));
  // Invalid or truncated UTF-8 has no cluster to protect, so a cut is allowed there.
  if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return true;
  const char* before = g_utf8_find_prev_char(text.data(), here);
  gunichar previous = before ? g_utf8_get_char_validated(before, here - before) : 0;
  auto regional = [](gunichar u) { return u >= 0x1F1E6 && u <= 0x1F1FF; };
  // After a zero-width joiner, or between two regional indicators, a cut would split one emoji or
  // flag. The pairing is not counted, so a row of flags offers no cut at all and the caller falls
  // back to its default place.
  if (previous == 0x200D || (regional(previous) && regional(c))) return false;
  // Combining marks, the joiner, variation selectors, skin tones and tag characters belong to the
  // character before them.
  return !(g_unichar_ismark(c) || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (c >= 0xE0020 && c <= 0xE007F));
}

// Pango shapes a run as one piece and, each time it wraps a line inside it, shapes the rest of
// the run again: a long paragraph (100,000 letters without a space, as a post body may be)
// takes minutes. A no-op attribute every few hundred bytes cuts the text into short runs, so a
// wrap only shapes again what is left of its own run. Where lines break does not change (that
// is worked out over the whole paragraph); a cut falls after a space where one is near, else
// between two clusters where it can.
void cutIntoShortRuns(PangoAttrList* attrs, const std::string& text) {
  constexpr std::size_t kRun = 256, kLookAhead = 64;
  // Texts of up to 1024 bytes stay whole.
  if (text.size() <= 4 * kRun) return;
  std::size_t start = 0;
  // With 1100 letters and no space the cuts fall at 256, 512, 768 and 1024; the last 76 bytes need
  // no attribute. Stopping at 320 bytes or fewer avoids a tiny last run.
  while (text.size() - start > kRun + kLookAhead) {
    std::size_t at = start + kRun;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    std::size_t cut = 0;
    // Looks at the byte before i, so the cut lands just after the space or newline, which stays
    // with the run it ends.
    for (std::size_t i = at; !cut && i < at + kLookAhead && i < text.size(); ++i)
      if (text[i - 1] == ' ' || text[i - 1] == '\n') cut = i;
    for (std::size_t i = at; !cut && i < at + kLookAhead && i < text.size();
         i = g_utf8_next_char(text.data() + i) - text.data())
      if (mayEndRunBefore(text, i)) cut = i;
    // No good place within the look-ahead: cut at the first character start at or after 256 bytes,
    // even inside a cluster, so that runs stay short.
    if (!cut) cut = at;
    if (cut >= text.size()) break;
    // Zero spacing changes nothing visible, but the attribute's ends split the run.
    // pango_attr_list_insert does not merge equal neighbours, as pango_attr_list_change would, and
    // it takes ownership of the attribute.
    PangoAttribute* a = pango_attr_letter_spacing_new(0);
    a->start_index = static_cast<guint>(start);
    a->end_index = static_cast<guint>(cut);
    pango_attr_list_insert(attrs, a);
    start = cut;
  }
}

// The caller owns the returned layout and must unref it. A negative maxWidth leaves the width
// unset, so lines end only at the text's own breaks.
PangoLayout* layoutFor(PangoContext* context, const std::string& text, const Font& font, double maxWidth,
                       TextAlignment alignment) {
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, familyOf(font).c_str());
  // An absolute size is in device units, so the context's resolution does not scale the font.
  pango_font_description_set_absolute_size(desc, font.size * PANGO_SCALE);
  pango_font_description_set_weight(desc, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  if (maxWidth >= 0) {
    pango_layout_set_width(layout, static_cast<int>(maxWidth * PANGO_SCALE));
    // Breaks between words where it can, and inside a word too long for a line of its own.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    PangoAttrList* attrs = pango_attr_list_new();
    cutIntoShortRuns(attrs, text);
    pango_layout_set_attributes(layout, attrs);
    // The layout holds its own reference to the list.
    pango_attr_list_unref(attrs);
  }
  pango_layout_set_alignment(layout, alignment == TextAlignment::Center  ? PANGO_ALIGN_CENTER
                                     : alignment == TextAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                         : PANGO_ALIGN_LEFT);
  return layout;
}

// A measuring context of its own: text measures the same whatever surface it is drawn on.
PangoContext* measuringContext() {
  // Built once and never freed; callers borrow it and must not unref it.
  static PangoContext* context = [] {
    PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    // Without metric hinting, advances are not rounded to whole pixels, which would make widths
    // depend on the scale.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(c, options);
    cairo_font_options_destroy(options);
    return c;
  }();
  return context;
}

// The logical height of the first `lines` lines (all when 0), in pango units.
int heightOfLines(PangoLayout* layout, int lines) {
  if (lines <= 0 || pango_layout_get_line_count(layout) <= lines) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return logical.height;
  }
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  int bottom = 0;
  // The bottom of the last line visited is the height: for 2 lines out of 5, the second line's y1.
  for (int i = 0; i < lines; ++i) {
    int y0 = 0, y1 = 0;
    pango_layout_iter_get_line_yrange(iter, &y0, &y1);
    bottom = y1;
    if (!pango_layout_iter_next_line(iter)) break;
  }
  pango_layout_iter_free(iter);
  return bottom;
}

// The caller frees the description.
PangoFontDescription* describe(const Font& font) {
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, familyOf(font).c_str());
  pango_font_description_set_absolute_size(desc, font.size * PANGO_SCALE);
  pango_font_description_set_weight(desc, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  return desc;
}

// Maps 0..1 to pango's 16-bit range, clamping first so that the cast cannot overflow: 0.5 gives
// 32768, and 1 gives 65535.
guint16 channel(double v) { return static_cast<guint16>(std::clamp(v, 0.0, 1.0) * 65535 + 0.5); }

// Like layoutFor, returns a layout the caller must unref, but with colours, fonts and line spacing
// carried as attributes.
PangoLayout* styledLayout(PangoContext* context, const StyledText& text, double maxWidth) {
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* desc = describe(text.font());
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  pango_layout_set_text(layout, text.text().c_str(), static_cast<int>(text.text().size()));
  if (maxWidth >= 0) {
    pango_layout_set_width(layout, static_cast<int>(maxWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_spacing(layout, static_cast<int>(text.lineSpacing() * PANGO_SCALE));
  PangoAttrList* attrs = pango_attr_list_new();
  const Color& c = text.color();
  // Goes in first and covers the whole text, so a run's colour, inserted later, overrides it on
  // its own range.
  PangoAttribute* base = pango_attr_foreground_new(channel(c.r), channel(c.g), channel(c.b));
  pango_attr_list_insert(attrs, base);
  if (!text.ligatures()) pango_attr_list_insert(attrs, pango_attr_font_features_new("liga=0, clig=0"));
  for (const StyledText::Run& run : text.runs()) {
    // Pango counts attribute ranges in bytes of the UTF-8 text, so the run's begin and end must be
    // byte offsets too.
    auto place = [&](PangoAttribute* a) {
      a->start_index = static_cast<guint>(run.begin);
      a->end_index = static_cast<guint>(run.end);
      pango_attr_list_insert(attrs, a);
    };
    if (run.color) place(pango_attr_foreground_new(channel(run.color->r), channel(run.color->g), channel(run.color->b)));
    if (run.font) {
      PangoFontDescription* d = describe(*run.font);
      place(pango_attr_font_desc_new(d));
      // The attribute has copied the description.
      pango_font_description_free(d);
    }
  }
  // Only wrapped text is shaped again line by line, so unwrapped text needs no cuts.
  if (maxWidth >= 0) cutIntoShortRuns(attrs, text.text());
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
  return layout;
}

}  // namespace

Size measureStyledText(const StyledText& text, double maxWidth) {
  PangoLayout* layout = styledLayout(measuringContext(), text, maxWidth);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  // Rounded up so that a rectangle of this size is not narrower than the text: 10.2 points become
  // 11.
  return Size{std::ceil(double(logical.width) / PANGO_SCALE), std::ceil(double(logical.height) / PANGO_SCALE)};
}

Size measureText(const std::string& text, const Font& font, double maxWidth) {
  PangoLayout* layout = layoutFor(measuringContext(), text, font, maxWidth, TextAlignment::Left);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return Size{std::ceil(double(logical.width) / PANGO_SCALE), std::ceil(double(logical.height) / PANGO_SCALE)};
}

Rect caretRectInText(const std::string& text, std::size_t index, const Font& font, double maxWidth,
                     TextAlignment alignment) {
  PangoLayout* layout = layoutFor(measuringContext(), text, font, maxWidth, alignment);
  PangoRectangle strong;
  // An index past the end is clamped to the end of the text. The strong cursor is the one for text
  // inserted in the layout's base direction.
  pango_layout_get_cursor_pos(layout, static_cast<int>(std::min(index, text.size())), &strong, nullptr);
  g_object_unref(layout);
  return Rect(double(strong.x) / PANGO_SCALE, double(strong.y) / PANGO_SCALE, 0,
              std::ceil(double(strong.height) / PANGO_SCALE));
}

void Canvas::save() { cairo_save(cr_); }
void Canvas::restore() { cairo_restore(cr_); }
void Canvas::translate(double dx, double dy) { cairo_translate(cr_, dx, dy); }

// Points go through t first, then through the transform already in place.
void Canvas::concat(const Transform& t) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
  cairo_transform(cr_, &m);
}

void Canvas::roundedRectPath(const Rect& r, double radius) {
  cairo_new_path(cr_);
  // At most half the shorter side: a radius of 30 on a 100 by 20 rectangle becomes 10, giving
  // round ends.
  radius = std::min({radius, r.size.width / 2, r.size.height / 2});
  if (radius <= 0) {
    cairo_rectangle(cr_, r.origin.x, r.origin.y, r.size.width, r.size.height);
    return;
  }
  constexpr double kQuarter = M_PI / 2;
  // Clockwise from the top right corner; cairo joins each arc to the one before with a straight
  // side, and closing the path draws the last.
  cairo_arc(cr_, r.maxX() - radius, r.minY() + radius, radius, -kQuarter, 0);
  cairo_arc(cr_, r.maxX() - radius, r.maxY() - radius, radius, 0, kQuarter);
  cairo_arc(cr_, r.minX() + radius, r.maxY() - radius, radius, kQuarter, 2 * kQuarter);
  cairo_arc(cr_, r.minX() + radius, r.minY() + radius, radius, 2 * kQuarter, 3 * kQuarter);
  cairo_close_path(cr_);
}

// Narrows the clip already in place; only restoring an earlier saved state widens it again.
void Canvas::clipToRect(const Rect& r, double cornerRadius) {
  roundedRectPath(r, cornerRadius);
  cairo_clip(cr_);
}

void Canvas::fillRect(const Rect& r, const Color& c, double cornerRadius) {
  if (c.a <= 0 || r.isEmpty()) return;
  roundedRectPath(r, cornerRadius);
  cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
  cairo_fill(cr_);
}

void Canvas::fillRectWithShadow(const Rect& r, const Color& c, double cornerRadius, Size offset, double blur,
                                const Color& shadow) {
  if (r.isEmpty()) return;
  if (shadow.a > 0) {
    // The shape added up at evenly spread offsets over the blur's square, each with an equal
    // share, then laid down once in the shadow's alpha.
    const int steps = blur > 0 ? 2 * static_cast<int>(std::ceil(blur * 2)) + 1 : 1;
    // The shares add up to 1 where all copies overlap. A blur of 3 gives 13 steps half a point
    // apart, so 169 fills of 1/169 each; the cost grows with the square of the blur.
    const double share = 1.0 / (steps * steps);
    // The group saves the context's state, so the ADD operator ends with it and the finished
    // shadow is painted with the caller's operator.
    cairo_push_group(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_ADD);
    for (int i = 0; i < steps; ++i)
      for (int j = 0; j < steps; ++j) {
        // A single step has no spread, and steps - 1 would divide by zero.
        double dx = steps == 1 ? 0 : -blur + 2 * blur * i / (steps - 1);
        double dy = steps == 1 ? 0 : -blur + 2 * blur * j / (steps - 1);
        roundedRectPath(r.offsetBy(offset.width + dx, offset.height + dy), cornerRadius);
        cairo_set_source_rgba(cr_, shadow.r, shadow.g, shadow.b, share);
        cairo_fill(cr_);
      }
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, shadow.a);
  }
  fillRect(r, c, cornerRadius);
}

void Canvas::strokeRect(const Rect& r, const Color& c, double width, double cornerRadius) {
  if (c.a <= 0 || width <= 0 || r.isEmpty()) return;
  // Cairo centres a stroke on its path, so the path moves in by half the width. Width 2 and radius
  // 8 give a path inset by 1 with radius 7, whose outer edge has radius 8 again.
  roundedRectPath(r.insetBy(width / 2, width / 2), std::max(0.0, cornerRadius - width / 2));
  cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
  cairo_set_line_width(cr_, width);
  cairo_stroke(cr_);
}

Size Canvas::drawText(const std::string& text, const Rect& rect, const Font& font, const Color& c,
                      TextAlignment alignment, int maxLines) {
  if (text.empty() || rect.isEmpty()) return Size{};
  // A context that follows this surface's transform, with the measuring context's options, so
  // what is drawn has the measured size at any scale.
  PangoContext* context = pango_cairo_create_context(cr_);
  pango_cairo_context_set_font_options(context, pango_cairo_context_get_font_options(measuringContext()));
  PangoLayout* layout = layoutFor(context, text, font, rect.size.width, alignment);
  g_object_unref(context);  // the layout keeps its own reference
  // The whole text is laid out; maxLines works only through this height, at which the clip below
  // hides the remaining lines.
  double height = std::min(double(heightOfLines(layout, maxLines)) / PANGO_SCALE, rect.size.height);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  cairo_save(cr_);
  cairo_rectangle(cr_, rect.origin.x, rect.origin.y, rect.size.width, height);
  cairo_clip(cr_);
  cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
  cairo_move_to(cr_, rect.origin.x, rect.origin.y);
  pango_cairo_show_layout(cr_, layout);
  cairo_restore(cr_);
  g_object_unref(layout);
  // The width is that of the whole layout, so a line hidden by the clip can still widen it.
  return Size{std::min(std::ceil(double(logical.width) / PANGO_SCALE), rect.size.width), height};
}

Size Canvas::drawStyledText(const StyledText& text, const Rect& rect) {
  if (text.text().empty() || rect.isEmpty()) return Size{};
  PangoContext* context = pango_cairo_create_context(cr_);
  pango_cairo_context_set_font_options(context, pango_cairo_context_get_font_options(measuringContext()));
  PangoLayout* layout = styledLayout(context, text, rect.size.width);
  g_object_unref(context);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  cairo_save(cr_);
  cairo_rectangle(cr_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
  // The clip may cut through a line that only partly fits.
  cairo_clip(cr_);
  // Colours come from the runs; alpha from the text's colour.
  cairo_set_source_rgba(cr_, 0, 0, 0, text.color().a);
  cairo_move_to(cr_, rect.origin.x, rect.origin.y);
  pango_cairo_show_layout(cr_, layout);
  cairo_restore(cr_);
  g_object_unref(layout);
  return Size{std::min(std::ceil(double(logical.width) / PANGO_SCALE), rect.size.width),
              std::min(std::ceil(double(logical.height) / PANGO_SCALE), rect.size.height)};
}

// The operator is part of cairo's saved state, so a restore also brings back the earlier one.
void Canvas::setCopyBlend(bool on) { cairo_set_operator(cr_, on ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER); }

void Canvas::drawImage(const Image& image, const Rect& rect, double alpha) {
  if (rect.isEmpty() || image.pixelWidth() <= 0) return;
  int w = image.pixelWidth(), h = image.pixelHeight();
  // cairo's native-endian premultiplied ARGB from the image's RGBA bytes.
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(w) * h);
  const std::uint8_t* p = image.pixels().data();
  // Bytes 10 20 30 FF (hex) become FF102030. Colours are not multiplied by alpha here, so the
  // image's bytes must already be premultiplied, with no padding between rows.
  for (std::size_t i = 0; i < argb.size(); ++i, p += 4)
    argb[i] = (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
  // The surface borrows argb's memory, so the vector must outlive it and keep its size.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(argb.data()),
                                                                 CAIRO_FORMAT_ARGB32, w, h, w * 4);
  const double s = image.scale();
  const EdgeInsets& caps = image.capInsets();
  // Source and destination cuts: left cap, middle, right cap (and the same down).
  double sx[4] = {0, caps.left * s, w - caps.right * s, double(w)};
  double sy[4] = {0, caps.top * s, h - caps.bottom * s, double(h)};
  double dx[4] = {rect.minX(), rect.minX() + caps.left, rect.maxX() - caps.right, rect.maxX()};
  double dy[4] = {rect.minY(), rect.minY() + caps.top, rect.maxY() - caps.bottom, rect.maxY()};
  bool sliced = caps.left > 0 || caps.right > 0 || caps.top > 0 || caps.bottom > 0;
  // Empties the first two rows and columns, so the last cell draws the whole image in one piece.
  if (!sliced) {
    sx[1] = sx[2] = 0, sx[3] = w;
    dx[1] = dx[2] = rect.minX();
    sy[1] = sy[2] = 0, sy[3] = h;
    dy[1] = dy[2] = rect.minY();
  }
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      double sw = sx[col + 1] - sx[col], sh = sy[row + 1] - sy[row];
      double dw = dx[col + 1] - dx[col], dh = dy[row + 1] - dy[row];
      // Skips empty cells, which would divide by zero in the scale, and a middle turned negative
      // because the rectangle is narrower than both caps.
      if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
      cairo_save(cr_);
      cairo_rectangle(cr_, dx[col], dy[row], dw, dh);
      cairo_clip(cr_);
      cairo_translate(cr_, dx[col], dy[row]);
      cairo_scale(cr_, dw / sw, dh / sh);
      // Each piece samples only its own pixels, so a stretched edge takes no colour of the next.
      cairo_surface_t* piece = cairo_surface_create_for_rectangle(surface, sx[col], sy[row], sw, sh);
      cairo_set_source_surface(cr_, piece, 0, 0);
      // Filtering at the piece's border repeats its edge pixels instead of fading into
      // transparency; the clip keeps the endless padding inside the cell.
      cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
      cairo_paint_with_alpha(cr_, alpha);
      cairo_restore(cr_);
      cairo_surface_destroy(piece);
    }
  }
  cairo_surface_destroy(surface);
}

}  // namespace os::ui

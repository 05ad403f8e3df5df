/*
 * Measures and draws wrapped text with Pango on Cairo, using the system's fonts together with
 * those of the app. A single font registry keeps the Fontconfig setup, a Pango context and caches
 * of family names, and rebuilds the context and caches after a font is added. The public functions
 * lock its mutex for the whole operation, since the registry's methods do not lock. Measuring and
 * drawing build their layouts through the same helper and round line heights the same way, so that
 * both break lines alike.
 */
#include "os/gfx/TextRenderer.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "os/foundation/Paths.h"
#include "os/foundation/Settings.h"

namespace os::gfx {

namespace {

namespace fs = std::filesystem;

std::string lower(std::string s) {
  // The lambda takes an unsigned char because tolower is undefined for negative values, which
  // bytes above 127 would be as a signed char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool isFontFile(const fs::path& p) {
  const std::string ext = lower(p.extension().string());
  return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// The one font system of the process: the process's fontconfig configuration (the system's fonts
// plus the app's, as the phone registers the app's fonts for every text of the app), the pango
// font map over it and a context for layouts. All use is under mutex.
class Fonts {
 public:
  static Fonts& instance() {
    static Fonts fonts;
    return fonts;
  }

  std::mutex mutex;

  // Brings the fonts up to date before returning, so a caller should fetch the context anew for
  // each operation. The registry owns the pointer; callers do not release it.
  PangoContext* context() {
    registerBundleFonts();
    // Set by addFile, possibly in the line above. The font map has to be told of the change, and
    // the context and both name caches, which reflect the old set of fonts, are dropped.
    if (dirty_) {
      pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_));
      if (context_) g_object_unref(context_);
      context_ = nullptr;
      families_.clear();
      lookups_.clear();
      dirty_ = false;
    }
    if (!context_) {
      context_ = pango_font_map_create_context(fontMap_);
      cairo_font_options_t* options = cairo_font_options_create();
      cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
      cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
      // Pango keeps its own copy of the options, so they can be destroyed at once.
      pango_cairo_context_set_font_options(context_, options);
      cairo_font_options_destroy(options);
    }
    return context_;
  }

  bool addFile(const std::string& path) {
    // A path already added counts as success. Failures are not recorded, so a later call tries the
    // file again.
    if (registeredFiles_.count(path)) return true;
    int count = 0;
    // Reads face 0 only, so a collection file is known by the family of its first face.
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
    if (!pattern) return false;
    FcChar8* family = nullptr;
    std::string familyName;
    // The string belongs to the pattern and has to be copied before the pattern is destroyed.
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch && family)
      familyName = reinterpret_cast<const char*>(family);
    FcPatternDestroy(pattern);
    if (familyName.empty() || !FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(path.c_str())))
      return false;
    registeredFiles_.insert(path);
    const std::string stem = lower(fs::path(path).stem().string());
    fileFamilies_.emplace(stem, familyName);  // the first file of a name wins
    // The work is put off until the next context(), so adding many files costs one rebuild.
    dirty_ = true;
    return true;
  }

  // The canonical name of an available family, letter case ignored.
  std::optional<std::string> family(const std::string& name) {
    PangoContext* ctx = context();
    // Filled on first use after a font change. When names differ only in letter case, the first
    // one listed is kept.
    if (families_.empty()) {
      PangoFontFamily** list = nullptr;
      int n = 0;
      pango_font_map_list_families(pango_context_get_font_map(ctx), &list, &n);
      for (int i = 0; i < n; ++i) {
        const char* familyName = pango_font_family_get_name(list[i]);
        families_.emplace(lower(familyName), familyName);
      }
      // Only the array is the caller's to free; the families in it belong to the font map.
      g_free(list);
    }
    auto it = families_.find(lower(name));
    if (it == families_.end()) return std::nullopt;
    return it->second;
  }

  // The family a font name stands for (a font file's name first, then a family's), remembered
  // until the fonts change: labels ask for it on every render.
  std::optional<std::string> lookup(const std::string& name) {
    // Comes before the cache is consulted, because it may find new fonts and clear lookups_.
    context();
    if (auto it = lookups_.find(name); it != lookups_.end()) return it->second;
    std::optional<std::string> found = fileFamily(name);
    if (!found) found = family(name);
    // A miss is stored as well, so an unknown name does not repeat the search on each call.
    lookups_.emplace(name, found);
    return found;
  }

  std::optional<std::string> fileFamily(const std::string& stem) {
    context();
    auto it = fileFamilies_.find(lower(stem));
    if (it == fileFamilies_.end()) return std::nullopt;
    return it->second;
  }

 private:
  Fonts() {
    // The process's configuration, read once: every pango font map initialises fontconfig's
    // current configuration on a thread of its own, and a private one would be read a second time.
    FcInit();
    // Null stands for the current configuration; the call takes a reference that this object
    // keeps.
    config_ = FcConfigReference(nullptr);
    // Asks for the FreeType backend explicitly, since the casts to PangoFcFontMap depend on it.
    fontMap_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), config_);
  }

  // The app's fonts, as the phone registers them at launch: every font file of the bundle.
  void registerBundleFonts() {
    const std::string root = Paths::instance().bundleRoot();
    // Each root is scanned once per process, and a changed root is picked up on the next use.
    // Files added to a scanned root later are not noticed.
    if (root.empty() || scannedRoots_.count(root)) return;
    scannedRoots_.insert(root);
    std::error_code ec;
    std::vector<std::string> files;
    // The error-code forms keep the walk from throwing. An error ends it, and the files found up
    // to then are still registered.
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      if (it->is_regular_file(ec) && isFontFile(it->path())) files.push_back(it->path().string());
    }
    // Directory order is unspecified; sorting fixes which of two files with the same stem wins in
    // addFile.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) addFile(f);
  }

  FcConfig* config_ = nullptr;
  PangoFontMap* fontMap_ = nullptr;
  PangoContext* context_ = nullptr;
  bool dirty_ = false;
  std::set<std::string> registeredFiles_;
  std::set<std::string> scannedRoots_;
  std::map<std::string, std::string> fileFamilies_;  // lower-case file stem -> family
  std::map<std::string, std::string> families_;      // lower-case family -> family
  std::map<std::string, std::optional<std::string>> lookups_;  // name asked for -> family
};

// The caller holds the fonts' mutex and releases the layout with g_object_unref.
PangoLayout* newLayout(PangoContext* ctx, const Font& font, const std::string& text, double width) {
  PangoLayout* layout = pango_layout_new(ctx);
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, font.family.c_str());
  // An absolute size is in device units and is not scaled by a resolution: 16 pixels become 16 *
  // 1024 = 16384.
  pango_font_description_set_absolute_size(desc, font.pixelSize * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  // Breaks between words, and inside a word only when it does not fit on a line by itself.
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  // -1 turns wrapping off, for a negative width or one from 1e9 up.
  pango_layout_set_width(layout, width >= 0 && width < 1e9 ? static_cast<int>(width * PANGO_SCALE) : -1);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  return layout;
}

// Rounds Pango units up to whole pixels: 1024 units give 1 and 1025 give 2.
int ceilPixels(int units) { return (units + PANGO_SCALE - 1) / PANGO_SCALE; }

// Box blur passes over an A8 surface (three approximate a Gaussian of sigma ~ blur / 2).
void blurAlpha(cairo_surface_t* surface, double blur) {
  // A blur of 4 gives radius 2, a window of 5 pixels. Below 1 the radius rounds to 0 and the
  // surface is left as it is.
  const int radius = static_cast<int>(std::lround(blur / 2));
  if (radius <= 0) return;
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<unsigned char> line(static_cast<std::size_t>(std::max(w, h)));
  auto pass = [&](int count, int length, auto at) {
    for (int i = 0; i < count; ++i) {
      // The pass writes its results in place, so it needs a copy of the unblurred line to read
      // from.
      for (int k = 0; k < length; ++k) line[k] = *at(i, k);
      int sum = 0;
      // Positions outside the line repeat its end pixel, so the window holds 2 * radius + 1 values
      // at the borders too.
      for (int k = -radius; k <= radius; ++k) sum += line[std::clamp(k, 0, length - 1)];
      for (int k = 0; k < length; ++k) {
        *at(i, k) = static_cast<unsigned char>(sum / (2 * radius + 1));
        sum += line[std::min(k + radius + 1, length - 1)] - line[std::max(k - radius, 0)];
      }
    }
  };
  for (int round = 0; round < 3; ++round) {
    // Rows first, then columns; together they blur in both directions. Cairo may pad its rows, so
    // the steps use stride and not the width.
    pass(h, w, [&](int y, int x) { return data + y * stride + x; });
    pass(w, h, [&](int x, int y) { return data + y * stride + x; });
  }
  cairo_surface_mark_dirty(surface);
}

}  // namespace

bool registerFontFile(const std::string& path) {
  Fonts& fonts = Fonts::instance();
  std::lock_guard<std::mutex> lock(fonts.mutex);
  return fonts.addFile(path);
}

std::optional<std::string> findFontFamily(const std::string& name) {
  if (name.empty()) return std::nullopt;
  Fonts& fonts = Fonts::instance();
  std::lock_guard<std::mutex> lock(fonts.mutex);
  return fonts.lookup(name);
}

std::optional<std::string> systemFontFamily() {
  const std::string name = Settings::instance().getString("ui.systemFont", "DejaVu Sans");
  Fonts& fonts = Fonts::instance();
  std::lock_guard<std::mutex> lock(fonts.mutex);
  // Asks for a family only, so the name of a font file is not accepted here, unlike in
  // findFontFamily.
  return fonts.family(name);
}

TextSize measureText(const Font& font, const std::string& text, double maxWidth, double maxHeight) {
  Fonts& fonts = Fonts::instance();
  std::lock_guard<std::mutex> lock(fonts.mutex);
  PangoLayout* layout = newLayout(fonts.context(), font, text, maxWidth);
  TextSize size;
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    const double lineHeight = ceilPixels(logical.height);
    // Only whole lines count, and a negative maxHeight means no limit. Lines of 18.2 pixels count
    // as 19, so a limit of 40 admits two and gives 38; if even the first does not fit, the size
    // stays 0 x 0.
    if (maxHeight >= 0 && size.height + lineHeight > maxHeight) break;
    size.height += lineHeight;
    size.width = std::max(size.width, static_cast<double>(ceilPixels(logical.width)));
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  g_object_unref(layout);
  return size;
}

// Replaces the whole buffer of width * height * 4 bytes and does not blend with what it held:
// pixels without text become transparent. On a false result the buffer is untouched.
bool drawText(std::uint8_t* rgba, int width, int height, const std::string& text, double x, double y, double w,
              double h, const TextStyle& style) {
  if (!rgba || width <= 0 || height <= 0) return false;
  Fonts& fonts = Fonts::instance();
  std::lock_guard<std::mutex> lock(fonts.mutex);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_t* cr = cairo_create(surface);

  // The width does more than wrap: Pango aligns the lines within it.
  PangoLayout* layout = newLayout(fonts.context(), style.font, text, w);
  pango_layout_set_alignment(layout, style.alignment == TextAlignment::Right    ? PANGO_ALIGN_RIGHT
                                     : style.alignment == TextAlignment::Center ? PANGO_ALIGN_CENTER
                                                                                : PANGO_ALIGN_LEFT);

  // Text and stroke go into one layer, so they cast a single shadow.
  cairo_push_group(cr);
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  double top = 0;
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    const double lineHeight = ceilPixels(logical.height);
    // Lines are dropped whole, as in measuring, but with half a pixel of tolerance so that a
    // slightly fractional height does not lose its last line: two lines of 19 still fit in 37.6.
    if (top + lineHeight > h + 0.5) break;
    top += lineHeight;
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
    const double baseline = static_cast<double>(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
    // Cairo places text by its baseline, so the point is the line's aligned left edge and its
    // baseline, both shifted by the origin of the box.
    cairo_move_to(cr, x + static_cast<double>(logical.x) / PANGO_SCALE, y + baseline);
    if (style.stroke) {
      pango_cairo_layout_line_path(cr, line);
      cairo_set_source_rgb(cr, style.fill[0], style.fill[1], style.fill[2]);
      // Keeps the path for the stroke below, which is painted over the fill and covers the inner
      // half of its own width.
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, style.strokeColor[0], style.strokeColor[1], style.strokeColor[2]);
      cairo_set_line_width(cr, style.strokeWidth);
      cairo_stroke(cr);
    } else {
      cairo_set_source_rgb(cr, style.fill[0], style.fill[1], style.fill[2]);
      pango_cairo_show_layout_line(cr, line);
    }
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  g_object_unref(layout);
  cairo_pattern_t* group = cairo_pop_group(cr);

  if (style.shadow && style.shadowOpacity > 0) {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* mc = cairo_create(mask);
    // An A8 surface stores only alpha, so painting the layer into it leaves its shape without its
    // colours.
    cairo_set_source(mc, group);
    cairo_paint(mc);
    cairo_destroy(mc);
    blurAlpha(mask, style.shadowBlur);
    cairo_set_source_rgba(cr, 0, 0, 0, style.shadowOpacity);
    // The blurred shape lets black through at the shadow's offset. This happens before the layer
    // itself is painted, so the text lies on top of its shadow.
    cairo_mask_surface(cr, mask, style.shadowDx, style.shadowDy);
    cairo_surface_destroy(mask);
  }
  cairo_set_source(cr, group);
  cairo_paint(cr);
  cairo_pattern_destroy(group);
  cairo_destroy(cr);

  // Cairo keeps premultiplied native-endian ARGB words.
  cairo_surface_flush(surface);
  const unsigned char* src = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int row = 0; row < height; ++row) {
    // The stride is in bytes, so the row is located before the cast to words; the destination rows
    // are packed.
    const auto* s = reinterpret_cast<const std::uint32_t*>(src + row * stride);
    std::uint8_t* d = rgba + static_cast<std::size_t>(row) * width * 4;
    for (int col = 0; col < width; ++col, d += 4) {
      const std::uint32_t argb = s[col];
      // Shifting the word gives R, G, B, A whatever the machine's byte order. Half-transparent
      // red, 0x80800000, becomes 80 00 00 80 in hex, still premultiplied.
      d[0] = static_cast<std::uint8_t>(argb >> 16);
      d[1] = static_cast<std::uint8_t>(argb >> 8);
      d[2] = static_cast<std::uint8_t>(argb);
      d[3] = static_cast<std::uint8_t>(argb >> 24);
    }
  }
  cairo_surface_destroy(surface);
  return true;
}

}  // namespace os::gfx

#pragma once
// The glyph image of the director's statistics labels: a 256x32 RGBA PNG with white glyphs in cells
// 12 pixels wide, from the left a full stop, a slash and the digits 0 to 9; embedded by the build
// from tessera/director/resources/stats_glyphs.png (made by the script beside it).

namespace tessera {

extern const unsigned char kStatsGlyphPngData[];
extern const unsigned int kStatsGlyphPngDataSize;

struct StatsGlyphImage {
    const unsigned char* bytes = nullptr;
    unsigned int size = 0;
};

// The bytes the statistics labels are built from: the embedded image unless replaced.
StatsGlyphImage statsGlyphImage();
// Replaces the image for the next label builds (checks of an image that does not decode); an
// empty one brings the embedded image back.
void setStatsGlyphImage(StatsGlyphImage image);

}  // namespace tessera

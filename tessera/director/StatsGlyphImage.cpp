/*
 * Picks the glyph bytes by the replacement's pointer alone: while that is null, the embedded image
 * is returned.
 */
#include "tessera/director/StatsGlyphImage.h"

namespace tessera {

namespace {

StatsGlyphImage s_replacement;

}  // namespace

StatsGlyphImage statsGlyphImage() {
    if (s_replacement.bytes) return s_replacement;
    return StatsGlyphImage{kStatsGlyphPngData, kStatsGlyphPngDataSize};
}

void setStatsGlyphImage(StatsGlyphImage image) { s_replacement = image; }

}  // namespace tessera

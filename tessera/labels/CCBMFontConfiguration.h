#pragma once
// A parsed bitmap-font description (the .fnt text format): glyph rectangles in one atlas image
// with their offsets and advances, the line height, the padding and the kerning pairs. Parsed
// descriptions are cached by file name until the cache is purged.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "tessera/base/Object.h"
#include "tessera/base/Rect.h"

namespace tessera {

struct BMFontDef {
    uint32_t charID = 0;
    Rect rect;  // pixels of the atlas image, y downward from the top
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t xAdvance = 0;
};

struct BMFontPadding {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class CCBMFontConfiguration : public Object {
public:
    // Null when the file cannot be read.
    static CCBMFontConfiguration* create(const char* fntFile);
    bool initWithFNTfile(const char* fntFile);

    // The glyph of a character code; null when the font has none.
    const BMFontDef* glyphForCharacter(uint32_t charID) const;
    // 0 when the pair has no kerning.
    int kerningAmountForPair(int first, int second) const;

    int getCommonHeight() const { return _commonHeight; }
    const BMFontPadding& getPadding() const { return _padding; }
    // The full path of the atlas image.
    const std::string& getAtlasName() const { return _atlasName; }
    const std::unordered_set<uint32_t>& getCharacterSet() const { return _characterSet; }

private:
    void parseLine(const std::string& line, const char* fntFile);

    std::unordered_map<uint32_t, BMFontDef> _glyphs;
    int _commonHeight = 0;
    BMFontPadding _padding;
    std::string _atlasName;
    std::unordered_map<int32_t, int> _kerning;
    std::unordered_set<uint32_t> _characterSet;
};

// The cached configuration of that file name (exactly as given), parsed on first use; null when
// the file cannot be read.
CCBMFontConfiguration* loadFontConfiguration(const char* fntFile);
// Empties the cache; a later load parses the file again.
void purgeFontConfigurationCache();

}  // namespace tessera

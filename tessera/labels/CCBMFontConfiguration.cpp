/*
 * Turns the text of a .fnt file into lookup tables and keeps the result in one process-wide
 * dictionary. Loading asks that cache first; on a miss the file is read whole, cut at newlines,
 * and each line is sorted by its opening words into line height, padding, atlas path, glyphs or
 * kerning. Lines of an unknown kind are ignored, so a readable file gives a configuration even
 * when it holds no glyphs.
 */
#include "tessera/labels/CCBMFontConfiguration.h"

#include <cstdio>
#include <cstring>

#include "tessera/base/Create.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/Log.h"
#include "tessera/base/Retained.h"
#include "tessera/base/String.h"
#include "tessera/platform/FileUtils.h"

namespace tessera {

namespace {

Retained<Dictionary>& configurations() {
    // Starts null and is null again after a purge, so users of the cache test it before touching
    // it.
    static Retained<Dictionary> cache;
    return cache;
}

bool startsWith(const std::string& line, const char* prefix) {
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

// The value of `key` ("x=") from its first occurrence up to the next space, read with `format`.
template <typename T>
void readValue(const std::string& line, const char* key, const char* format, T* value) {
    // A missing key leaves *value as it was, so the caller's default stands. In "char id=65 x=10
    // y=4" the key "x=" cuts out "x=10", which "x=%f" reads as 10. The format must match the type
    // of T, because sscanf cannot check it here.
    size_t at = line.find(key);
    if (at == std::string::npos) return;
    size_t end = line.find(' ', at);
    std::string text = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::sscanf(text.c_str(), format, value);
}

}  // namespace

CCBMFontConfiguration* CCBMFontConfiguration::create(const char* fntFile) {
    return makeAutoreleased<CCBMFontConfiguration>(&CCBMFontConfiguration::initWithFNTfile, fntFile);
}

bool CCBMFontConfiguration::initWithFNTfile(const char* fntFile) {
    if (!fntFile) return false;
    std::string path = FileUtils::getInstance()->fullPathForFilename(fntFile);
    String* contents = String::createWithContentsOfFile(path.c_str());
    if (!contents) return false;
    const std::string& text = contents->getString();
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        // The piece after the last newline is parsed too, before the loop ends, so a file without
        // a final newline loses nothing.
        parseLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start), fntFile);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

void CCBMFontConfiguration::parseLine(const std::string& line, const char* fntFile) {
    if (startsWith(line, "info face")) {
        // Listed top, right, bottom, left.
        size_t at = line.find("padding=");
        if (at != std::string::npos)
            std::sscanf(line.c_str() + at, "padding=%d,%d,%d,%d", &_padding.top, &_padding.right, &_padding.bottom,
                        &_padding.left);
    } else if (startsWith(line, "common lineHeight")) {
        readValue(line, "lineHeight=", "lineHeight=%d", &_commonHeight);
    } else if (startsWith(line, "page id")) {
        size_t open = line.find('"');
        size_t close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
        if (close == std::string::npos) return;
        // The name is what stands between the first two quotes, and it is resolved relative to the
        // .fnt file rather than the working directory.
        std::string name = line.substr(open + 1, close - open - 1);
        _atlasName = FileUtils::getInstance()->fullPathFromRelativeFile(name.c_str(), fntFile);
    } else if (startsWith(line, "chars c")) {
        // The glyph count: not needed.
    } else if (startsWith(line, "char")) {
        // The count line "chars c..." also starts with "char", so its test has to stay ahead of
        // this branch.
        BMFontDef def;
        float x = 0, y = 0, width = 0, height = 0;
        readValue(line, "id=", "id=%u", &def.charID);
        readValue(line, "x=", "x=%f", &x);
        readValue(line, "y=", "y=%f", &y);
        readValue(line, "width=", "width=%f", &width);
        readValue(line, "height=", "height=%f", &height);
        readValue(line, "xoffset=", "xoffset=%hd", &def.xOffset);
        readValue(line, "yoffset=", "yoffset=%hd", &def.yOffset);
        readValue(line, "xadvance=", "xadvance=%hd", &def.xAdvance);
        // A negative size would make an inside-out quad.
        if (width < 0 || height < 0) {
            log("LabelBMFont: glyph %u of %s has a negative size, skipped", def.charID, fntFile);
            return;
        }
        // The glyph table and the character set are filled together, after the size check, so they
        // hold the same codes. A repeated id replaces the earlier glyph.
        def.rect = Rect(x, y, width, height);
        _glyphs[def.charID] = def;
        _characterSet.insert(def.charID);
    } else if (startsWith(line, "kerning first")) {
        int first = 0, second = 0, amount = 0;
        readValue(line, "first=", "first=%d", &first);
        readValue(line, "second=", "second=%d", &second);
        readValue(line, "amount=", "amount=%d", &amount);
        // The pair is packed into one key, first code in the high 16 bits: 65 and 86 give 65 *
        // 65536 + 86 = 4259926.
        _kerning[static_cast<int32_t>((static_cast<uint32_t>(first) << 16) | static_cast<uint32_t>(second))] = amount;
    }
}

const BMFontDef* CCBMFontConfiguration::glyphForCharacter(uint32_t charID) const {
    auto it = _glyphs.find(charID);
    return it == _glyphs.end() ? nullptr : &it->second;
}

int CCBMFontConfiguration::kerningAmountForPair(int first, int second) const {
    // The key must be packed exactly as parseLine packs it, or stored pairs are not found.
    auto it = _kerning.find(static_cast<int32_t>((static_cast<uint32_t>(first) << 16) | static_cast<uint32_t>(second)));
    return it == _kerning.end() ? 0 : it->second;
}

CCBMFontConfiguration* loadFontConfiguration(const char* fntFile) {
    if (!fntFile) return nullptr;
    Retained<Dictionary>& cache = configurations();
    if (!cache) cache = Dictionary::create();
    if (auto* found = dynamic_cast<CCBMFontConfiguration*>(cache->objectForKey(fntFile))) return found;
    CCBMFontConfiguration* configuration = CCBMFontConfiguration::create(fntFile);
    // A failed parse is not stored, so the next request for that name tries the file again.
    if (configuration) cache->setObject(configuration, fntFile);
    return configuration;
}

void purgeFontConfigurationCache() {
    Retained<Dictionary>& cache = configurations();
    if (!cache) return;
    cache->removeAllObjects();
    cache = nullptr;
}

}  // namespace tessera

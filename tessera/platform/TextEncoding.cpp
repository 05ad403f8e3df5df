/*
 * Converts text between UTF-8 and UTF-16 and trims or searches vectors of 16-bit units. Both
 * directions measure first and then fill an array of exactly the measured size: decoding counts
 * characters and then decodes that many, encoding collects code points and their byte total and
 * then writes them. The count and the decoder take a character's length from the same lead-byte
 * table, and this agreement keeps them in step on malformed input too.
 */
#include "tessera/platform/TextEncoding.h"

#include <cstddef>

namespace tessera {

namespace {

// Length of a UTF-8 character from its lead byte. Stray continuation bytes and 0xFE/0xFF count as
// one-byte characters.
int leadLength(unsigned char c) {
    // The number of leading one bits gives the length: 0xC3 gives 2, 0xE2 gives 3 and 0xF0 gives
    // 4. The five- and six-byte forms are stepped over as single characters.
    if (c < 0xC0) return 1;
    if (c < 0xE0) return 2;
    if (c < 0xF0) return 3;
    if (c < 0xF8) return 4;
    if (c < 0xFC) return 5;
    if (c < 0xFE) return 6;
    return 1;
}

int utf8Length(unsigned int c) {
    // The limits are what the payload bits can hold: 7 bits in one byte, 11 in two, 16 in three.
    if (c < 0x80) return 1;
    if (c < 0x800) return 2;
    if (c < 0x10000) return 3;
    return 4;
}

}  // namespace

int utf16_length(const unsigned short* units) {
    if (!units) return 0;
    int n = 0;
    while (units[n]) ++n;
    return n;
}

int utf8_char_count(const char* text, int limit) {
    if (!text || limit == 0) return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    int count = 0;
    long pos = 0;
    for (;;) {
        if (limit > 0 && pos >= limit) break;
        if (p[pos] == 0) break;
        int len = leadLength(p[pos]);
        // Tested before the following bytes are looked at, so nothing at or beyond the limit is
        // read. For the bytes 61 C3 A9 with limit 2, the second character would end at 3, so the
        // count is 1.
        if (limit > 0 && pos + len > limit) break;
        // A zero byte inside the character ends the text there; the cut character is not counted
        // (so a decoder never reads past the terminator).
        bool cut = false;
        for (int k = 1; k < len; ++k) {
            if (p[pos + k] == 0) {
                cut = true;
                break;
            }
        }
        if (cut) break;
        // Continuation bytes are checked only for zero here; a malformed character still counts as
        // one and later decodes to 0xFFFF.
        ++count;
        pos += len;
    }
    return count;
}

unsigned short* utf8_to_utf16(const char* text, int length, int* count) {
    // Null text or a length of 0 gives n = 0, so the loop never touches the pointer and the result
    // is just the terminator.
    int n = utf8_char_count(text, length);
    unsigned short* out = new unsigned short[static_cast<std::size_t>(n) + 1];
    if (count) *count = n;
    out[n] = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    for (int i = 0; i < n; ++i) {
        int len = 1;
        // No surrogate pairs are made, which keeps one unit per character: U+1F600 is stored as
        // 0xF600.
        out[i] = static_cast<unsigned short>(utf8_decode_char(p, &len) & 0xFFFF);
        p += len;
    }
    return out;
}

unsigned long utf8_decode_char(const unsigned char* p, int* length) {
    unsigned char lead = *p;
    int len = leadLength(lead);
    // Set before any malformed return, so a caller can step past a bad character.
    if (length) *length = len;
    if (lead < 0x80) return lead;
    if (lead < 0xC0 || lead >= 0xFE) return 0xFFFF;
    static const unsigned char kLeadMask[7] = {0, 0, 0x1F, 0x0F, 0x07, 0x03, 0x01};
    // The mask strips the length bits from the lead, and each later byte adds six bits. E2 82 AC
    // goes 0x2, 0x82, 0x20AC.
    unsigned long value = lead & kLeadMask[len];
    for (int k = 1; k < len; ++k) {
        unsigned char c = p[k];
        if (c < 0x80 || c > 0xBF) return 0xFFFF;
        value = (value << 6) | (c & 0x3F);
    }
    return value;
}

int unichar_to_utf8(unsigned int c, char* buffer) {
    int len = utf8Length(c);
    if (!buffer) return len;
    unsigned char* b = reinterpret_cast<unsigned char*>(buffer);
    // The reverse of the decoder: 0x20AC splits into 2, 2 and 0x2C and becomes E2 82 AC. No
    // terminator is written.
    switch (len) {
        case 1:
            b[0] = static_cast<unsigned char>(c);
            break;
        case 2:
            b[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
            b[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            break;
        case 3:
            b[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
            b[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            b[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            break;
        default:
            b[0] = static_cast<unsigned char>(0xF0 | ((c >> 18) & 0x07));
            b[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            b[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            b[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            break;
    }
    return len;
}

char* utf16_to_utf8(const unsigned short* units, int length, int* unitsRead, int* bytesWritten) {
    if (!units) return nullptr;
    std::vector<unsigned int> codePoints;
    // The high surrogate waiting for its partner. Zero can mean "none" because surrogates start at
    // 0xD800.
    unsigned int high = 0;
    long total = 0;
    bool error = false;
    int i = 0;
    while ((length < 0 || i < length) && units[i] != 0) {
        unsigned int u = units[i];
        if (u >= 0xDC00 && u <= 0xDFFF) {
            if (!high) {
                error = true;
                break;
            }
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0x3D * 1024 + 0x200 =
            // 0x1F600.
            unsigned int cp = 0x10000 + (high - 0xD800) * 1024 + (u - 0xDC00);
            high = 0;
            codePoints.push_back(cp);
            total += utf8Length(cp);
        } else if (high) {
            error = true;
            break;
        } else if (u >= 0xD800 && u <= 0xDBFF) {
            high = u;
        } else {
            codePoints.push_back(u);
            total += utf8Length(u);
        }
        ++i;
    }
    // Also set on failure, where it is the index of the unit that broke the pairing. A high
    // surrogate left waiting at the end is included in the number.
    if (unitsRead) *unitsRead = i;
    if (!error && high && !unitsRead) error = true;
    if (error) return nullptr;

    char* out = new char[static_cast<std::size_t>(total) + 1];
    char* w = out;
    for (unsigned int cp : codePoints) w += unichar_to_utf8(cp, w);
    *w = 0;
    if (bytesWritten) *bytesWritten = static_cast<int>(total);
    return out;
}

std::vector<unsigned short> utf16_vector_from_string(const unsigned short* units) {
    std::vector<unsigned short> v;
    if (!units) return v;
    for (const unsigned short* p = units; *p; ++p) v.push_back(*p);
    return v;
}

bool is_unicode_space(unsigned short u) {
    // The range ends at 0x200A, so the zero-width space 0x200B does not count as white space.
    return (u >= 0x0009 && u <= 0x000D) || u == 0x0020 || u == 0x0085 || u == 0x00A0 || u == 0x1680 ||
           (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F ||
           u == 0x3000;
}

void utf16_trim_trailing_space(std::vector<unsigned short>& v) {
    std::size_t end = v.size();
    while (end > 0 && is_unicode_space(v[end - 1])) --end;
    v.resize(end);
}

int utf16_find_last_not(const std::vector<unsigned short>& v, unsigned short u) {
    // The index runs one above the element, so the unsigned counter can stop at 0 without
    // wrapping.
    for (std::size_t i = v.size(); i > 0; --i) {
        if (v[i - 1] != u) return static_cast<int>(i - 1);
    }
    return -1;
}

}  // namespace tessera

#include "scripting/javascript/bindings/jsb_utf.h"

#include "tessera/platform/TextEncoding.h"

namespace {

int leadLength(unsigned char lead) {
    if (lead < 0xC0) return 1;  // ASCII, and a stray continuation byte counts as one character
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    if (lead < 0xFC) return 5;
    if (lead < 0xFE) return 6;
    return 1;
}

}  // namespace

std::u16string jsb_utf8_to_script_units(const char* text, int length) {
    std::u16string units;
    // The engine's count covers only whole characters before the limit or a zero byte, so the
    // decoder below never reads past either.
    int characters = tessera::utf8_char_count(text, length);
    units.reserve(static_cast<size_t>(characters));
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    static const unsigned char kLeadMask[7] = {0, 0, 0x1F, 0x0F, 0x07, 0x03, 0x01};
    for (int i = 0; i < characters; ++i) {
        unsigned char lead = *p;
        int len = leadLength(lead);
        unsigned long value;
        if (lead < 0x80) {
            value = lead;
        } else if (lead >= 0xC0 && lead < 0xFE) {
            value = lead & kLeadMask[len];
            for (int k = 1; k < len; ++k) {
                unsigned char c = p[k];
                if (c < 0x80 || c > 0xBF) {
                    value = 0xFFFF;
                    break;
                }
                value = (value << 6) | (c & 0x3F);
            }
        } else {
            value = 0xFFFF;
        }
        if (value > 0x10FFFF) {
            value = 0xFFFF;
        }
        if (value >= 0x10000) {
            value -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(value));
        }
        p += len;
    }
    return units;
}

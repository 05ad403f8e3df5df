#include "scripting/javascript/bindings/jsb_utf.h"

#include "tessera/platform/TextEncoding.h"

std::u16string jsb_utf8_to_script_units(const char* text, int length) {
    std::u16string units;
    // The engine's count covers only whole characters before the limit or a zero byte, so the
    // decoder below never reads past either.
    int characters = tessera::utf8_char_count(text, length);
    units.reserve(static_cast<size_t>(characters));
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (int i = 0; i < characters; ++i) {
        int len = 1;
        unsigned long value = tessera::utf8_decode_char(p, &len);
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

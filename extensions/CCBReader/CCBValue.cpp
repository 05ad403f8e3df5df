#include "extensions/CCBReader/CCBValue.h"

#include <cmath>
#include <cstring>

#include "tessera/base/Create.h"

namespace tessera::extension {

CCBValue* CCBValue::create(int value) {
    auto* v = tessera::newAutoreleased<CCBValue>();
    v->_slot.intValue = value;
    v->_kind = kIntValue;
    return v;
}

CCBValue* CCBValue::create(float value) {
    auto* v = tessera::newAutoreleased<CCBValue>();
    v->_slot.floatValue = value;
    v->_kind = kFloatValue;
    return v;
}

CCBValue* CCBValue::create(bool value) {
    auto* v = tessera::newAutoreleased<CCBValue>();
    v->_slot.intValue = value ? 1 : 0;
    v->_kind = kBoolValue;
    return v;
}

CCBValue* CCBValue::create(unsigned char value) {
    auto* v = tessera::newAutoreleased<CCBValue>();
    v->_slot.intValue = value;
    v->_kind = kUnsignedCharValue;
    return v;
}

CCBValue* CCBValue::create(const char* value) {
    auto* v = tessera::newAutoreleased<CCBValue>();
    v->_string = value ? value : "";
    v->_kind = kStringValue;
    return v;
}

// A float slot read as an int (and an int slot read as a float) is converted, so a value serves
// whichever reading its user expects. A float that no int can hold (NaN, infinite, past the int
// range) reads as 0 rather than being cast.
int CCBValue::getIntValue() const {
    if (_kind == kFloatValue) {
        const float f = _slot.floatValue;
        if (!std::isfinite(f) || f < -2147483648.0f || f >= 2147483648.0f) return 0;
        return static_cast<int>(f);
    }
    return _slot.intValue;
}

float CCBValue::getFloatValue() const {
    if (_kind == kFloatValue) return _slot.floatValue;
    return static_cast<float>(_slot.intValue);
}

bool CCBValue::getBoolValue() const { return getIntValue() == 1; }

unsigned char CCBValue::getByteValue() const { return static_cast<unsigned char>(getIntValue() & 0xFF); }

Color3BWapper* Color3BWapper::create(const tessera::Color3B& color) {
    auto* w = tessera::newAutoreleased<Color3BWapper>();
    w->_color = color;
    return w;
}

}  // namespace tessera::extension

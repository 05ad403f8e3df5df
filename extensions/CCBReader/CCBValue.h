#pragma once
// The values a scene document hands to its owner and keeps as the base values of its animated
// properties: one 4-byte slot read as int, float, bool or byte, or a string; and a colour.
#include <cstdint>
#include <string>

#include "tessera/base/Color.h"
#include "tessera/base/Object.h"

namespace tessera::extension {

class CCBValue : public tessera::Object {
public:
    enum Kind : int { kIntValue = 0, kFloatValue = 1, kBoolValue = 2, kUnsignedCharValue = 3, kStringValue = 4 };

    static CCBValue* create(int value);
    static CCBValue* create(float value);
    static CCBValue* create(bool value);
    static CCBValue* create(unsigned char value);
    static CCBValue* create(const char* value);

    int getIntValue() const;
    float getFloatValue() const;
    // True only when the slot holds exactly 1.
    bool getBoolValue() const;
    // The slot's low byte.
    unsigned char getByteValue() const;
    const char* getStringValue() const { return _string.c_str(); }
    int getType() const { return _kind; }

private:
    union {
        int intValue;
        float floatValue;
    } _slot{0};
    std::string _string;
    int _kind = kIntValue;
};

class Color3BWapper : public tessera::Object {
public:
    static Color3BWapper* create(const tessera::Color3B& color);
    const tessera::Color3B& getColor() const { return _color; }

private:
    tessera::Color3B _color;
};

}  // namespace tessera::extension

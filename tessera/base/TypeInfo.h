#pragma once
// Implemented by engine classes that tell the script host under which type id their objects are
// registered (the 32-bit hash of a class's encoded type name), when that is not their own type's.
#include <cstdint>

// The type id of a class: a 32-bit hash of its run-time type name in the encoded (mangled) form,
// as "N7tessera4NodeE" for tessera::Node. FNV-1 order (multiply, then exclusive-or) with the 32-bit
// FNV prime, but starting from 0 and with the letters folded to upper case.
constexpr uint32_t type_name_hash(const char* name) {
    uint32_t h = 0;
    for (; name && *name; ++name) {
        unsigned char c = static_cast<unsigned char>(*name);
        if (c >= 'a' && c <= 'z') {
            c = static_cast<unsigned char>(c - 'a' + 'A');
        }
        h = h * 16777619u;
        h ^= c;
    }
    return h;
}

namespace tessera {

class TypeInfo {
public:
    virtual ~TypeInfo() = default;
    virtual uint32_t getClassTypeInfo() = 0;
};

}  // namespace tessera

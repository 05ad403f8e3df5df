#pragma once
// Type ids of native classes: the key under which a class's script class is registered. The id is
// a 32-bit hash of the class's run-time type name in its encoded (mangled) form, as
// "N7tessera4NodeE" for tessera::Node. Free of JSAPI types: any target may include it.
#include <cstdint>
#include <typeinfo>

#include "tessera/base/TypeInfo.h"

// The id of T's static type, computed on the first call (thread-safe) and kept for the process.
template <class T>
struct TypeTest {
    static uint32_t s_id() {
        static const uint32_t id = type_name_hash(typeid(T).name());
        return id;
    }
};

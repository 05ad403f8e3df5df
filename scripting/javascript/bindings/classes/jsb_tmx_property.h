#pragma once
// getProperty of the TMX classes (object groups, layers, maps): the property's value as a script
// string, null when there is no such property.
#include <string>

#include "tessera/base/String.h"

namespace jsb {

template <class T>
std::string tmx_property(T* self, const char* name) {
    tessera::String* value = self->getProperty(name);
    return value ? value->getString() : std::string();
}

}  // namespace jsb

#pragma once
// One colour as an engine object, so colours can be kept in a Dictionary.
#include "tessera/base/Color.h"
#include "tessera/base/Create.h"
#include "tessera/base/Object.h"

namespace tessera::extension {

class Color3bObject : public tessera::Object {
public:
    explicit Color3bObject(const tessera::Color3B& color) : value(color) {}
    // Autoreleased.
    static Color3bObject* create(const tessera::Color3B& color) {
        return tessera::newAutoreleased<Color3bObject>(color);
    }

    tessera::Color3B value;
};

}  // namespace tessera::extension

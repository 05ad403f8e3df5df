/*
 * Holds the objects and properties of one map object group and looks them up by name. Objects are
 * found by a linear scan that stops at the first match, properties by a single key lookup.
 */
#include "tessera/tilemap/TMXObjectGroup.h"

#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/String.h"

namespace tessera {

// Both containers exist from construction on, but the setters can replace them with null, which is
// why the lookups check them.
TMXObjectGroup::TMXObjectGroup() : _properties(Dictionary::create()), _objects(Array::create()) {}

TMXObjectGroup::~TMXObjectGroup() = default;

TMXObjectGroup* TMXObjectGroup::create() { return newAutoreleased<TMXObjectGroup>(); }

Dictionary* TMXObjectGroup::getObject(const char* name) const {
    if (!name || !_objects) return nullptr;
    for (unsigned int i = 0; i < _objects->count(); ++i) {
        auto* object = dynamic_cast<Dictionary*>(_objects->getObjectAtIndex(i));
        if (!object) continue;
        auto* objectName = dynamic_cast<String*>(object->objectForKey("name"));
        if (objectName && objectName->compare(name) == 0) return object;
    }
    return nullptr;
}

String* TMXObjectGroup::getProperty(const char* name) const {
    if (!name || !_properties) return nullptr;
    return dynamic_cast<String*>(_properties->objectForKey(name));
}

void TMXObjectGroup::setProperties(Dictionary* properties) { _properties = properties; }

void TMXObjectGroup::setObjects(Array* objects) { _objects = objects; }

}  // namespace tessera

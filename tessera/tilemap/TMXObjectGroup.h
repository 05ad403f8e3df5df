#pragma once
// One object group of a TMX map: its name, its offset in pixels, its properties and its objects.
// Each object is a Dictionary of Strings ("name", "type", "width", "height", "gid", "x", "y", its
// own properties, and "points", an Array of point dictionaries, for polygons); "y" is the
// object's bottom edge counted upwards from the map's bottom.
#include <string>

#include "tessera/base/Object.h"
#include "tessera/base/Point.h"
#include "tessera/base/Retained.h"

namespace tessera {

class Array;
class Dictionary;
class String;

class TMXObjectGroup : public Object {
public:
    TMXObjectGroup();
    ~TMXObjectGroup() override;

    static TMXObjectGroup* create();

    // The first object whose "name" is `name`, or null.
    Dictionary* getObject(const char* name) const;
    // Null when the group has no such property.
    String* getProperty(const char* name) const;

    const std::string& getGroupName() const { return _groupName; }
    void setGroupName(const std::string& groupName) { _groupName = groupName; }
    const Point& getPositionOffset() const { return _positionOffset; }
    void setPositionOffset(const Point& positionOffset) { _positionOffset = positionOffset; }
    Dictionary* getProperties() const { return _properties; }
    void setProperties(Dictionary* properties);
    Array* getObjects() const { return _objects; }
    void setObjects(Array* objects);

private:
    std::string _groupName;
    Point _positionOffset;
    Retained<Dictionary> _properties;
    Retained<Array> _objects;
};

}  // namespace tessera

#pragma once
// An engine array of objects that carry an id, kept in increasing id order, and the id-holder
// used as a search key.
#include <climits>

#include "tessera/base/Array.h"

namespace tessera::extension {

// The invalid index or id: every bit set.
inline constexpr unsigned int kInvalidIndex = UINT_MAX;

class SortableObject {
public:
    virtual ~SortableObject() = default;
    virtual void setObjectID(unsigned int objectId) = 0;
    virtual unsigned int getObjectID() = 0;
};

class SortedObject : public tessera::Object, public SortableObject {
public:
    void setObjectID(unsigned int objectId) override { _objectId = objectId; }
    unsigned int getObjectID() override { return _objectId; }

private:
    unsigned int _objectId = 0;
};

class ArrayForObjectSorting : public tessera::Array {
public:
    ArrayForObjectSorting() = default;

    // Where the object is or would go: the first element with the same id, or the first whose id
    // is above the object's; the count when there is none. kInvalidIndex for null.
    unsigned int indexOfSortedObject(SortableObject* object);
    void insertSortedObject(SortableObject* object);
    // Removes (and releases) the element with the object's id, when there is one.
    void removeSortedObject(SortableObject* object);
    // The element with that id, or null.
    tessera::Object* objectWithObjectID(unsigned int objectId);

private:
    // The search of indexOfSortedObject by the id alone.
    unsigned int indexOfObjectID(unsigned int objectId);
};

}  // namespace tessera::extension

#pragma once
// One autorelease pool: the objects whose creator's reference it holds until it is cleared.
#include "tessera/base/Object.h"

namespace tessera {

class Array;

class AutoreleasePool : public Object {
public:
    AutoreleasePool();
    ~AutoreleasePool() override;

    // Appends the object (the array retains it) and counts it as autoreleased once more.
    void addObject(Object* object);
    // Takes the object out once for each unit of its autorelease count (each time the first
    // occurrence), without releasing it; the autorelease count is left as it is.
    void removeObject(Object* object);
    // Decrements the autorelease count of every entry, then releases each entry once, last first.
    void clear();

    // Number of entries (an object autoreleased twice counts twice).
    unsigned int count() const;
    bool contains(Object* object) const;

private:
    friend class PoolManager;
    // Removes at most `limit` occurrences; returns how many were removed.
    unsigned int removeOccurrences(Object* object, unsigned int limit);

    Array* _managedObjects;
};

}  // namespace tessera

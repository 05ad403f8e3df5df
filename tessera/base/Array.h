#pragma once
// Ordered, indexable array of retained objects. Elements are compared by address, never by
// Object::isEqual. Index arguments are not checked: callers keep them within the count.
#include "tessera/base/Clonable.h"
#include "tessera/base/Object.h"
#include "tessera/base/ObjectArray.h"

namespace tessera {

class Array : public Object, public Clonable {
public:
    // An empty array of capacity 1, owned by the caller.
    Array();
    ~Array() override;

    static Array* create();
    static Array* createWithCapacity(unsigned int capacity);
    // The objects up to the terminating null; null when the first object is null.
    static Array* createWithObjects(Object* first, ...) __attribute__((sentinel));
    // The clone of `other`.
    static Array* createWithArray(Array* other);

    // Both drop every element (releasing it) and start over empty.
    bool init();
    bool initWithCapacity(unsigned int capacity);

    // Both read the array as it is after the removals its owner made in place (see
    // object_array_punch): the holes those left are closed by the first read of an element.
    unsigned int count() const { return object_array_count(data); }
    unsigned int capacity() const { return data->capacity; }
    // kObjectArrayNotFound (UINT_MAX) when absent.
    unsigned int getIndexOfObject(const Object* object) const;
    Object* getObjectAtIndex(unsigned int index) const {
        if (data->holes != 0) object_array_compact(data);
        return data->items[index];
    }
    Object* getLastObject() const;
    bool containsObject(const Object* object) const;

    void addObject(Object* object);
    void addObjectsFromArray(Array* other);
    void insertObject(Object* object, unsigned int index);

    void removeObject(Object* object, bool releaseObject = true);
    void removeObjectAtIndex(unsigned int index, bool releaseObject = true);
    void removeLastObject(bool releaseObject = true);
    void removeAllObjects();
    // The new object takes the index (retained); the replaced one is released. Count unchanged.
    void replaceObjectAtIndex(unsigned int index, Object* object);

    void acceptVisitor(DataVisitor& visitor) override;
    // A new autoreleased array of the clones of the clonable elements, in order; elements that
    // cannot be cloned are left out.
    Array* clone() override;

    ObjectArray* data;
};

}  // namespace tessera

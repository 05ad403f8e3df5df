/*
 * Keeps autoreleased objects in an Array and gives up their references together in clear. Each
 * entry stands for one autorelease, matched by one unit of the object's _autoreleaseCount.
 */
#include "tessera/base/AutoreleasePool.h"

#include "tessera/base/Array.h"

namespace tessera {

// The array is made with plain new because the Array factories would autorelease it.
AutoreleasePool::AutoreleasePool() : _managedObjects(new Array()) {
    _managedObjects->initWithCapacity(1);
}

AutoreleasePool::~AutoreleasePool() {
    // The array goes outright (not through its own release); that releases what is still in it.
    delete _managedObjects;
}

void AutoreleasePool::addObject(Object* object) {
    // The array's retain must come before the release: a new object goes from 1 reference to 2 and
    // back to 1, now held by the pool.
    _managedObjects->addObject(object);
    ++object->_autoreleaseCount;
    object->release();
}

void AutoreleasePool::removeObject(Object* object) {
    removeOccurrences(object, object->_autoreleaseCount);
}

unsigned int AutoreleasePool::removeOccurrences(Object* object, unsigned int limit) {
    unsigned int removed = 0;
    while (removed < limit) {
        unsigned int index = _managedObjects->getIndexOfObject(object);
        if (index == kObjectArrayNotFound) {
            break;
        }
        // Passing false drops the entry but not its reference.
        _managedObjects->removeObjectAtIndex(index, false);
        ++removed;
    }
    return removed;
}

void AutoreleasePool::clear() {
    ObjectArray* entries = _managedObjects->data;
    if (entries->count == 0) {
        return;
    }
    // All counts fall before anything is released, so an object destroyed below no longer counts
    // these entries.
    for (unsigned int i = entries->count; i > 0; --i) {
        Object* object = entries->items[i - 1];
        if (object == nullptr) {
            break;
        }
        --object->_autoreleaseCount;
    }
    _managedObjects->removeAllObjects();
}

unsigned int AutoreleasePool::count() const {
    return _managedObjects->count();
}

bool AutoreleasePool::contains(Object* object) const {
    return _managedObjects->containsObject(object);
}

}  // namespace tessera

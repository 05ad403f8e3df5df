/*
 * Finds an id by a linear search that yields either the matching element or the place where a new
 * one belongs. Insertion uses that index directly; removal and lookup first compare the id found
 * there, because the index alone proves no match.
 */
#include "extensions/GUI/scrollview/ArrayForObjectSorting.h"

namespace tessera::extension {

namespace {

SortableObject* sortableAt(tessera::Array* array, unsigned int index) {
    return dynamic_cast<SortableObject*>(array->getObjectAtIndex(index));
}

}  // namespace

unsigned int ArrayForObjectSorting::indexOfSortedObject(SortableObject* object) {
    if (!object) return kInvalidIndex;
    return indexOfObjectID(object->getObjectID());
}

unsigned int ArrayForObjectSorting::indexOfObjectID(unsigned int id) {
    unsigned int previous = 0;
    const unsigned int n = count();
    for (unsigned int i = 0; i < n; ++i) {
        const unsigned int current = sortableAt(this, i)->getObjectID();
        // With ids 2, 5 and 9, searching for 6 returns 2, the place of 9, since 6 lies between 5
        // and 9; searching for 10 returns the count, 3.
        if (id == current || (id >= previous && id < current)) return i;
        previous = current;
    }
    return n;
}

void ArrayForObjectSorting::insertSortedObject(SortableObject* object) {
    const unsigned int index = indexOfSortedObject(object);
    if (index == kInvalidIndex) return;
    insertObject(dynamic_cast<tessera::Object*>(object), index);
}

void ArrayForObjectSorting::removeSortedObject(SortableObject* object) {
    if (count() == 0) return;
    const unsigned int index = indexOfSortedObject(object);
    // A null object gives kInvalidIndex, which is at least the count, so it leaves here before it
    // is dereferenced.
    if (index >= count()) return;
    if (sortableAt(this, index)->getObjectID() == object->getObjectID()) removeObjectAtIndex(index, true);
}

tessera::Object* ArrayForObjectSorting::objectWithObjectID(unsigned int objectId) {
    if (count() == 0) return nullptr;
    const unsigned int index = indexOfObjectID(objectId);
    if (index >= count()) return nullptr;
    tessera::Object* found = getObjectAtIndex(index);
    return sortableAt(this, index)->getObjectID() == objectId ? found : nullptr;
}

}  // namespace tessera::extension

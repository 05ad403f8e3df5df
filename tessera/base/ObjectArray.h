#pragma once
// The growable array of retained object pointers under Array, also used directly by the node tree,
// the action manager and the tile maps. Slots 0 .. count - 1 hold the elements; each holds one
// reference. Index arguments are not checked: 0 <= index < count (<= count for insertion).
//
// An array whose elements are never null may also have holes: slots emptied by
// object_array_punch that are no element any more. Every operation below but punch, append and
// the capacity ones closes them first (object_array_compact), so that an array with holes reads,
// through them, exactly as if each punch had been a removal; removals in any order then cost
// O(1) each plus one pass at the next read.
#include <climits>

#include "tessera/base/Object.h"

namespace tessera {

struct ObjectArray {
    unsigned int count;
    unsigned int capacity;  // slots from items on; never 0
    Object** items;         // capacity slots, zero-filled when allocated
    // Slots of the allocation before items, left by a compaction that closed its holes towards
    // the end; the next growth gives them back.
    unsigned int front;
    // Holes among the slots, and bounds of where they lie, first <= every hole <= last
    // (meaningful while holes > 0). The last slot is never a hole.
    unsigned int holes;
    unsigned int firstHole;
    unsigned int lastHole;
};

// Returned by object_array_index_of when the object is absent.
inline constexpr unsigned int kObjectArrayNotFound = UINT_MAX;

ObjectArray* object_array_new(unsigned int capacity);
// Releases every element, frees the record and sets *array to null; nothing for a null record.
void object_array_free(ObjectArray** array);
void object_array_double_capacity(ObjectArray* array);
// Doubles the capacity until count + extra fits.
void object_array_ensure_extra_capacity(ObjectArray* array, unsigned int extra);
unsigned int object_array_index_of(ObjectArray* array, const Object* object);
bool object_array_contains(ObjectArray* array, const Object* object);
// Retains and stores after the last element; the caller has made room.
void object_array_append(ObjectArray* array, Object* object);
// Makes room for one more, then appends; returns the new count.
unsigned int object_array_append_with_resize(ObjectArray* array, Object* object);
// Retains and appends every element of `other` in order; the caller has made room.
void object_array_append_array(ObjectArray* array, ObjectArray* other);
void object_array_append_array_with_resize(ObjectArray* array, ObjectArray* other);
void object_array_insert_at(ObjectArray* array, Object* object, unsigned int index);
// Releases the element when `release` is set, then closes the gap.
void object_array_remove_at(ObjectArray* array, unsigned int index, bool release);
// The punch of the last slot: drops it, with the holes just before it.
void object_array_drop_last(ObjectArray* array, bool release);
// Releases the element when `release` is set and leaves a hole in its slot (the last slot is
// dropped instead, with the holes just before it): the other elements keep their slots until the
// array is next compacted. For arrays without null elements only.
inline void object_array_punch(ObjectArray* array, unsigned int index, bool release) {
    if (index + 1 == array->count) {
        object_array_drop_last(array, release);
        return;
    }
    Object* object = array->items[index];
    array->items[index] = nullptr;
    if (array->holes == 0) {
        array->firstHole = array->lastHole = index;
    } else {
        if (index < array->firstHole) array->firstHole = index;
        if (index > array->lastHole) array->lastHole = index;
    }
    ++array->holes;
    if (release && object != nullptr) object->release();
}
// Closes the holes, keeping the elements' order, moving the fewer elements: those after the first
// hole towards the start, those before the last towards the end (the array then starts later),
// or, for two holes, each hole from its own side. Returns the number of elements moved.
unsigned int object_array_compact(ObjectArray* array);
// The number of elements: the slots less the holes.
inline unsigned int object_array_count(const ObjectArray* array) { return array->count - array->holes; }
// remove_at of the first index holding the object; nothing when absent.
void object_array_remove_object(ObjectArray* array, const Object* object, bool release);
// Releases and removes every element, last first.
void object_array_remove_all(ObjectArray* array);

}  // namespace tessera

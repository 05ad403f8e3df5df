#pragma once
// The growable array of retained object pointers under Array, also used directly by the node tree,
// the action manager and the tile maps. Elements 0 .. count - 1 are live; each holds one reference.
// Index arguments are not checked: 0 <= index < count (<= count for insertion).
#include <climits>

namespace tessera {

class Object;

struct ObjectArray {
    unsigned int count;
    unsigned int capacity;  // slots from items on; never 0
    Object** items;         // capacity slots, zero-filled when allocated
    // Slots of the allocation before items, left by object_array_remove_at_shorter_side; the next
    // growth gives them back.
    unsigned int front;
};

// Returned by object_array_index_of when the object is absent.
inline constexpr unsigned int kObjectArrayNotFound = UINT_MAX;

ObjectArray* object_array_new(unsigned int capacity);
// Releases every element, frees the record and sets *array to null; nothing for a null record.
void object_array_free(ObjectArray** array);
void object_array_double_capacity(ObjectArray* array);
// Doubles the capacity until count + extra fits.
void object_array_ensure_extra_capacity(ObjectArray* array, unsigned int extra);
unsigned int object_array_index_of(const ObjectArray* array, const Object* object);
bool object_array_contains(const ObjectArray* array, const Object* object);
// Retains and stores after the last element; the caller has made room.
void object_array_append(ObjectArray* array, Object* object);
// Makes room for one more, then appends; returns the new count.
unsigned int object_array_append_with_resize(ObjectArray* array, Object* object);
// Retains and appends every element of `other` in order; the caller has made room.
void object_array_append_array(ObjectArray* array, const ObjectArray* other);
void object_array_append_array_with_resize(ObjectArray* array, const ObjectArray* other);
void object_array_insert_at(ObjectArray* array, Object* object, unsigned int index);
// Releases the element when `release` is set, then closes the gap.
void object_array_remove_at(ObjectArray* array, unsigned int index, bool release);
// remove_at that closes the gap from the shorter side: an element in the first half moves the
// elements before it up one slot and the array then starts one slot later. Removing elements one by
// one from either end costs O(1) each.
void object_array_remove_at_shorter_side(ObjectArray* array, unsigned int index, bool release);
// remove_at of the first index holding the object; nothing when absent.
void object_array_remove_object(ObjectArray* array, const Object* object, bool release);
// Releases and removes every element, last first.
void object_array_remove_all(ObjectArray* array);

}  // namespace tessera

#include "tessera/base/ObjectArray.h"

#include <cstdlib>
#include <cstring>

#include "tessera/base/Object.h"

namespace tessera {

// A null element (a slot emptied on purpose, as the multiplex layer does) is stored without a
// retain; the releasing steps skip it.

ObjectArray* object_array_new(unsigned int capacity) {
    if (capacity == 0) {
        capacity = 1;
    }
    auto* array = static_cast<ObjectArray*>(std::malloc(sizeof(ObjectArray)));
    array->count = 0;
    array->capacity = capacity;
    array->front = 0;
    array->holes = 0;
    array->firstHole = 0;
    array->lastHole = 0;
    array->items = static_cast<Object**>(std::calloc(capacity, sizeof(Object*)));
    return array;
}

void object_array_free(ObjectArray** array) {
    if (array == nullptr || *array == nullptr) {
        return;
    }
    object_array_remove_all(*array);
    std::free((*array)->items - (*array)->front);
    std::free(*array);
    *array = nullptr;
}

namespace {

// Moves the elements back to the start of the allocation, which gives the front slots back.
void reclaimFront(ObjectArray* array) {
    if (array->front == 0) {
        return;
    }
    Object** start = array->items - array->front;
    std::memmove(start, array->items, array->count * sizeof(Object*));
    array->items = start;
    array->capacity += array->front;
    array->front = 0;
}

}  // namespace

void object_array_double_capacity(ObjectArray* array) {
    reclaimFront(array);
    array->capacity *= 2;
    array->items = static_cast<Object**>(std::realloc(array->items, array->capacity * sizeof(Object*)));
}

void object_array_ensure_extra_capacity(ObjectArray* array, unsigned int extra) {
    if (array->capacity < array->count + extra) {
        reclaimFront(array);
    }
    while (array->capacity < array->count + extra) {
        object_array_double_capacity(array);
    }
}

namespace {

// The array starts `shift` slots later: the slots before become front slots.
void advanceStart(ObjectArray* array, unsigned int shift) {
    array->items += shift;
    array->front += shift;
    array->capacity -= shift;
    array->count -= shift;
}

void moveSlots(Object** items, unsigned int to, unsigned int from, unsigned int count) {
    if (count > 0) std::memmove(items + to, items + from, count * sizeof(Object*));
}

}  // namespace

unsigned int object_array_compact(ObjectArray* array) {
    if (array->holes == 0) return 0;
    Object** items = array->items;
    const unsigned int count = array->count;
    const unsigned int holes = array->holes;
    // firstHole is a hole; lastHole bounds them (it may be an element after the last slot was
    // dropped). The elements outside the two move in one block, those between are walked.
    const unsigned int first = array->firstHole;
    const unsigned int last = array->lastHole < count ? array->lastHole : count - 1;
    array->holes = 0;
    if (holes == 2 && items[last] == nullptr) {
        // Two holes and nothing between them to walk: each is closed from its own side when
        // that moves fewer, as two removals would.
        const unsigned int before = first, between = last - first - 1, after = count - last - 1;
        if (before + after <= before + between && before + after <= between + after) {
            moveSlots(items, 1, 0, before);
            moveSlots(items, last, last + 1, after);
            advanceStart(array, 1);
            --array->count;
            return before + after;
        }
        if (between + after <= before + between) {
            moveSlots(items, first, first + 1, between);
            moveSlots(items, last - 1, last + 1, after);
            array->count -= 2;
            return between + after;
        }
        moveSlots(items, first + 2, first + 1, between);
        moveSlots(items, 2, 0, before);
        advanceStart(array, 2);
        return before + between;
    }
    unsigned int moved = 0;
    if (count - first <= last + 1) {
        unsigned int to = first;
        for (unsigned int from = first + 1; from <= last; ++from) {
            if (items[from] != nullptr) {
                items[to++] = items[from];
                ++moved;
            }
        }
        moveSlots(items, to, last + 1, count - last - 1);
        array->count = count - holes;
        return moved + (count - last - 1);
    }
    // Towards the end: the slots freed at the start become front slots.
    unsigned int to = last;
    for (unsigned int from = last + 1; from-- > first;) {
        if (items[from] != nullptr) {
            items[to--] = items[from];
            ++moved;
        }
    }
    moveSlots(items, holes, 0, first);
    advanceStart(array, holes);
    return moved + first;
}

void object_array_drop_last(ObjectArray* array, bool release) {
    --array->count;
    Object* object = array->items[array->count];
    // Holes just before the dropped slot go with it: the last slot is never a hole.
    while (array->holes > 0 && array->items[array->count - 1] == nullptr) {
        --array->count;
        --array->holes;
    }
    if (array->holes > 0 && array->lastHole >= array->count) array->lastHole = array->count - 1;
    // Empty: the front slots are given back at no cost.
    if (array->count == 0 && array->front > 0) {
        array->items -= array->front;
        array->capacity += array->front;
        array->front = 0;
    }
    if (release && object != nullptr) object->release();
}

unsigned int object_array_index_of(ObjectArray* array, const Object* object) {
    object_array_compact(array);
    for (unsigned int i = 0; i < array->count; ++i) {
        if (array->items[i] == object) {
            return i;
        }
    }
    return kObjectArrayNotFound;
}

bool object_array_contains(ObjectArray* array, const Object* object) {
    return object_array_index_of(array, object) != kObjectArrayNotFound;
}

void object_array_append(ObjectArray* array, Object* object) {
    if (object != nullptr) {
        object->retain();
    }
    array->items[array->count] = object;
    ++array->count;
}

unsigned int object_array_append_with_resize(ObjectArray* array, Object* object) {
    object_array_ensure_extra_capacity(array, 1);
    object_array_append(array, object);
    return array->count;
}

void object_array_append_array(ObjectArray* array, ObjectArray* other) {
    object_array_compact(other);
    // Counted up front: appending an array to itself copies its elements once.
    const unsigned int otherCount = other->count;
    for (unsigned int i = 0; i < otherCount; ++i) {
        object_array_append(array, other->items[i]);
    }
}

void object_array_append_array_with_resize(ObjectArray* array, ObjectArray* other) {
    object_array_compact(other);
    object_array_ensure_extra_capacity(array, other->count);
    object_array_append_array(array, other);
}

void object_array_insert_at(ObjectArray* array, Object* object, unsigned int index) {
    object_array_compact(array);
    object_array_ensure_extra_capacity(array, 1);
    if (index != array->count) {
        std::memmove(array->items + index + 1, array->items + index,
                     (array->count - index) * sizeof(Object*));
    }
    if (object != nullptr) {
        object->retain();
    }
    array->items[index] = object;
    ++array->count;
}

void object_array_remove_at(ObjectArray* array, unsigned int index, bool release) {
    object_array_compact(array);
    if (release && array->items[index] != nullptr) {
        array->items[index]->release();
    }
    --array->count;
    if (index != array->count) {
        std::memmove(array->items + index, array->items + index + 1,
                     (array->count - index) * sizeof(Object*));
    }
}

void object_array_remove_object(ObjectArray* array, const Object* object, bool release) {
    unsigned int index = object_array_index_of(array, object);
    if (index != kObjectArrayNotFound) {
        object_array_remove_at(array, index, release);
    }
}

void object_array_remove_all(ObjectArray* array) {
    // Holes are null slots, which release nothing.
    array->holes = 0;
    while (array->count > 0) {
        --array->count;
        Object* object = array->items[array->count];
        if (object != nullptr) {
            object->release();
        }
    }
    reclaimFront(array);
}

}  // namespace tessera

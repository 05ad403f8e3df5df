/*
 * Implements a pointer array on malloc and realloc that grows by doubling and does not shrink.
 * Items are plain values, so removing them or freeing the array leaves what they point at
 * untouched.
 */
#include "tessera/base/ValueArray.h"

#include <cstdlib>
#include <cstring>

namespace tessera {

namespace {
void doubleCapacity(ValueArray* array) {
    array->capacity *= 2;
    array->items = static_cast<void**>(std::realloc(array->items, array->capacity * sizeof(void*)));
}
}  // namespace

ValueArray* value_array_new(unsigned int capacity) {
    // Growth doubles the capacity, and zero doubled stays zero, so the smallest array starts with
    // one slot.
    if (capacity == 0) {
        capacity = 1;
    }
    auto* array = static_cast<ValueArray*>(std::malloc(sizeof(ValueArray)));
    array->count = 0;
    array->capacity = capacity;
    array->items = static_cast<void**>(std::malloc(capacity * sizeof(void*)));
    return array;
}

void value_array_free(ValueArray* array) {
    if (array == nullptr) {
        return;
    }
    array->count = 0;
    std::free(array->items);
    std::free(array);
}

void value_array_remove_all(ValueArray* array) {
    array->count = 0;
}

bool value_array_contains(const ValueArray* array, const void* value) {
    for (unsigned int i = 0; i < array->count; ++i) {
        if (array->items[i] == value) {
            return true;
        }
    }
    return false;
}

void value_array_insert_at(ValueArray* array, void* value, unsigned int index) {
    // Growth comes before the shift, which needs the room: with capacity 4 and count 3 it goes to
    // 8, and a slot is still free afterwards.
    if (array->count + 1 == array->capacity) {
        doubleCapacity(array);
    }
    // `index` must not exceed count. Inserting at 1 among 3 items moves items 1 and 2 to slots 2
    // and 3; the ranges overlap, hence memmove.
    if (index != array->count) {
        std::memmove(array->items + index + 1, array->items + index,
                     (array->count - index) * sizeof(void*));
    }
    array->items[index] = value;
    ++array->count;
}

void value_array_append(ValueArray* array, void* value) {
    // No check is needed before the write, because the previous operation left a free slot; the
    // growth below restores it.
    array->items[array->count] = value;
    ++array->count;
    if (array->count >= array->capacity) {
        doubleCapacity(array);
    }
}

void value_array_remove_at(ValueArray* array, unsigned int index) {
    // `index` must be below count. Lowering count first keeps items[i + 1] within the old items:
    // removing 0 of 3 copies 1 to 0, then 2 to 1.
    --array->count;
    for (unsigned int i = index; i < array->count; ++i) {
        array->items[i] = array->items[i + 1];
    }
}

void value_array_remove_value(ValueArray* array, const void* value) {
    for (unsigned int i = 0; i < array->count; ++i) {
        if (array->items[i] == value) {
            // Only the first match goes; later duplicates stay.
            value_array_remove_at(array, i);
            return;
        }
    }
}

}  // namespace tessera

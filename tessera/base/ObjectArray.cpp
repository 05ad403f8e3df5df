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

unsigned int object_array_index_of(const ObjectArray* array, const Object* object) {
    for (unsigned int i = 0; i < array->count; ++i) {
        if (array->items[i] == object) {
            return i;
        }
    }
    return kObjectArrayNotFound;
}

bool object_array_contains(const ObjectArray* array, const Object* object) {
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

void object_array_append_array(ObjectArray* array, const ObjectArray* other) {
    // Counted up front: appending an array to itself copies its elements once.
    const unsigned int otherCount = other->count;
    for (unsigned int i = 0; i < otherCount; ++i) {
        object_array_append(array, other->items[i]);
    }
}

void object_array_append_array_with_resize(ObjectArray* array, const ObjectArray* other) {
    object_array_ensure_extra_capacity(array, other->count);
    object_array_append_array(array, other);
}

void object_array_insert_at(ObjectArray* array, Object* object, unsigned int index) {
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
    if (release && array->items[index] != nullptr) {
        array->items[index]->release();
    }
    --array->count;
    if (index != array->count) {
        std::memmove(array->items + index, array->items + index + 1,
                     (array->count - index) * sizeof(Object*));
    }
}

void object_array_remove_at_shorter_side(ObjectArray* array, unsigned int index, bool release) {
    if (index >= array->count / 2) {
        object_array_remove_at(array, index, release);
        return;
    }
    if (release && array->items[index] != nullptr) {
        array->items[index]->release();
    }
    std::memmove(array->items + 1, array->items, index * sizeof(Object*));
    ++array->items;
    ++array->front;
    --array->capacity;
    --array->count;
}

void object_array_remove_object(ObjectArray* array, const Object* object, bool release) {
    unsigned int index = object_array_index_of(array, object);
    if (index != kObjectArrayNotFound) {
        object_array_remove_at(array, index, release);
    }
}

void object_array_remove_all(ObjectArray* array) {
    while (array->count > 0) {
        --array->count;
        Object* object = array->items[array->count];
        if (object != nullptr) {
            object->release();
        }
    }
}

}  // namespace tessera

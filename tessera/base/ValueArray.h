#pragma once
// A growable array of plain pointer-sized values, without reference counting: the list type of the
// scheduler, the input dispatchers and the tile maps. It always keeps at least one free slot.
#include <cstdint>

namespace tessera {

struct ValueArray {
    unsigned int count;
    unsigned int capacity;  // never 0; count < capacity after every operation
    void** items;
};

ValueArray* value_array_new(unsigned int capacity);
void value_array_free(ValueArray* array);
void value_array_remove_all(ValueArray* array);
bool value_array_contains(const ValueArray* array, const void* value);
void value_array_insert_at(ValueArray* array, void* value, unsigned int index);
void value_array_append(ValueArray* array, void* value);
void value_array_remove_at(ValueArray* array, unsigned int index);
void value_array_remove_value(ValueArray* array, const void* value);

}  // namespace tessera

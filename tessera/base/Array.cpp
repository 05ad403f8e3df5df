/*
 * Wraps the object_array functions in an engine object that owns one ObjectArray through data. The
 * constructor already allocates that storage, so an Array is usable with or without an init call.
 * In-place removals can leave holes in the storage, and methods that work from the count or the
 * items directly compact it first.
 */
#include "tessera/base/Array.h"

#include <cstdarg>

#include "tessera/base/DataVisitor.h"
#include "tessera/base/Create.h"

namespace tessera {

Array::Array() : data(object_array_new(1)) {}

Array::~Array() {
    object_array_free(&data);
}

Array* Array::create() {
    return newAutoreleased<Array>();
}

Array* Array::createWithCapacity(unsigned int capacity) {
    return makeAutoreleased<Array>(&Array::initWithCapacity, capacity);
}

Array* Array::createWithObjects(Object* first, ...) {
    Array* array = create();
    if (first == nullptr) {
        // The destructor takes the array out of the pool again.
        delete array;
        return nullptr;
    }
    array->addObject(first);
    va_list arguments;
    va_start(arguments, first);
    // The first null ends the list, so the arguments A, B, null, C, null give an array of A and B.
    for (Object* object = va_arg(arguments, Object*); object != nullptr;
         object = va_arg(arguments, Object*)) {
        array->addObject(object);
    }
    va_end(arguments);
    return array;
}

Array* Array::createWithArray(Array* other) {
    return other->clone();
}

bool Array::init() {
    return initWithCapacity(1);
}

bool Array::initWithCapacity(unsigned int capacity) {
    // The storage from the constructor or an earlier init has to go first, or it would leak when
    // data is overwritten.
    object_array_free(&data);
    data = object_array_new(capacity);
    return true;
}

unsigned int Array::getIndexOfObject(const Object* object) const {
    return object_array_index_of(data, object);
}

Object* Array::getLastObject() const {
    // Closing the holes first makes count - 1 the position of the last remaining object. This
    // happens even though the method is const, so a read can shift items.
    object_array_compact(data);
    return data->count > 0 ? data->items[data->count - 1] : nullptr;
}

bool Array::containsObject(const Object* object) const {
    return object_array_contains(data, object);
}

void Array::addObject(Object* object) {
    object_array_append_with_resize(data, object);
}

void Array::addObjectsFromArray(Array* other) {
    object_array_append_array_with_resize(data, other->data);
}

void Array::insertObject(Object* object, unsigned int index) {
    object_array_insert_at(data, object, index);
}

void Array::removeObject(Object* object, bool releaseObject) {
    // Passing false for releaseObject leaves the array's reference outstanding, for a caller that
    // accounts for it elsewhere.
    object_array_remove_object(data, object, releaseObject);
}

void Array::removeObjectAtIndex(unsigned int index, bool releaseObject) {
    object_array_remove_at(data, index, releaseObject);
}

void Array::removeLastObject(bool releaseObject) {
    // Compacting must precede the count test. The count is unsigned, so on an empty array count -
    // 1 would wrap to a huge index.
    object_array_compact(data);
    // An empty array has no last object (as getLastObject answers); there is nothing to remove.
    if (data->count == 0) {
        return;
    }
    object_array_remove_at(data, data->count - 1, releaseObject);
}

void Array::removeAllObjects() {
    object_array_remove_all(data);
}

void Array::replaceObjectAtIndex(unsigned int index, Object* object) {
    // Inserting before removing keeps the new object retained even when it is the one being
    // replaced. Replacing index 1 of A, B, C with X gives A, X, B, C, and removing index 2 then
    // leaves A, X, C.
    object_array_insert_at(data, object, index);
    object_array_remove_at(data, index + 1, true);
}

void Array::acceptVisitor(DataVisitor& visitor) {
    visitor.visit(this);
}

Array* Array::clone() {
    object_array_compact(data);
    // An empty source still asks for a capacity of 1, as init does.
    auto* copy = makeAutoreleased<Array>(&Array::initWithCapacity, data->count > 0 ? data->count : 1);
    for (unsigned int i = 0; i < data->count; ++i) {
        Object* element = data->items[i];
        if (element == nullptr) {
            break;
        }
        // Nested arrays and dictionaries are clonable too, so their contents are copied in turn.
        // Three elements of which one is not clonable give a copy with two.
        if (auto* clonable = dynamic_cast<Clonable*>(element)) {
            if (Object* elementCopy = clonable->clone()) {
                copy->addObject(elementCopy);
            }
        }
    }
    return copy;
}

}  // namespace tessera

/*
 * Maps string or integer keys to retained objects in a uthash table headed by _elements. The first
 * setObject fixes the key kind, which removals do not reset, and lookups with the other kind then
 * return null. Each entry is a heap-allocated DictElement that carries its own key and one
 * reference to its value. storeElement takes that reference, and removeObjectForElement or
 * removeAllObjects gives it back.
 */
#include "tessera/base/Dictionary.h"

#include <cstring>

#include "tessera/base/Array.h"
#include "tessera/base/DataVisitor.h"
#include "tessera/base/Integer.h"
#include "tessera/base/String.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/base/Create.h"

namespace tessera {

DictElement::DictElement(const char* key, std::size_t length, Object* object)
    : _intKey(0), _object(object), hh() {
    // The length is not checked here: the caller keeps it within kMaxKeyLength, as setObject does.
    // Copying by length also preserves zero bytes inside a key.
    std::memcpy(_strKey, key, length);
    _strKey[length] = '\0';
}

DictElement::DictElement(intptr_t key, Object* object) : _intKey(key), _object(object), hh() {
    _strKey[0] = '\0';
}

Dictionary::Dictionary() = default;

Dictionary::~Dictionary() {
    removeAllObjects();
}

Dictionary* Dictionary::create() {
    return newAutoreleased<Dictionary>();
}

Dictionary* Dictionary::createWithDictionary(Dictionary* other) {
    return other->clone();
}

Dictionary* Dictionary::newWithContentsOfFile(const char* path) {
    return FileUtils::getInstance()->createDictionaryWithContentsOfFile(path);
}

Dictionary* Dictionary::createWithContentsOfFile(const char* path) {
    Dictionary* dictionary = newWithContentsOfFile(path);
    if (dictionary != nullptr) {
        // newWithContentsOfFile leaves the reference with its caller, and this hands it to the
        // pool.
        dictionary->autorelease();
    }
    return dictionary;
}

unsigned int Dictionary::count() const {
    return HASH_COUNT(_elements);
}

DictElement* Dictionary::findElement(const char* key, std::size_t length) const {
    DictElement* element = nullptr;
    if (_elements != nullptr) {
        // The match covers exactly length bytes, so the key needs no terminator and "ab" does not
        // match "abc".
        HASH_FIND(hh, _elements, key, static_cast<unsigned>(length), element);
    }
    return element;
}

DictElement* Dictionary::findElement(intptr_t key) const {
    DictElement* element = nullptr;
    if (_elements != nullptr) {
        // Integer keys are hashed by their bytes, so the width here must equal the one used in
        // addElement.
        HASH_FIND(hh, _elements, &key, static_cast<unsigned>(sizeof(intptr_t)), element);
    }
    return element;
}

void Dictionary::addElement(DictElement* element, std::size_t keyLength) {
    // The key kind picks the key field, so setObject must settle it before an element is added.
    // The table keeps a pointer to the string key, which is why it points into the element and not
    // at the caller's text.
    if (_keyKind == kKeyKindString) {
        HASH_ADD_KEYPTR(hh, _elements, element->_strKey, static_cast<unsigned>(keyLength), element);
    } else {
        HASH_ADD(hh, _elements, _intKey, static_cast<unsigned>(sizeof(intptr_t)), element);
    }
}

Object* Dictionary::objectForKey(const std::string& key) const {
    if (_keyKind != kKeyKindString) {
        return nullptr;
    }
    DictElement* element = findElement(key.data(), key.size());
    return element != nullptr ? element->_object : nullptr;
}

Object* Dictionary::objectForKey(intptr_t key) const {
    if (_keyKind != kKeyKindInteger) {
        return nullptr;
    }
    DictElement* element = findElement(key);
    return element != nullptr ? element->_object : nullptr;
}

String* Dictionary::valueForKey(const std::string& key) const {
    // A missing key, a value that is not a String and an integer-keyed dictionary all take the
    // same fallback, a newly created String.
    if (auto* text = dynamic_cast<String*>(objectForKey(key))) {
        return text;
    }
    return String::create("");
}

void Dictionary::setObject(Object* value, const std::string& key) {
    if (_keyKind == kKeyKindUnset) {
        _keyKind = kKeyKindString;
    }
    // A longer key is kept as its last characters. The lookup uses that stored form, so setting
    // the same long key twice replaces the entry instead of adding a second one under one key.
    const char* text = key.data();
    std::size_t length = key.size();
    if (length > DictElement::kMaxKeyLength) {
        text += length - DictElement::kMaxKeyLength;
        length = DictElement::kMaxKeyLength;
    }
    // The element is built by a callback, so none is allocated when the same value is already
    // stored under the key.
    storeElement(findElement(text, length), value, [&] { return new DictElement(text, length, value); }, length);
}

void Dictionary::setObject(Object* value, intptr_t key) {
    if (_keyKind == kKeyKindUnset) {
        _keyKind = kKeyKindInteger;
    }
    storeElement(findElement(key), value, [&] { return new DictElement(key, value); }, sizeof(intptr_t));
}

// Replacing keeps the old value alive until the new element is in, so a value that owns the
// dictionary (or is shared with another key) is never freed mid-update.
void Dictionary::storeElement(DictElement* existing, Object* value, const std::function<DictElement*()>& make,
                              std::size_t keyLength) {
    // Storing the same object again changes neither its reference count nor its place in the
    // table.
    if (existing != nullptr && existing->_object == value) {
        return;
    }
    Object* old = existing ? existing->_object : nullptr;
    if (old) {
        // If the table held the only reference, the count goes 1 to 2 here, back to 1 in the
        // removal and to 0 at the final release, when the new entry is already in. The replacement
        // is a new element, so it moves to the end of the iteration order.
        old->retain();
        removeObjectForElement(existing);
    }
    value->retain();
    addElement(make(), keyLength);
    if (old) {
        old->release();
    }
}

void Dictionary::removeObjectForKey(const std::string& key) {
    if (_keyKind != kKeyKindString) {
        return;
    }
    removeObjectForElement(findElement(key.data(), key.size()));
}

void Dictionary::removeObjectForKey(intptr_t key) {
    if (_keyKind != kKeyKindInteger) {
        return;
    }
    removeObjectForElement(findElement(key));
}

void Dictionary::removeObjectForElement(DictElement* element) {
    if (element == nullptr) {
        return;
    }
    // The element leaves the table before its value is released, so code run by the value's
    // destructor can no longer find it.
    HASH_DEL(_elements, element);
    element->_object->release();
    delete element;
}

void Dictionary::removeObjectsForKeys(Array* keys) {
    if (keys == nullptr) {
        return;
    }
    for (unsigned int i = 0; i < keys->count(); ++i) {
        Object* key = keys->getObjectAtIndex(i);
        if (key == nullptr) {
            break;
        }
        // Only String entries count as keys here; other objects in the list are passed over.
        if (auto* text = dynamic_cast<String*>(key)) {
            removeObjectForKey(text->getString());
        }
    }
}

void Dictionary::removeAllObjects() {
    // Always the first element, read again after every release: a value's destructor may remove
    // (or add) other keys, and no pointer into the table is kept across it.
    while (_elements != nullptr) {
        DictElement* element = _elements;
        // Removing the last element sets _elements to null, which ends the loop.
        HASH_DEL(_elements, element);
        Object* value = element->_object;
        delete element;
        value->release();
    }
}

Array* Dictionary::allKeysForObject(Object* value) const {
    // An empty dictionary answers null, while one that has entries but no match answers an empty
    // array. Values are compared by address, so an equal but separate object does not match.
    if (_elements == nullptr) {
        return nullptr;
    }
    Array* keys = Array::createWithCapacity(count());
    for (DictElement* element = _elements; element != nullptr; element = element->getNext()) {
        if (element->_object != value) {
            continue;
        }
        if (_keyKind == kKeyKindString) {
            // The stored length is used instead of the terminator, so a key containing a zero byte
            // comes back whole.
            keys->addObject(String::create(std::string(element->_strKey, element->hh.keylen)));
        } else {
            keys->addObject(Integer::create(static_cast<int>(element->_intKey)));
        }
    }
    return keys;
}

void Dictionary::acceptVisitor(DataVisitor& visitor) {
    visitor.visit(this);
}

Dictionary* Dictionary::clone() {
    Dictionary* copy = create();
    for (DictElement* element = _elements; element != nullptr; element = element->getNext()) {
        // Entries whose value cannot be cloned are left out, so the copy may be smaller than the
        // source. Values that are containers are cloned in turn.
        auto* clonable = dynamic_cast<Clonable*>(element->_object);
        if (clonable == nullptr) {
            continue;
        }
        Object* valueCopy = clonable->clone();
        if (valueCopy == nullptr) {
            continue;
        }
        if (_keyKind == kKeyKindString) {
            // The copy starts with no key kind and takes it from the first entry stored, so a copy
            // that receives no entries still accepts either kind.
            copy->setObject(valueCopy, std::string(element->_strKey, element->hh.keylen));
        } else {
            copy->setObject(valueCopy, element->_intKey);
        }
    }
    return copy;
}

}  // namespace tessera

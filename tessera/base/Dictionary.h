#pragma once
// Hashed map of retained objects under string keys or integer keys (one kind per dictionary, fixed
// by the first insertion). Elements keep insertion order; replacing a key's value moves the key to
// the end of that order.
#include <cstdint>
#include <functional>
#include <string>

#include <uthash.h>

#include "tessera/base/Clonable.h"
#include "tessera/base/Object.h"

namespace tessera {

class Array;
class String;

class DictElement {
public:
    // Longer string keys are stored as their last kMaxKeyLength characters.
    static constexpr std::size_t kMaxKeyLength = 256;

    const char* getStrKey() const { return _strKey; }
    intptr_t getIntKey() const { return _intKey; }
    Object* getObject() const { return _object; }
    // The next element in insertion order, null after the last.
    DictElement* getNext() const { return static_cast<DictElement*>(hh.next); }

private:
    friend class Dictionary;
    DictElement(const char* key, std::size_t length, Object* object);
    DictElement(intptr_t key, Object* object);

    char _strKey[kMaxKeyLength + 1];
    intptr_t _intKey;
    Object* _object;

public:
    UT_hash_handle hh;  // the hash library's handle; keyed on _strKey or _intKey
};

class Dictionary : public Object, public Clonable {
public:
    enum KeyKind { kKeyKindUnset = 0, kKeyKindString = 1, kKeyKindInteger = 2 };

    // An empty dictionary owned by the caller.
    Dictionary();
    ~Dictionary() override;

    static Dictionary* create();
    // The clone of `other`.
    static Dictionary* createWithDictionary(Dictionary* other);
    // Read from a property-list file; reference count 1, owned by the caller. Null when the file
    // cannot be read as a dictionary.
    static Dictionary* newWithContentsOfFile(const char* path);
    // The same, autoreleased.
    static Dictionary* createWithContentsOfFile(const char* path);

    unsigned int count() const;
    KeyKind getKeyKind() const { return _keyKind; }

    Object* objectForKey(const std::string& key) const;
    Object* objectForKey(intptr_t key) const;
    // The value when it is a String; else a new autoreleased empty String.
    String* valueForKey(const std::string& key) const;

    void setObject(Object* value, const std::string& key);
    void setObject(Object* value, intptr_t key);

    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(intptr_t key);
    void removeObjectForElement(DictElement* element);
    // Removes the entries whose string keys are the texts of the Strings of `keys`.
    void removeObjectsForKeys(Array* keys);
    // Removes everything (releasing each value); the key kind stays.
    void removeAllObjects();

    // A new autoreleased array of a new String (or Integer) per key holding that very value;
    // null when the dictionary is empty.
    Array* allKeysForObject(Object* value) const;

    // Iteration in insertion order: for (auto* e = d->firstElement(); e; e = e->getNext()).
    DictElement* firstElement() const { return _elements; }

    void acceptVisitor(DataVisitor& visitor) override;
    // A new autoreleased dictionary of the clones of the clonable values.
    Dictionary* clone() override;

private:
    DictElement* findElement(const char* key, std::size_t length) const;
    DictElement* findElement(intptr_t key) const;
    void addElement(DictElement* element, std::size_t keyLength);
    void storeElement(DictElement* existing, Object* value, const std::function<DictElement*()>& make,
                      std::size_t keyLength);

    DictElement* _elements = nullptr;
    KeyKind _keyKind = kKeyKindUnset;
};

}  // namespace tessera

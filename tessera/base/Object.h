#pragma once
// Base of every engine object: an id, an optional script-side id, a reference count and the number
// of times the object currently sits in an autorelease pool.
#include <cstdint>

namespace tessera {

class DataVisitor;

class Object {
public:
    Object();
    virtual ~Object();

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True exactly when `other` is this very object.
    virtual bool isEqual(const Object* other);
    // Calls the visitor's generic visitObject(this); value and container classes override it.
    virtual void acceptVisitor(DataVisitor& visitor);
    // Per-frame operation of scheduled objects; does nothing here.
    virtual void update(float seconds);

    void retain();
    // Deletes the object (through its virtual destructor) when the count reaches zero.
    void release();
    // Hands the caller's reference to the current autorelease pool; returns this.
    Object* autorelease();

    unsigned int retainCount() const { return _referenceCount; }
    unsigned int autoreleaseCount() const { return _autoreleaseCount; }

    // Consecutive in construction order, starting at 1; never reused.
    unsigned int getObjectId() const { return _objectId; }
    // 0 means the script engine has stored no id of its own.
    int getScriptObjectId() const { return _scriptObjectId; }
    void setScriptObjectId(int id) { _scriptObjectId = id; }

private:
    friend class AutoreleasePool;
    friend class PoolManager;

    unsigned int _objectId;
    int _scriptObjectId = 0;
    unsigned int _referenceCount = 1;
    unsigned int _autoreleaseCount = 0;
};

}  // namespace tessera

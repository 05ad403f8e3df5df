#pragma once
// Unordered membership of retained objects (the touches of one touch event), kept in address order.
// A member is released when it leaves the set: by removeObject, by removeAllObjects and when the
// set is destroyed.
#include <set>

#include "tessera/base/Object.h"

namespace tessera {

class Set : public Object {
public:
    using Members = std::set<Object*>;
    using const_iterator = Members::const_iterator;

    Set();
    ~Set() override;

    static Set* create();
    // A new set holding the same members (each retained once more), owned by the caller.
    Set* copy() const;
    Set* mutableCopy() const;

    int count() const { return static_cast<int>(_members.size()); }
    bool containsObject(Object* object) const;
    // The first non-null member in address order; null when empty.
    Object* anyObject() const;

    // Retains and inserts the object unless it is already a member.
    void addObject(Object* object);
    // Erases the object and, when it was a member, releases it.
    void removeObject(Object* object);
    // Erases every member, releasing each once.
    void removeAllObjects();

    const_iterator begin() const { return _members.begin(); }
    const_iterator end() const { return _members.end(); }

    void acceptVisitor(DataVisitor& visitor) override;

private:
    Members _members;
};

}  // namespace tessera

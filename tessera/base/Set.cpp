#include "tessera/base/Set.h"

#include "tessera/base/DataVisitor.h"
#include "tessera/base/Create.h"

namespace tessera {

Set::Set() = default;

Set::~Set() {
    // Members leave with the set: a touch set would otherwise leak every touch it held.
    removeAllObjects();
}

Set* Set::create() {
    return newAutoreleased<Set>();
}

Set* Set::copy() const {
    auto* set = new Set();
    for (Object* member : _members) {
        set->addObject(member);
    }
    return set;
}

Set* Set::mutableCopy() const {
    return copy();
}

bool Set::containsObject(Object* object) const {
    return _members.find(object) != _members.end();
}

Object* Set::anyObject() const {
    for (Object* member : _members) {
        if (member != nullptr) {
            return member;
        }
    }
    return nullptr;
}

void Set::addObject(Object* object) {
    if (_members.find(object) != _members.end()) {
        return;
    }
    if (object != nullptr) {
        object->retain();
    }
    _members.insert(object);
}

void Set::removeObject(Object* object) {
    if (_members.erase(object) > 0 && object != nullptr) {
        object->release();
    }
}

void Set::removeAllObjects() {
    // Taken out first: a member's destructor may reach this set again.
    Members members;
    members.swap(_members);
    for (Object* member : members) {
        if (member != nullptr) {
            member->release();
        }
    }
}

void Set::acceptVisitor(DataVisitor& visitor) {
    visitor.visit(this);
}

}  // namespace tessera

#include "tessera/base/Object.h"

#include <atomic>
#include <unordered_map>

#include "tessera/base/DataVisitor.h"
#include "tessera/base/PoolManager.h"
#include "tessera/base/ScriptEngineManager.h"
#include "tessera/base/WeakRef.h"

namespace tessera {

namespace {
// Worker threads create objects too (decoded images, network replies), so the counter is atomic.
std::atomic<unsigned int> s_lastObjectId{0};
}  // namespace

Object::Object() : _objectId(s_lastObjectId.fetch_add(1, std::memory_order_relaxed) + 1) {}

Object::~Object() {
    // Objects deleted without a last release (a failed init's) end their weak references here.
    weak_detail::objectEnds(this);
    if (_autoreleaseCount != 0) {
        PoolManager::sharedPoolManager()->removeObject(this);
    }
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->installedEngine();
    if (engine == nullptr) {
        return;
    }
    if (_scriptObjectId != 0 || engine->getScriptKind() == kScriptKindJavaScript) {
        engine->removeProxiesOfObject(this);
    }
}

bool Object::isEqual(const Object* other) {
    return other == this;
}

void Object::acceptVisitor(DataVisitor& visitor) {
    visitor.visitObject(this);
}

void Object::update(float) {}

void Object::retain() {
    ++_referenceCount;
}

void Object::release() {
    --_referenceCount;
    if (_referenceCount == 0) {
        // Weak references read null before any destructor runs, so nothing the destructors
        // reach finds the object half gone.
        weak_detail::objectEnds(this);
        delete this;
    }
}

Object* Object::autorelease() {
    PoolManager::sharedPoolManager()->addObject(this);
    return this;
}

}  // namespace tessera

// ---- weak references (WeakRef.h) ----

namespace tessera::weak_detail {

namespace {

// The first watcher of each watched object. Never destroyed, so objects that end during the
// process's exit still find it.
std::unordered_map<const Object*, Link*>& watchers() {
    static auto* table = new std::unordered_map<const Object*, Link*>();
    return *table;
}

}  // namespace

void attach(Link* link, Object* object) {
    Link*& first = watchers()[object];
    link->object = object;
    link->previous = nullptr;
    link->next = first;
    if (first) first->previous = link;
    first = link;
}

void detach(Link* link) {
    if (link->object == nullptr) return;
    if (link->next) link->next->previous = link->previous;
    if (link->previous) {
        link->previous->next = link->next;
    } else if (link->next) {
        watchers()[link->object] = link->next;
    } else {
        watchers().erase(link->object);
    }
    link->object = nullptr;
    link->previous = link->next = nullptr;
}

void objectEnds(Object* object) {
    auto& table = watchers();
    if (table.empty()) return;
    auto found = table.find(object);
    if (found == table.end()) return;
    for (Link* link = found->second; link != nullptr;) {
        Link* next = link->next;
        link->object = nullptr;
        link->previous = link->next = nullptr;
        link = next;
    }
    table.erase(found);
}

}  // namespace tessera::weak_detail

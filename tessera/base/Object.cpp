#include "tessera/base/Object.h"

#include <atomic>

#include "tessera/base/DataVisitor.h"
#include "tessera/base/PoolManager.h"
#include "tessera/base/ScriptEngineManager.h"

namespace tessera {

namespace {
// Worker threads create objects too (decoded images, network replies), so the counter is atomic.
std::atomic<unsigned int> s_lastObjectId{0};
}  // namespace

Object::Object() : _objectId(s_lastObjectId.fetch_add(1, std::memory_order_relaxed) + 1) {}

Object::~Object() {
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
        delete this;
    }
}

Object* Object::autorelease() {
    PoolManager::sharedPoolManager()->addObject(this);
    return this;
}

}  // namespace tessera

#include "tessera/base/PoolManager.h"

#include "tessera/base/Array.h"

namespace tessera {

namespace {
PoolManager* s_poolManager = nullptr;
}  // namespace

PoolManager* PoolManager::sharedPoolManager() {
    if (s_poolManager == nullptr) {
        s_poolManager = new PoolManager();
    }
    return s_poolManager;
}

void PoolManager::purgePoolManager() {
    delete s_poolManager;
}

PoolManager::PoolManager() : _poolStack(new Array()) {
    _poolStack->initWithCapacity(1);
}

PoolManager::~PoolManager() {
    // Objects destroyed while the pools are cleared still find this manager through the singleton.
    finalize();
    _currentPool = nullptr;
    if (_poolStack->count() > 0) {
        _poolStack->removeObjectAtIndex(0);
    }
    delete _poolStack;
    s_poolManager = nullptr;
}

void PoolManager::push() {
    AutoreleasePool* pool = new AutoreleasePool();
    _currentPool = pool;
    _poolStack->addObject(pool);
    pool->release();
}

void PoolManager::pop() {
    if (_currentPool == nullptr) {
        return;
    }
    unsigned int poolCount = _poolStack->count();
    _currentPool->clear();
    if (poolCount < 2) {
        return;
    }
    _poolStack->removeObjectAtIndex(poolCount - 1);
    _currentPool = static_cast<AutoreleasePool*>(_poolStack->getObjectAtIndex(poolCount - 2));
}

void PoolManager::addObject(Object* object) {
    if (_currentPool == nullptr) {
        push();
    }
    _currentPool->addObject(object);
}

void PoolManager::removeObject(Object* object) {
    // An object autoreleased into an older pool may be destroyed while a newer pool is current;
    // leaving it in the older pool would have that pool's clear release freed memory.
    unsigned int remaining = object->_autoreleaseCount;
    for (unsigned int i = _poolStack->count(); i > 0 && remaining > 0; --i) {
        auto* pool = static_cast<AutoreleasePool*>(_poolStack->getObjectAtIndex(i - 1));
        remaining -= pool->removeOccurrences(object, remaining);
    }
}

void PoolManager::finalize() {
    for (unsigned int i = 0; i < _poolStack->count(); ++i) {
        static_cast<AutoreleasePool*>(_poolStack->getObjectAtIndex(i))->clear();
    }
}

unsigned int PoolManager::getPoolCount() const {
    return _poolStack->count();
}

}  // namespace tessera

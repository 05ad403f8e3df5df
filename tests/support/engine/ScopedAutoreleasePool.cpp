/*
 * Releases autoreleased objects within a test, by popping the current pool on request and clearing
 * it at scope end.
 */
#include "tests/support/engine/ScopedAutoreleasePool.h"

#include "tessera/base/PoolManager.h"

namespace vorta::test {

ScopedAutoreleasePool::~ScopedAutoreleasePool() {
    if (tessera::AutoreleasePool* pool = tessera::PoolManager::sharedPoolManager()->getCurrentPool()) pool->clear();
}

void ScopedAutoreleasePool::drain() { tessera::PoolManager::sharedPoolManager()->pop(); }

}  // namespace vorta::test

#pragma once
// The stack of autorelease pools. The director pushes the first pool and pops once at the end of
// every frame; a caller may push a pool of its own around a burst of work and pop it afterwards.
#include "tessera/base/AutoreleasePool.h"

namespace tessera {

class PoolManager {
public:
    static PoolManager* sharedPoolManager();
    // Deletes the singleton (every pool cleared, bottom first); the next call makes a new one.
    static void purgePoolManager();

    // Makes a new pool current; the stack holds the only reference to it.
    void push();
    // Clears the current pool; when more than one pool is on the stack, drops the current one and
    // makes the previous one current. The last pool is never removed.
    void pop();
    // The body of Object::autorelease: the object's reference moves into the current pool.
    void addObject(Object* object);
    // Called by the destructor of an autoreleased object: every pool on the stack (top first)
    // gives up its occurrences of the object, without releasing it.
    void removeObject(Object* object);
    // Clears every pool on the stack, from the bottom to the top.
    void finalize();

    AutoreleasePool* getCurrentPool() const { return _currentPool; }
    // Number of pools on the stack.
    unsigned int getPoolCount() const;

private:
    PoolManager();
    ~PoolManager();
    PoolManager(const PoolManager&) = delete;
    PoolManager& operator=(const PoolManager&) = delete;

    Array* _poolStack;
    AutoreleasePool* _currentPool = nullptr;
};

}  // namespace tessera

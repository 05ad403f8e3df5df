#pragma once
// The engine's factory pattern in one place: make the object, run its init, delete it when init
// fails, otherwise hand it to the autorelease pool.
#include <utility>

#include "tessera/base/Retained.h"

namespace tessera {

// Makes the objects for the helpers below; a class whose constructor is not public (so that only
// its factories make it) declares `friend struct CreateAccess;`.
struct CreateAccess {
    template <typename T, typename... Args>
    static T* make(Args&&... args) {
        return new T(std::forward<Args>(args)...);
    }
};

// `makeOwned<T>(&T::initWithX, a, b)`: new T, (obj->*init)(a, b); null when init is false. The
// caller holds the one reference (for the few places that hand it on instead of autoreleasing).
template <typename T, typename Init, typename... Args>
T* makeOwned(Init init, Args&&... args) {
    T* object = CreateAccess::make<T>();
    if (!(object->*init)(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    return object;
}

// `makeRetained<T>(&T::initWithX, a, b)`: makeOwned, its one reference held by the Retained (empty
// when init is false). For objects an owner keeps for itself that should never pass through the
// main thread's autorelease pool (such as those made on a worker thread).
template <typename T, typename Init, typename... Args>
Retained<T> makeRetained(Init init, Args&&... args) {
    return adoptRetained(makeOwned<T>(init, std::forward<Args>(args)...));
}

// `makeAutoreleased<T>(&T::initWithX, a, b)`: makeOwned, then into the autorelease pool.
template <typename T, typename Init, typename... Args>
T* makeAutoreleased(Init init, Args&&... args) {
    T* object = makeOwned<T>(init, std::forward<Args>(args)...);
    if (object) object->autorelease();
    return object;
}

// `makeAutoreleased<T>()`: new T with plain `init()`.
template <typename T>
T* makeAutoreleased() {
    return makeAutoreleased<T>(&T::init);
}

// An autoreleased object that needs no init (constructed from `args`).
template <typename T, typename... Args>
T* newAutoreleased(Args&&... args) {
    T* object = CreateAccess::make<T>(std::forward<Args>(args)...);
    object->autorelease();
    return object;
}

// `keptAfterInit<T>(&T::initWithX, a, b)`: new T and its init, autoreleased whatever init says,
// for the few classes whose create hands out an object that refused its parameters.
template <typename T, typename Init, typename... Args>
T* keptAfterInit(Init init, Args&&... args) {
    auto* object = newAutoreleased<T>();
    (object->*init)(std::forward<Args>(args)...);
    return object;
}

}  // namespace tessera

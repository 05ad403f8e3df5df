#pragma once
// Objects the audio engine keeps for itself (the shared manager and its parts, also made on an
// operation-queue thread) never pass through the main thread's autorelease pool: they start as
// the one reference of a Retained.
#include <utility>

#include "tessera/base/Retained.h"

namespace TesseraAudio {

// Takes over the creation reference of an object just made with new.
template <typename T>
tessera::Retained<T> adoptOwned(T* created) {
  tessera::Retained<T> owned(created);
  if (created) created->release();  // the Retained now holds the creation reference
  return owned;
}

// New T, (obj->*init)(args...); empty when init fails.
template <typename T, typename Init, typename... Args>
tessera::Retained<T> makeOwned(Init init, Args&&... args) {
  T* object = new T();
  if (!(object->*init)(std::forward<Args>(args)...)) {
    delete object;
    return {};
  }
  return adoptOwned(object);
}

}  // namespace TesseraAudio

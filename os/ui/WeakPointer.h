#pragma once
// A weak link to a delegate or target given as an interface: the object behind it must be an
// os::Object (so its destruction is seen); the link reads null once that object is gone.
#include "os/values/Object.h"

namespace os::ui {

template <class T>
class WeakPointer {
 public:
  WeakPointer() = default;
  WeakPointer(T* p) { *this = p; }
  WeakPointer& operator=(T* p) {
    ptr_ = p;
    auto* object = dynamic_cast<Object*>(p);
    life_ = Weak<Object>(object);
    plain_ = p && !object;
    return *this;
  }
  // Null when the object is gone. Interfaces not made by an os::Object are kept as given.
  T* get() const {
    if (!ptr_) return nullptr;
    if (plain_) return ptr_;
    return life_.expired() ? nullptr : ptr_;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }

 private:
  T* ptr_ = nullptr;
  Weak<Object> life_;
  bool plain_ = false;
};

}  // namespace os::ui

#include "os/values/Object.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace os {

Object::~Object() = default;

void Object::release() const {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  std::shared_ptr<detail::WeakBlock> block;
  {
    std::lock_guard<std::mutex> lock(weakMutex_);
    block = weak_;
  }
  if (block) {
    // A weak reference locking now either took its reference before the count reached zero
    // (and then this release is not the last) or finds no target.
    std::lock_guard<std::mutex> lock(block->mutex);
    block->target = nullptr;
  }
  delete this;
}

bool Object::tryRetain() const {
  long n = refs_.load(std::memory_order_relaxed);
  while (n > 0) {
    if (refs_.compare_exchange_weak(n, n + 1, std::memory_order_acq_rel)) return true;
  }
  return false;
}

bool Object::soleReference() const {
  if (refs_.load(std::memory_order_acquire) != 1) return false;
  std::lock_guard<std::mutex> lock(weakMutex_);
  return !weak_;
}

std::shared_ptr<detail::WeakBlock> Object::weakBlock() const {
  std::lock_guard<std::mutex> lock(weakMutex_);
  if (!weak_) {
    weak_ = std::make_shared<detail::WeakBlock>();
    weak_->target = const_cast<Object*>(this);
  }
  return weak_;
}

std::string Object::description() const {
  int status = 0;
  const char* mangled = typeid(*this).name();
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  char buf[64];
  std::snprintf(buf, sizeof buf, ": %p>", static_cast<const void*>(this));
  std::string out = "<" + std::string(status == 0 && demangled ? demangled : mangled) + buf;
  std::free(demangled);
  return out;
}

}  // namespace os

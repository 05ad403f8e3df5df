#include "os/values/Object.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace os {

Object::~Object() {
  if (detail::WeakBlock* block = weak_.load(std::memory_order_acquire)) detail::dropWeakBlock(block);
}

void Object::release() const {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  if (detail::WeakBlock* block = weak_.load(std::memory_order_acquire)) {
    // A weak reference locking now either took its reference before the count reached zero
    // (and then this release is not the last) or finds no target.
    std::lock_guard<std::mutex> lock(block->mutex);
    block->target = nullptr;
  }
  delete this;
}

bool Object::tryRetain() const {
  std::int32_t n = refs_.load(std::memory_order_relaxed);
  while (n > 0) {
    if (refs_.compare_exchange_weak(n, n + 1, std::memory_order_acq_rel)) return true;
  }
  return false;
}

detail::WeakBlock* Object::weakBlock() const {
  detail::WeakBlock* block = weak_.load(std::memory_order_acquire);
  if (!block) {
    auto* made = new detail::WeakBlock;
    made->target = const_cast<Object*>(this);
    if (weak_.compare_exchange_strong(block, made, std::memory_order_acq_rel, std::memory_order_acquire)) {
      block = made;
    } else {
      delete made;  // another thread made one first
    }
  }
  block->holders.fetch_add(1, std::memory_order_relaxed);
  return block;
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

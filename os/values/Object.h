#pragma once
// Reference-counted objects with weak references: the base of the value objects (strings,
// numbers, collections) and of every object the object runtime creates by class name.
// Retain and release are atomic, so a reference may be handed from one thread to another;
// a weak reference reads null once its object is destroyed.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

namespace os {

class Object;

namespace detail {
// Shared by an object and its weak references; `target` is cleared before the object goes. The
// block goes with the last of its holders: the object and each weak reference.
struct WeakBlock {
  std::mutex mutex;
  Object* target = nullptr;
  std::atomic<long> holders{1};
};
inline void dropWeakBlock(WeakBlock* block) {
  if (block->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block;
}
}  // namespace detail

template <class T>
class Ref;

class Object {
 public:
  // Which value object this is (os/values/Value.h; Other for every other object), so that the
  // walks over nested values (releases, comparisons, conversions) tell the kinds apart without
  // asking each element's type.
  enum class Shape : std::uint8_t { Other, String, Number, Null, Data, Array, Dictionary };

  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  void retain() const { refs_.fetch_add(1, std::memory_order_relaxed); }
  // Destroys the object when the last reference goes.
  void release() const;
  long retainCount() const { return refs_.load(std::memory_order_relaxed); }
  // Whether the caller's reference is the only one, weak ones included: then nobody else can
  // see the object change.
  bool soleReference() const {
    return refs_.load(std::memory_order_acquire) == 1 && !weak_.load(std::memory_order_acquire);
  }
  Shape shape() const { return shape_; }
  // An array or a dictionary: a value holding values.
  bool nestsValues() const { return shape_ == Shape::Array || shape_ == Shape::Dictionary; }

  // The object's text form ("<null>" for the null value, the text of a string, and so on).
  virtual std::string description() const;
  // Value equality for value objects; identity for everything else.
  virtual bool isEqual(const Object& other) const { return this == &other; }

 protected:
  explicit Object(Shape shape) : shape_(shape) {}
  virtual ~Object();

 private:
  template <class T>
  friend class Weak;
  // Takes a reference unless the object is already on its way out.
  bool tryRetain() const;
  // The object's weak block (made on first use), with one more holder counted for the caller.
  detail::WeakBlock* weakBlock() const;

  mutable std::atomic<std::int32_t> refs_{0};
  const Shape shape_ = Shape::Other;
  mutable std::atomic<detail::WeakBlock*> weak_{nullptr};
};

// A strong reference (null or one retain of its object).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(T* p) : p_(p) {
    if (p_) p_->retain();
  }
  Ref(const Ref& o) : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(o.get()) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(Ref<U>&& o) noexcept : p_(o.detach()) {}
  ~Ref() { reset(); }

  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  // Takes over a reference already counted for `p`.
  static Ref adopt(T* p) {
    Ref r;
    r.p_ = p;
    return r;
  }

  void reset() {
    if (T* p = std::exchange(p_, nullptr)) p->release();
  }
  T* detach() { return std::exchange(p_, nullptr); }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

  template <class U>
  bool operator==(const Ref<U>& o) const {
    return p_ == o.get();
  }
  bool operator==(std::nullptr_t) const { return p_ == nullptr; }

 private:
  T* p_ = nullptr;
};

template <class T, class... Args>
Ref<T> make(Args&&... args) {
  return Ref<T>(new T(std::forward<Args>(args)...));
}

// The object as a T when it is one (null otherwise).
template <class T, class U>
T* as(const Ref<U>& r) {
  return dynamic_cast<T*>(r.get());
}
template <class T, class U>
T* as(U* p) {
  return dynamic_cast<T*>(p);
}
template <class T, class U>
Ref<T> cast(const Ref<U>& r) {
  return Ref<T>(dynamic_cast<T*>(r.get()));
}

// A reference that does not keep its object alive; lock() gives a strong one or null.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}
  Weak(const Ref<T>& r) : Weak(r.get()) {}
  explicit Weak(T* p) : ptr_(p) {
    if (p) block_ = static_cast<const Object*>(p)->weakBlock();
  }
  Weak(const Weak& o) : block_(o.block_), ptr_(o.ptr_) {
    if (block_) block_->holders.fetch_add(1, std::memory_order_relaxed);
  }
  Weak(Weak&& o) noexcept : block_(std::exchange(o.block_, nullptr)), ptr_(std::exchange(o.ptr_, nullptr)) {}
  Weak& operator=(Weak o) noexcept {
    std::swap(block_, o.block_);
    std::swap(ptr_, o.ptr_);
    return *this;
  }
  ~Weak() { reset(); }

  Ref<T> lock() const {
    if (!block_) return nullptr;
    std::lock_guard<std::mutex> lock(block_->mutex);
    if (!block_->target || !block_->target->tryRetain()) return nullptr;
    return Ref<T>::adopt(ptr_);
  }
  bool expired() const {
    if (!block_) return true;
    std::lock_guard<std::mutex> lock(block_->mutex);
    return block_->target == nullptr;
  }
  void reset() {
    if (detail::WeakBlock* block = std::exchange(block_, nullptr)) detail::dropWeakBlock(block);
    ptr_ = nullptr;
  }

 private:
  detail::WeakBlock* block_ = nullptr;
  T* ptr_ = nullptr;
};

}  // namespace os

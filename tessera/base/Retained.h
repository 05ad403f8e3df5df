#pragma once
// A strong reference to an engine object: retains what it is given, releases it when replaced or
// destroyed. Whatever owns an engine object (a member, a table entry, a local that must outlive a
// call) holds it through a Retained<T>; only the containers, the autorelease pools and the
// singletons' purges touch the reference count by hand.
#include <type_traits>
#include <utility>

namespace tessera {

template <typename T>
class Retained {
public:
    Retained() = default;
    Retained(std::nullptr_t) {}
    // Takes a new reference to `object` (may be null).
    explicit Retained(T* object) : _object(object) {
        if (_object) _object->retain();
    }
    Retained(const Retained& other) : Retained(other._object) {}
    Retained(Retained&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Retained(const Retained<U>& other) : Retained(other.get()) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Retained(Retained<U>&& other) noexcept : _object(other.detach()) {}
    ~Retained() { reset(); }

    Retained& operator=(const Retained& other) {
        set(other._object);
        return *this;
    }
    Retained& operator=(Retained&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(_object, std::exchange(other._object, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    Retained& operator=(T* object) {
        set(object);
        return *this;
    }
    Retained& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    // Retains the new object before releasing the old one, so setting the same object (or one the
    // old one alone keeps alive) is safe; the member already points at the new object when the old
    // one's destructor runs.
    void set(T* object) {
        if (object == _object) return;
        if (object) object->retain();
        T* old = std::exchange(_object, object);
        if (old) old->release();
    }
    void reset() {
        T* old = std::exchange(_object, nullptr);
        if (old) old->release();
    }
    // Gives up ownership without releasing: the caller now holds the reference.
    [[nodiscard]] T* detach() { return std::exchange(_object, nullptr); }

    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    operator T*() const { return _object; }
    explicit operator bool() const { return _object != nullptr; }

private:
    template <typename U>
    friend Retained<U> adoptRetained(U* object);
    T* _object = nullptr;
};

// Takes over the one reference a freshly made (not autoreleased) object holds, without retaining
// again: `_camera = adoptRetained(new Camera());`.
template <typename T>
Retained<T> adoptRetained(T* object) {
    Retained<T> retained;
    retained._object = object;
    return retained;
}

}  // namespace tessera

#pragma once
// A reference to an engine object that does not keep it alive: it reads null from the moment the
// object's last reference goes (before any of its destructors run). For what must not own what it
// points at (an action's target, which owns the action through the action manager; a timeline's
// nodes, which own the timeline through their root), where a Retained<T> would make a cycle.
// Main thread only, like the objects it watches.
#include <cstddef>

namespace tessera {

class Object;

namespace weak_detail {

// One watcher of one object; the watchers of an object form a list the object's end walks.
struct Link {
    Object* object = nullptr;
    Link* previous = nullptr;
    Link* next = nullptr;
};

void attach(Link* link, Object* object);
void detach(Link* link);
// Clears every watcher of `object`: called when its last reference goes and from its destructor.
void objectEnds(Object* object);

}  // namespace weak_detail

template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* object) { set(object); }
    WeakRef(const WeakRef& other) : WeakRef(other.get()) {}
    ~WeakRef() { weak_detail::detach(&_link); }

    WeakRef& operator=(const WeakRef& other) {
        set(other.get());
        return *this;
    }
    WeakRef& operator=(T* object) {
        set(object);
        return *this;
    }

    void set(T* object) {
        // Watching the same live object again (an action restarted on its node) costs nothing.
        if (object != nullptr && object == _object && _link.object != nullptr) return;
        weak_detail::detach(&_link);
        _object = object;
        if (object) weak_detail::attach(&_link, object);
    }
    void reset() { set(nullptr); }

    // Null once the object has gone.
    T* get() const { return _link.object ? _object : nullptr; }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* _object = nullptr;
    weak_detail::Link _link;
};

}  // namespace tessera

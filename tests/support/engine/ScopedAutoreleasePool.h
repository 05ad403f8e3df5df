#pragma once
// What a test autoreleased, released as the end of a frame releases it: drain() pops the current
// pool now; when the scope ends (also after a failed assertion) the current pool is cleared.
namespace vorta::test {

class ScopedAutoreleasePool {
public:
    ScopedAutoreleasePool() = default;
    ~ScopedAutoreleasePool();
    ScopedAutoreleasePool(const ScopedAutoreleasePool&) = delete;
    ScopedAutoreleasePool& operator=(const ScopedAutoreleasePool&) = delete;

    void drain();
};

}  // namespace vorta::test

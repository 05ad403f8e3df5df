#pragma once

namespace tessera {

// Scope of one pass of a worker thread's loop. On the phone it wraps the platform's own per-thread
// autorelease pool, which collects what platform calls autorelease on that thread; this platform
// has no such pool, so the scope only marks the pass.
class PlatformAutoreleaseScope {
public:
    PlatformAutoreleaseScope() = default;
    ~PlatformAutoreleaseScope() = default;
    PlatformAutoreleaseScope(const PlatformAutoreleaseScope&) = delete;
    PlatformAutoreleaseScope& operator=(const PlatformAutoreleaseScope&) = delete;
};

}  // namespace tessera

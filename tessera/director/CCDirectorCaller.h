#pragma once
// The display link that drives the director: a frame source of the main run loop that, once
// every `interval` screen refreshes, makes the GL view's context current and runs the director's
// main loop. One shared caller exists.
#include <atomic>

#include "os/foundation/RunLoop.h"

namespace tessera {

class CCDirectorCaller {
public:
    static CCDirectorCaller* sharedDirectorCaller();
    // Stops the display link and deletes the shared caller.
    static void destroy();

    // (Re)creates the display link at the current interval.
    void startMainLoop();
    // interval = the integer part of seconds x 60 (1/60 s gives 1, 0.25 s gives 15), then the
    // display link is made again with it.
    void setAnimationInterval(double seconds);
    // The display link's callback.
    void doCaller();

    int getInterval() const { return _interval.load(); }
    void setInterval(int interval) { _interval.store(interval); }
    // Whether a display link is attached.
    bool isRunning() const { return _displayLink.valid(); }

private:
    CCDirectorCaller() = default;
    ~CCDirectorCaller();
    void invalidate();

    os::FrameSource _displayLink;
    std::atomic<int> _interval{1};
};

}  // namespace tessera

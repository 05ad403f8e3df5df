#pragma once
// The director driven by the display link (CCDirectorCaller on the main run loop).
#include "tessera/director/Director.h"

namespace tessera {

class DisplayLinkDirector : public Director {
public:
    DisplayLinkDirector() = default;

    // Restarts the display link at the new interval when the animation runs.
    void setAnimationInterval(double seconds) override;
    // The display link keeps firing; the main loop then draws nothing.
    void stopAnimation() override;
    // Measures the next delta from now and hands the interval to the display link.
    void startAnimation() override;
    void mainLoop() override;

    bool isAnimationStopped() const { return _invalid; }

private:
    bool _invalid = false;
};

}  // namespace tessera

/*
 * Each display-link tick passes two flags: a pending purge comes before all else, and a stopped
 * animation skips both the frame and the emptying of the pool.
 */
#include "tessera/director/DisplayLinkDirector.h"

#include "os/foundation/Clock.h"
#include "tessera/base/PoolManager.h"
#include "tessera/director/CCDirectorCaller.h"

namespace tessera {

void DisplayLinkDirector::setAnimationInterval(double seconds) {
    _animationInterval = seconds;
    if (!_invalid) {
        // Stopping and starting again hands over the new interval and resets the time base; a
        // stopped director only stores it for the next start.
        stopAnimation();
        startAnimation();
    }
}

void DisplayLinkDirector::stopAnimation() { _invalid = true; }

void DisplayLinkDirector::startAnimation() {
    timeval now;
    if (os::clock().timeOfDay(now)) _lastUpdate = now;
    _invalid = false;
    CCDirectorCaller::sharedDirectorCaller()->setAnimationInterval(_animationInterval);
}

void DisplayLinkDirector::mainLoop() {
    if (_purgeDirectorInNextLoop) {
        _purgeDirectorInNextLoop = false;
        purgeDirector();  // this director is gone afterwards
        return;
    }
    if (_invalid) return;
    drawScene();
    // Everything autoreleased during the frame goes now.
    PoolManager::sharedPoolManager()->pop();
}

}  // namespace tessera

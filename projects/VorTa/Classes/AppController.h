#pragma once
// The platform application delegate: builds the full-screen GL view (RGBA8, 16-bit depth) for
// the configured device and runs the application object; afterwards it turns the window's
// life-cycle events into the engine's: resigning active pauses the director, becoming active
// resumes it, the background and the foreground go to the application object.
#include "os/foundation/Lifecycle.h"
#include "os/foundation/Registration.h"

namespace tessera {
class CCEAGLView;
}

namespace vorta {

class AppController {
public:
    AppController();
    ~AppController();
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // The launch: the view in its window, then Application::run. False when no GL view could
    // be made.
    bool didFinishLaunching();
    void willResignActive();
    void didBecomeActive();
    void didEnterBackground();
    void willEnterForeground();

    tessera::CCEAGLView* view() const { return _view; }

private:
    void handle(os::LifecycleEvent event);

    tessera::CCEAGLView* _view = nullptr;
    os::Registration _lifecycle;
};

}  // namespace vorta

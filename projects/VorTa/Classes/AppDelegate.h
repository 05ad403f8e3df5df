#pragma once
// The game's application object: attaches the GL view to the director, picks the design
// resolution, hands the launch registrations to the script host, starts it and runs the first
// scene, the update screen (which starts the game scripts); pauses and resumes the engine, the
// audio and the scripts' plugin hooks with the application's life cycle.
#include "tessera/platform/linux/Application.h"
#include "tessera/view/EGLViewProtocol.h"

namespace vorta {

class AppDelegate : public tessera::Application {
public:
    AppDelegate();
    // Destroys the script-engine holder (and with it the installed script engine).
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    // Stops the animation, pauses music and effects, then calls the script object `plugin`'s
    // "onApplicationDidEnterBackground", "onUmengApplicationDidEnterBackground" and
    // "onNd91ApplicationWillEnterBackground" when `plugin` exists.
    void applicationDidEnterBackground() override;
    // The mirror image, with the "...WillEnterForeground" hooks.
    void applicationWillEnterForeground() override;

    // The 640 x 960 design resolution's policy for a screen of w x h pixels: fixed height when
    // the screen is wider than 2:3, fixed width when narrower, the whole screen when equal.
    static tessera::DesignScalePolicy designPolicyFor(float width, float height);
};

}  // namespace vorta

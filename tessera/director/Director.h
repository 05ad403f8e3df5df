#pragma once
// The engine's single driver: owns the scene stack and the running scene, the scheduler, the
// action manager and the input dispatchers, holds the GL view, sets the projection, converts
// between screen and GL coordinates, measures frame time and draws one frame per main-loop pass.
// Main thread only.
#include <sys/time.h>

#include <cstdint>

#include "tessera/base/Object.h"
#include "tessera/base/Point.h"
#include "tessera/base/Retained.h"
#include "tessera/base/Size.h"
#include "tessera/base/TypeInfo.h"

namespace tessera {

class Accelerometer;
class ActionManager;
class Array;
class EGLView;
class KeyboardDispatcher;
class KeypadDispatcher;
class LabelAtlas;
class Node;
class Scene;
class Scheduler;
class TouchDispatcher;

// Supplies the custom projection.
class DirectorDelegate {
public:
    virtual ~DirectorDelegate() = default;
    virtual void updateProjection() = 0;
};

class Director : public Object, public TypeInfo {
public:
    // Of a fixed type, so any number a script passes is a value of it (one no projection names
    // changes nothing but the stored value), never an out-of-range one.
    enum Projection : int { kProjection2D = 0, kProjection3D = 1, kProjectionCustom = 2 };

    // The single director, made (as a DisplayLinkDirector) and initialised on the first call.
    static Director* getInstance();

    ~Director() override;
    virtual bool init();
    // The script type id of tessera::Director.
    uint32_t getClassTypeInfo() override;

    // ---- the frame loop ----
    virtual void setAnimationInterval(double seconds) = 0;
    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;
    // One pass of the display link: purges the director after end(), else draws a frame and
    // empties the autorelease pool.
    virtual void mainLoop() = 0;

    // ---- the GL view ----
    EGLView* getOpenGLView() const { return _openGLView; }
    void setOpenGLView(EGLView* view);
    // The view's design resolution changed: the window size follows it, the statistics labels
    // are rebuilt and the GL defaults (projection and viewport) applied again.
    void onDesignResolutionChanged(const Size& designSize);

    // The frame interval, statistics display, projection and PNG pixel format from the
    // configuration (init reads them; scripts may read them again).
    void setDefaultValues();
    void setGLDefaultValues();
    void setAlphaBlending(bool on);
    void setDepthTest(bool on);
    void setProjection(Projection projection);
    Projection getProjection() const { return _projection; }
    void setViewport();
    float getZEye() const;
    DirectorDelegate* getDelegate() const { return _projectionDelegate; }
    void setDelegate(DirectorDelegate* delegate) { _projectionDelegate = delegate; }

    // ---- sizes and coordinates ----
    const Size& getWinSize() const { return _winSizeInPoints; }
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;
    // Between the view's screen points (origin top left) and GL points; without a view the two
    // are taken to be the same and the point comes back unchanged.
    Point convertToGL(const Point& point) const;
    Point convertToUI(const Point& point) const;
    float getContentScaleFactor() const { return _contentScaleFactor; }
    void setContentScaleFactor(float scaleFactor);

    // ---- owned machinery ----
    Scheduler* getScheduler() const { return _scheduler; }
    void setScheduler(Scheduler* scheduler);
    ActionManager* getActionManager() const { return _actionManager; }
    void setActionManager(ActionManager* actionManager);
    TouchDispatcher* getTouchDispatcher() const { return _touchDispatcher; }
    KeyboardDispatcher* getKeyboardDispatcher() const { return _keyboardDispatcher; }
    KeypadDispatcher* getKeypadDispatcher() const { return _keypadDispatcher; }
    Accelerometer* getAccelerometer() const { return _accelerometer; }
    void setAccelerometer(Accelerometer* accelerometer);
    // Drawn after the running scene every frame.
    Node* getNotificationNode() const { return _notificationNode; }
    void setNotificationNode(Node* node);

    // ---- scenes: every request takes effect in the next frame, after the scheduler update ----
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void replaceScene(Scene* scene);
    // Popping the last scene ends the director.
    void popScene();
    void popToRootScene();
    // Keeps the bottom `level` scenes; level 0 ends the director.
    void popToSceneStackLevel(int level);
    // The director is purged at the next main-loop pass.
    void end();
    // Empties the caches without ending the director: the bitmap-font configurations, with a view
    // the sprite frames and textures nothing else holds, then the full-path cache.
    void purgeCachedData();
    Scene* getRunningScene() const { return _runningScene; }
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }
    // The scenes on the stack, bottom first.
    Array* getScenesStack() const { return _scenesStack; }

    // ---- time and state ----
    // Frames go on at 4 a second without scheduler updates.
    void pause();
    void resume();
    void drawScene();
    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }
    float getSecondsPerFrame() const { return _secondsPerFrame; }
    double getAnimationInterval() const { return _animationInterval; }
    bool isPaused() const { return _paused; }
    bool isNextDeltaTimeZero() const { return _nextDeltaTimeZero; }
    void setNextDeltaTimeZero(bool zero) { _nextDeltaTimeZero = zero; }
    bool isDisplayStats() const { return _displayStats; }
    void setDisplayStats(bool display) { _displayStats = display; }
    // The statistics labels, for inspection; null while there are none (no view yet, or a glyph
    // image that did not decode).
    LabelAtlas* getFPSLabel() const { return _FPSLabel; }
    LabelAtlas* getSPFLabel() const { return _SPFLabel; }
    LabelAtlas* getDrawsLabel() const { return _drawsLabel; }

protected:
    Director() = default;
    void calculateDeltaTime();
    // Makes the next scene the running one, with the hand-over rules of transitions.
    void setNextScene();
    // Tears the director and the engine's caches down (after end()).
    void purgeDirector();
    // Rebuilds the statistics labels from the built-in glyph image; none when it does not decode.
    void createStatsLabel();
    // Counts the frame, refreshes the statistics texts about twice a second, draws the labels and
    // starts the draw-call count of the next frame.
    void showStats();

    bool _purgeDirectorInNextLoop = false;
    Retained<Scheduler> _scheduler;
    Retained<ActionManager> _actionManager;
    Retained<TouchDispatcher> _touchDispatcher;
    Retained<KeyboardDispatcher> _keyboardDispatcher;
    Retained<KeypadDispatcher> _keypadDispatcher;
    Accelerometer* _accelerometer = nullptr;
    float _deltaTime = 0;
    EGLView* _openGLView = nullptr;  // owned, not reference counted
    double _animationInterval = 1.0 / 60;
    double _oldAnimationInterval = 1.0 / 60;
    bool _displayStats = false;
    float _accumulatedDeltaTime = 0;
    float _frameRate = 0;
    Retained<LabelAtlas> _FPSLabel;
    Retained<LabelAtlas> _SPFLabel;
    Retained<LabelAtlas> _drawsLabel;
    bool _paused = false;
    unsigned int _totalFrames = 0;
    unsigned int _frames = 0;
    float _secondsPerFrame = 0;
    Retained<Scene> _runningScene;
    Scene* _nextScene = nullptr;     // held by the scene stack
    bool _sendCleanupToScene = false;
    Retained<Array> _scenesStack;
    timeval _lastUpdate = {0, 0};
    bool _nextDeltaTimeZero = false;
    Projection _projection = kProjection3D;
    Size _winSizeInPoints;
    float _contentScaleFactor = 1.0f;
    char _fpsText[16] = {};  // the statistics texts are written here (room for any draw count)
    Retained<Node> _notificationNode;
    DirectorDelegate* _projectionDelegate = nullptr;
};

}  // namespace tessera

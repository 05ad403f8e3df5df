#pragma once
// The engine's single driver: owns the scheduler and the input dispatchers, holds the GL view,
// sets the projection, converts between screen and GL coordinates and draws the frames.
#include <sys/time.h>

#include "tessera/base/Object.h"
#include "tessera/base/Point.h"
#include "tessera/base/Size.h"

namespace tessera {

class Accelerometer;
class EGLView;
class KeyboardDispatcher;
class KeypadDispatcher;
class Scheduler;
class TouchDispatcher;

// Supplies the custom projection.
class DirectorDelegate {
public:
    virtual ~DirectorDelegate() = default;
    virtual void updateProjection() = 0;
};

class Director : public Object {
public:
    enum Projection { kProjection2D = 0, kProjection3D = 1, kProjectionCustom = 2 };

    static Director* getInstance();

    ~Director() override;
    virtual bool init();

    // ---- the GL view ----
    EGLView* getOpenGLView() const { return _openGLView; }
    void setOpenGLView(EGLView* view);
    // The view's design resolution changed: the window size follows it, the statistics labels
    // are rebuilt and the GL defaults (projection and viewport) applied again.
    void onDesignResolutionChanged(const Size& designSize);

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
    Point convertToGL(const Point& point) const;
    Point convertToUI(const Point& point) const;
    float getContentScaleFactor() const { return _contentScaleFactor; }
    void setContentScaleFactor(float scaleFactor);

    // ---- owned machinery ----
    Scheduler* getScheduler() const { return _scheduler; }
    void setScheduler(Scheduler* scheduler);
    TouchDispatcher* getTouchDispatcher() const { return _touchDispatcher; }
    KeyboardDispatcher* getKeyboardDispatcher() const { return _keyboardDispatcher; }
    KeypadDispatcher* getKeypadDispatcher() const { return _keypadDispatcher; }
    Accelerometer* getAccelerometer() const { return _accelerometer; }
    void setAccelerometer(Accelerometer* accelerometer);

    // ---- frames ----
    void drawScene();
    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }
    double getAnimationInterval() const { return _animationInterval; }
    bool isPaused() const { return _paused; }
    bool isNextDeltaTimeZero() const { return _nextDeltaTimeZero; }
    void setNextDeltaTimeZero(bool zero) { _nextDeltaTimeZero = zero; }
    bool isDisplayStats() const { return _displayStats; }
    void setDisplayStats(bool display) { _displayStats = display; }

protected:
    Director() = default;
    void setDefaultValues();
    void calculateDeltaTime();
    // Rebuilds the statistics labels.
    void createStatsLabel();

    Scheduler* _scheduler = nullptr;
    TouchDispatcher* _touchDispatcher = nullptr;
    KeyboardDispatcher* _keyboardDispatcher = nullptr;
    KeypadDispatcher* _keypadDispatcher = nullptr;
    Accelerometer* _accelerometer = nullptr;
    float _deltaTime = 0;
    EGLView* _openGLView = nullptr;  // owned, not reference counted
    double _animationInterval = 1.0 / 60;
    double _oldAnimationInterval = 1.0 / 60;
    bool _displayStats = false;
    bool _paused = false;
    unsigned int _totalFrames = 0;
    float _secondsPerFrame = 0;
    timeval _lastUpdate = {0, 0};
    bool _nextDeltaTimeZero = false;
    Projection _projection = kProjection3D;
    Size _winSizeInPoints;
    float _contentScaleFactor = 1.0f;
    DirectorDelegate* _projectionDelegate = nullptr;
};

}  // namespace tessera

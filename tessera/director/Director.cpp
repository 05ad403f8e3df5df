#include "tessera/director/Director.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "os/foundation/Clock.h"
#include "tessera/base/MatrixStack.h"
#include "tessera/base/PoolManager.h"
#include "tessera/config/Configuration.h"
#include "tessera/input/Accelerometer.h"
#include "tessera/input/KeyboardDispatcher.h"
#include "tessera/input/KeypadDispatcher.h"
#include "tessera/input/TouchDispatcher.h"
#include "tessera/platform/linux/EGLView.h"
#include "tessera/scheduler/Scheduler.h"
#include "tessera/shaders/ccGLStateCache.h"

namespace tessera {

namespace {
Director* s_sharedDirector = nullptr;
}

Director* Director::getInstance() {
    if (!s_sharedDirector) {
        s_sharedDirector = new Director();
        s_sharedDirector->init();
    }
    return s_sharedDirector;
}

bool Director::init() {
    setDefaultValues();
    _deltaTime = 0;
    _totalFrames = 0;
    _secondsPerFrame = 0;
    _lastUpdate = timeval{0, 0};
    _paused = false;
    _winSizeInPoints = Size();
    _openGLView = nullptr;
    _contentScaleFactor = 1.0f;

    _scheduler = new Scheduler();
    _touchDispatcher = new TouchDispatcher();
    _touchDispatcher->init();
    _keyboardDispatcher = new KeyboardDispatcher();
    _keypadDispatcher = new KeypadDispatcher();
    _accelerometer = new Accelerometer();

    PoolManager::sharedPoolManager()->push();
    return true;
}

Director::~Director() {
    if (_scheduler) _scheduler->release();
    if (_touchDispatcher) _touchDispatcher->release();
    if (_keyboardDispatcher) _keyboardDispatcher->release();
    if (_keypadDispatcher) _keypadDispatcher->release();
    delete _accelerometer;
    if (s_sharedDirector == this) s_sharedDirector = nullptr;
}

void Director::setDefaultValues() {
    Configuration* conf = Configuration::getInstance();
    double fps = conf->getNumberSetting("tessera.fps", 60);
    _oldAnimationInterval = _animationInterval = 1.0 / fps;
    _displayStats = conf->getFlagSetting("tessera.display_fps", false);
    const char* projection = conf->getTextSetting("tessera.gl.projection", "3d");
    if (std::strcmp(projection, "3d") == 0)
        _projection = kProjection3D;
    else if (std::strcmp(projection, "2d") == 0)
        _projection = kProjection2D;
    else if (std::strcmp(projection, "custom") == 0)
        _projection = kProjectionCustom;
}

// ---- the GL view ----

void Director::setOpenGLView(EGLView* view) {
    if (view == _openGLView) return;
    Configuration::getInstance()->collectGLCapabilities();
    delete _openGLView;
    _openGLView = view;
    _winSizeInPoints = _openGLView->getDesignSize();
    createStatsLabel();
    setGLDefaultValues();
    _openGLView->setTouchReceiver(_touchDispatcher);
    _touchDispatcher->setDispatchEvents(true);
}

void Director::onDesignResolutionChanged(const Size& designSize) {
    _winSizeInPoints = designSize;
    createStatsLabel();
    setGLDefaultValues();
}

void Director::createStatsLabel() {}

void Director::setGLDefaultValues() {
    setAlphaBlending(true);
    setDepthTest(false);
    setProjection(_projection);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void Director::setAlphaBlending(bool on) {
    if (on)
        ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        ccGLBlendFunc(GL_ONE, GL_ZERO);
}

void Director::setDepthTest(bool on) {
    if (on) {
        glClearDepthf(1.0f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void Director::setProjection(Projection projection) {
    Size size = _winSizeInPoints;
    if (_openGLView) _openGLView->setViewportInPoints(0, 0, size.width, size.height);
    switch (projection) {
        case kProjection2D: {
            kmGLMatrixMode(KM_GL_PROJECTION);
            kmGLLoadIdentity();
            kmMat4 ortho;
            kmMat4OrthographicProjection(&ortho, 0, size.width, 0, size.height, -1024, 1024);
            kmGLMultMatrix(&ortho);
            kmGLMatrixMode(KM_GL_MODELVIEW);
            kmGLLoadIdentity();
            break;
        }
        case kProjection3D: {
            float zeye = getZEye();
            kmMat4 perspective, lookAt;
            kmGLMatrixMode(KM_GL_PROJECTION);
            kmGLLoadIdentity();
            kmMat4PerspectiveProjection(&perspective, 60, size.width / size.height, 0.1f, zeye * 2);
            kmGLMultMatrix(&perspective);
            kmGLMatrixMode(KM_GL_MODELVIEW);
            kmGLLoadIdentity();
            kmVec3 eye, center, up;
            kmVec3Fill(&eye, size.width / 2, size.height / 2, zeye);
            kmVec3Fill(&center, size.width / 2, size.height / 2, 0.0f);
            kmVec3Fill(&up, 0.0f, 1.0f, 0.0f);
            kmMat4LookAt(&lookAt, &eye, &center, &up);
            kmGLMultMatrix(&lookAt);
            break;
        }
        case kProjectionCustom:
            if (_projectionDelegate) _projectionDelegate->updateProjection();
            break;
        default:
            break;
    }
    _projection = projection;
}

void Director::setViewport() {
    if (_openGLView) _openGLView->setViewportInPoints(0, 0, _winSizeInPoints.width, _winSizeInPoints.height);
}

float Director::getZEye() const { return _winSizeInPoints.height / 1.1566f; }

// ---- sizes and coordinates ----

Size Director::getWinSizeInPixels() const {
    return Size(_winSizeInPoints.width * _contentScaleFactor, _winSizeInPoints.height * _contentScaleFactor);
}

Size Director::getVisibleSize() const { return _openGLView ? _openGLView->getVisibleSize() : Size(); }

Point Director::getVisibleOrigin() const { return _openGLView ? _openGLView->getVisibleOrigin() : Point(); }

Point Director::convertToGL(const Point& uiPoint) const {
    kmMat4 projection, modelview, transform, inverse;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    kmMat4Multiply(&transform, &projection, &modelview);
    kmMat4Inverse(&inverse, &transform);
    float zClip = transform.mat[14] / transform.mat[15];
    Size glSize = _openGLView->getDesignSize();
    kmVec3 clip, glCoord;
    kmVec3Fill(&clip, 2.0f * uiPoint.x / glSize.width - 1.0f, 1.0f - 2.0f * uiPoint.y / glSize.height, zClip);
    kmVec3TransformPoint(&glCoord, &clip, &inverse);
    return Point(glCoord.x, glCoord.y);
}

Point Director::convertToUI(const Point& glPoint) const {
    kmMat4 projection, modelview, transform;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    kmMat4Multiply(&transform, &projection, &modelview);
    kmVec3 point, clip;
    kmVec3Fill(&point, glPoint.x, glPoint.y, 0.0f);
    kmVec3TransformPoint(&clip, &point, &transform);
    Size glSize = _openGLView->getDesignSize();
    return Point(glSize.width * (clip.x * 0.5f + 0.5f), glSize.height * (0.5f - clip.y * 0.5f));
}

void Director::setContentScaleFactor(float scaleFactor) {
    if (scaleFactor == _contentScaleFactor) return;
    _contentScaleFactor = scaleFactor;
    createStatsLabel();
}

// ---- owned machinery ----

void Director::setScheduler(Scheduler* scheduler) {
    if (scheduler == _scheduler) return;
    if (scheduler) scheduler->retain();
    if (_scheduler) _scheduler->release();
    _scheduler = scheduler;
}

void Director::setAccelerometer(Accelerometer* accelerometer) {
    if (accelerometer == _accelerometer) return;
    delete _accelerometer;
    _accelerometer = accelerometer;
}

// ---- frames ----

void Director::calculateDeltaTime() {
    timeval now;
    if (!os::clock().timeOfDay(now)) {
        _deltaTime = 0;
        return;
    }
    if (_nextDeltaTimeZero) {
        _deltaTime = 0;
        _nextDeltaTimeZero = false;
    } else {
        _deltaTime = static_cast<float>(now.tv_sec - _lastUpdate.tv_sec) +
                     static_cast<float>(now.tv_usec - _lastUpdate.tv_usec) / 1000000.0f;
        if (_deltaTime < 0) _deltaTime = 0;
    }
    _lastUpdate = now;
}

void Director::drawScene() {
    calculateDeltaTime();
    if (!_paused) _scheduler->update(_deltaTime);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    kmGLPushMatrix();
    kmGLPopMatrix();
    _totalFrames++;
    if (_openGLView) _openGLView->swapBuffers();
    if (_displayStats) {
        timeval now;
        if (os::clock().timeOfDay(now))
            _secondsPerFrame = static_cast<float>(now.tv_sec - _lastUpdate.tv_sec) +
                               static_cast<float>(now.tv_usec - _lastUpdate.tv_usec) / 1000000.0f;
    }
}

}  // namespace tessera

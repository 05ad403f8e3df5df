/*
 * Runs the frame loop of the program: it steps the scheduler, switches scenes, draws the running
 * one and shows the statistics labels. Scene calls such as pushScene, replaceScene and popScene
 * only change the stack and record the next scene; drawScene makes the switch through setNextScene
 * at a fixed point of the frame. The GL view supplies the design size from which the projection,
 * the label scale and the coordinate conversions are worked out, so a new view or size rebuilds
 * the first two. end only raises a flag, and purgeDirector does the teardown and gives up the
 * shared object's reference.
 */
#include "tessera/director/Director.h"

#include <GLES2/gl2.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "os/foundation/Clock.h"
#include "tessera/actions/ActionManager.h"
#include "tessera/base/Array.h"
#include "tessera/base/DrawCallCount.h"
#include "tessera/base/Log.h"
#include "tessera/base/MatrixStack.h"
#include "tessera/base/PoolManager.h"
#include "tessera/config/Configuration.h"
#include "tessera/director/CCDirectorCaller.h"
#include "tessera/director/DisplayLinkDirector.h"
#include "tessera/director/StatsGlyphImage.h"
#include "tessera/draw/DrawingPrimitives.h"
#include "tessera/input/Accelerometer.h"
#include "tessera/input/KeyboardDispatcher.h"
#include "tessera/input/KeypadDispatcher.h"
#include "tessera/input/TouchDispatcher.h"
#include "tessera/labels/LabelAtlas.h"
#include "tessera/labels/LabelBMFont.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/platform/Image.h"
#include "tessera/platform/UserDefault.h"
#include "tessera/platform/linux/EGLView.h"
#include "tessera/scene/Scene.h"
#include "tessera/scene/TransitionScene.h"
#include "tessera/scheduler/Scheduler.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/shaders/ccGLStateCache.h"
#include "tessera/sprites/AnimationCache.h"
#include "tessera/sprites/SpriteFrameCache.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureCache.h"
#include "tessera/base/TypeInfo.h"

namespace tessera {

namespace {

Director* s_sharedDirector = nullptr;

// The glyph image's key in the texture cache, and its cells: 12 x 32 pixels from the full stop on.
constexpr const char* kStatsTextureKey = "cc_fps_images";
constexpr unsigned int kStatsItemWidth = 12;
constexpr unsigned int kStatsItemHeight = 32;
// The labels are drawn at this many design points a pixel of the 320-point-high original screen.
constexpr float kStatsReferenceHeight = 320;

}  // namespace

Director* Director::getInstance() {
    if (!s_sharedDirector) {
        // The shared pointer is set before init, so code reached from init that asks for the
        // director gets this one.
        s_sharedDirector = new DisplayLinkDirector();
        s_sharedDirector->init();
    }
    return s_sharedDirector;
}

uint32_t Director::getClassTypeInfo() {
    // Hashed once, at the first call. The text is the mangled form of tessera::Director, with the
    // length before each name, and has to be changed by hand if the class or namespace is renamed.
    static const uint32_t id = type_name_hash("N7tessera8DirectorE");
    return id;
}

bool Director::init() {
    // Once made, its scene, scheduler and dispatchers serve the running frame: never replaced.
    if (_scheduler) {
        log("Director: already initialised");
        return false;
    }
    setDefaultValues();
    _runningScene = nullptr;
    _nextScene = nullptr;
    _notificationNode = nullptr;
    _scenesStack = adoptRetained(new Array());
    _scenesStack->initWithCapacity(15);
    _accumulatedDeltaTime = 0;
    _frameRate = 0;
    _frames = 0;
    _purgeDirectorInNextLoop = false;
    _deltaTime = 0;
    _totalFrames = 0;
    _secondsPerFrame = 0;
    _lastUpdate = timeval{0, 0};
    _paused = false;
    _winSizeInPoints = Size();
    _openGLView = nullptr;
    _contentScaleFactor = 1.0f;

    _scheduler = adoptRetained(new Scheduler());
    // Actions are stepped before every other per-frame update.
    _actionManager = adoptRetained(new ActionManager());
    _scheduler->scheduleUpdateForTarget(_actionManager, INT_MIN, false);
    _touchDispatcher = adoptRetained(new TouchDispatcher());
    _touchDispatcher->init();
    _keyboardDispatcher = adoptRetained(new KeyboardDispatcher());
    _keypadDispatcher = adoptRetained(new KeypadDispatcher());
    _accelerometer = new Accelerometer();

    // Opens the autorelease pool that the destructor's pop closes.
    PoolManager::sharedPoolManager()->push();
    return true;
}

Director::~Director() {
    // Released in this order, before the pools go below.
    _FPSLabel.reset();
    _SPFLabel.reset();
    _drawsLabel.reset();
    _runningScene.reset();
    _notificationNode.reset();
    _scenesStack.reset();
    _scheduler.reset();
    _actionManager.reset();
    _touchDispatcher.reset();
    _keyboardDispatcher.reset();
    _keypadDispatcher.reset();
    // A plain owned pointer, unlike the reference-counted members above, so it is deleted by hand.
    delete _accelerometer;
    // Once this is null, the next getInstance builds a new director.
    if (s_sharedDirector == this) s_sharedDirector = nullptr;
    // Whatever the last frame autoreleased goes now, then every pool.
    PoolManager::sharedPoolManager()->pop();
    PoolManager::purgePoolManager();
}

void Director::setDefaultValues() {
    Configuration* conf = Configuration::getInstance();
    double fps = conf->getNumberSetting("tessera.fps", 60);
    // The setting is in frames a second and the interval in seconds: 60 gives about 0.0167. The
    // old interval starts out equal, so resume has a valid value to go back to.
    _oldAnimationInterval = _animationInterval = 1.0 / fps;
    _displayStats = conf->getFlagSetting("tessera.display_fps", false);
    const char* projection = conf->getTextSetting("tessera.gl.projection", "3d");
    // The comparison is exact and case-sensitive; any other text leaves _projection as it was.
    if (std::strcmp(projection, "3d") == 0)
        _projection = kProjection3D;
    else if (std::strcmp(projection, "2d") == 0)
        _projection = kProjection2D;
    else if (std::strcmp(projection, "custom") == 0)
        _projection = kProjectionCustom;
    const char* pixelFormat = conf->getTextSetting("tessera.texture.pixel_format_for_png", "rgba8888");
    if (std::strcmp(pixelFormat, "rgba8888") == 0)
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    else if (std::strcmp(pixelFormat, "rgba4444") == 0)
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    else if (std::strcmp(pixelFormat, "rgba5551") == 0)
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGB5A1);
    Texture2D::PVRImagesHavePremultipliedAlpha(
        conf->getFlagSetting("tessera.texture.pvrv2_has_alpha_premultiplied", false));
}

// ---- the GL view ----

void Director::setOpenGLView(EGLView* view) {
    if (view == _openGLView) return;
    // The driver is queried before the labels are made, so the limits and flags are known when
    // their texture is created. The view's GL context must already be current.
    Configuration::getInstance()->collectGLCapabilities();
    delete _openGLView;
    _openGLView = view;
    // Comes before the next two calls: the label scale and the projection are both worked out from
    // this size.
    _winSizeInPoints = _openGLView->getDesignSize();
    createStatsLabel();
    setGLDefaultValues();
    _openGLView->setTouchReceiver(_touchDispatcher);
    _touchDispatcher->setDispatchEvents(true);
}

void Director::onDesignResolutionChanged(const Size& designSize) {
    // The size is stored first because both calls below read it.
    _winSizeInPoints = designSize;
    createStatsLabel();
    setGLDefaultValues();
}

void Director::createStatsLabel() {
    // On a rebuild the old labels go before their texture is taken out of the cache, which frees
    // the key for the texture made below.
    if (_FPSLabel && _SPFLabel) {
        _FPSLabel.reset();
        _SPFLabel.reset();
        _drawsLabel.reset();
        TextureCache::getInstance()->removeTextureForKey(kStatsTextureKey);
        FileUtils::getInstance()->purgeCachedEntries();
    }
    // The glyphs are white on clear: 4 bits a channel hold them exactly.
    Texture2D::PixelFormat savedFormat = Texture2D::getDefaultAlphaPixelFormat();
    // This default is shared by all textures, so it is changed just for the glyphs and put back on
    // both ways out of the function.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    StatsGlyphImage glyphs = statsGlyphImage();
    Retained<Image> image = adoptRetained(new Image());
    if (!image->initWithImageData(glyphs.bytes, static_cast<int>(glyphs.size), Image::Format::PNG, 0, 0, 8)) {
        Texture2D::setDefaultAlphaPixelFormat(savedFormat);
        return;
    }
    Texture2D* texture = TextureCache::getInstance()->addUIImage(image, kStatsTextureKey);
    image.reset();

    // The window size is the view's design size (nothing without a view: no scale then).
    float height = _winSizeInPoints.height;
    float factor = height > 0 ? height / kStatsReferenceHeight : 1.0f;
    auto makeLabel = [&](const char* text) {
        Retained<LabelAtlas> label = adoptRetained(new LabelAtlas());
        label->setIgnoreContentScaleFactor(true);
        // A label that cannot be set up comes back empty. The positioning below and showStats test
        // for that, so failure costs the statistics and not the frame.
        if (!label->initWithString(text, texture, kStatsItemWidth, kStatsItemHeight, '.'))
            return Retained<LabelAtlas>();
        label->setScale(factor);
        return label;
    };
    _FPSLabel = makeLabel("00.0");
    _SPFLabel = makeLabel("0.000");
    _drawsLabel = makeLabel("000");
    Texture2D::setDefaultAlphaPixelFormat(savedFormat);

    Point origin = getVisibleOrigin();
    // From the bottom up the rows are frame rate, seconds a frame and draw calls. With a design
    // height of 640 the factor is 2, so they sit 0, 34 and 68 points above the visible origin.
    if (_drawsLabel) _drawsLabel->setPosition(Point(origin.x, origin.y + 34 * factor));
    if (_SPFLabel) _SPFLabel->setPosition(Point(origin.x, origin.y + 17 * factor));
    if (_FPSLabel) _FPSLabel->setPosition(origin);
}

void Director::setGLDefaultValues() {
    setAlphaBlending(true);
    setDepthTest(false);
    // Applies the current projection again, so that its matrices and the viewport follow a changed
    // window size.
    setProjection(_projection);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

// Blending on expects colours already multiplied by their alpha. Half-transparent white, stored as
// 0.5 in all four channels, over pure red gives (1, 0.5, 0.5). Off, the source simply replaces
// what is there.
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
        // Less-or-equal lets a later drawing at the same depth cover an earlier one, so things on
        // one plane still layer in drawing order.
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
            // One unit is one design point, with the origin at the bottom left; z is visible
            // between -1024 and 1024.
            kmMat4OrthographicProjection(&ortho, 0, size.width, 0, size.height, -1024, 1024);
            kmGLMultMatrix(&ortho);
            // Both built-in projections finish with the modelview stack selected, because
            // drawScene pushes and pops whichever stack is current.
            kmGLMatrixMode(KM_GL_MODELVIEW);
            kmGLLoadIdentity();
            break;
        }
        case kProjection3D: {
            float zeye = getZEye();
            kmMat4 perspective, lookAt;
            kmGLMatrixMode(KM_GL_PROJECTION);
            kmGLLoadIdentity();
            // The field of view is 60 degrees high. The far plane lies at twice the eye's
            // distance, so content may recede from the z = 0 plane as far as the eye stands in
            // front of it.
            kmMat4PerspectiveProjection(&perspective, 60, size.width / size.height, 0.1f, zeye * 2);
            kmGLMultMatrix(&perspective);
            kmGLMatrixMode(KM_GL_MODELVIEW);
            kmGLLoadIdentity();
            kmVec3 eye, center, up;
            // The eye faces the middle of the window squarely, which keeps the z = 0 plane
            // parallel to the screen.
            kmVec3Fill(&eye, size.width / 2, size.height / 2, zeye);
            kmVec3Fill(&center, size.width / 2, size.height / 2, 0.0f);
            kmVec3Fill(&up, 0.0f, 1.0f, 0.0f);
            kmMat4LookAt(&lookAt, &eye, &center, &up);
            kmGLMultMatrix(&lookAt);
            break;
        }
        case kProjectionCustom:
            // Without a delegate the matrices stay as they are, but the mode is still recorded
            // below.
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

// At this distance a 60-degree view just about spans the design height at z = 0, since 2 x tan(30
// degrees) is about 1.155. A height of 320 puts the eye at about 276.7, where some 319.5 points
// are visible, so 2D content keeps nearly its design size.
float Director::getZEye() const { return _winSizeInPoints.height / 1.1566f; }

// ---- sizes and coordinates ----

Size Director::getWinSizeInPixels() const {
    return Size(_winSizeInPoints.width * _contentScaleFactor, _winSizeInPoints.height * _contentScaleFactor);
}

Size Director::getVisibleSize() const { return _openGLView ? _openGLView->getVisibleSize() : Size(); }

Point Director::getVisibleOrigin() const { return _openGLView ? _openGLView->getVisibleOrigin() : Point(); }

// Undoes the projection for a point with its origin at the top left and y pointing down. The point
// is scaled to the -1 to 1 clip range with y flipped, so (0, 0) becomes (-1, 1), and is then taken
// through the inverse of projection times modelview. Without a view it is returned unchanged.
Point Director::convertToGL(const Point& uiPoint) const {
    if (!_openGLView) return uiPoint;
    kmMat4 projection, modelview, transform, inverse;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    kmMat4Multiply(&transform, &projection, &modelview);
    kmMat4Inverse(&inverse, &transform);
    // The clip depth of the world origin. It stands for the whole z = 0 plane as long as that
    // plane is parallel to the screen; with another depth the perspective inverse would land on a
    // different plane and shift x and y.
    float zClip = transform.mat[14] / transform.mat[15];
    Size glSize = _openGLView->getDesignSize();
    kmVec3 clip, glCoord;
    kmVec3Fill(&clip, 2.0f * uiPoint.x / glSize.width - 1.0f, 1.0f - 2.0f * uiPoint.y / glSize.height, zClip);
    kmVec3TransformPoint(&glCoord, &clip, &inverse);
    return Point(glCoord.x, glCoord.y);
}

Point Director::convertToUI(const Point& glPoint) const {
    if (!_openGLView) return glPoint;
    kmMat4 projection, modelview, transform;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    kmMat4Multiply(&transform, &projection, &modelview);
    kmVec3 point, clip;
    kmVec3Fill(&point, glPoint.x, glPoint.y, 0.0f);
    kmVec3TransformPoint(&clip, &point, &transform);
    Size glSize = _openGLView->getDesignSize();
    // Maps clip coordinates back to a top-left origin: (-1, 1) gives (0, 0), and (0, 0) gives the
    // middle of the design size.
    return Point(glSize.width * (clip.x * 0.5f + 0.5f), glSize.height * (0.5f - clip.y * 0.5f));
}

void Director::setContentScaleFactor(float scaleFactor) {
    // An unchanged factor returns here and spares the rebuild of the labels and their texture.
    if (scaleFactor == _contentScaleFactor) return;
    _contentScaleFactor = scaleFactor;
    createStatsLabel();
}

// ---- owned machinery ----

void Director::setScheduler(Scheduler* scheduler) {
    _scheduler = scheduler;
}

void Director::setActionManager(ActionManager* actionManager) {
    _actionManager = actionManager;
}

void Director::setNotificationNode(Node* node) {
    _notificationNode = node;
}

void Director::setAccelerometer(Accelerometer* accelerometer) {
    // Setting the same object again must not delete it. Otherwise the director takes ownership:
    // the previous one is deleted here and the last one in the destructor.
    if (accelerometer == _accelerometer) return;
    delete _accelerometer;
    _accelerometer = accelerometer;
}

// ---- frames ----

void Director::calculateDeltaTime() {
    timeval now;
    // If the clock cannot be read, the frame counts as taking no time, and _lastUpdate stays so
    // that the next good reading covers the gap.
    if (!os::clock().timeOfDay(now)) {
        _deltaTime = 0;
        return;
    }
    // A one-shot request: this frame gets 0 and the next is measured normally from the time stored
    // below.
    if (_nextDeltaTimeZero) {
        _deltaTime = 0;
        _nextDeltaTimeZero = false;
    } else {
        // The microsecond part may be negative and still adds up: from 10 s 900000 us to 11 s
        // 100000 us is 1 - 0.8 = 0.2 s.
        _deltaTime = static_cast<float>(now.tv_sec - _lastUpdate.tv_sec) +
                     static_cast<float>(now.tv_usec - _lastUpdate.tv_usec) / 1000000.0f;
        // Wall-clock time can be set back, and the scheduler must not be stepped by a negative
        // time.
        if (_deltaTime < 0) _deltaTime = 0;
    }
    _lastUpdate = now;
}

void Director::drawScene() {
    calculateDeltaTime();
    // Pausing stops the scheduler alone; scene switches and drawing below go on.
    if (!_paused) _scheduler->update(_deltaTime);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The switch happens after the scheduler update and before anything is drawn.
    if (_nextScene) setNextScene();
    // Keeps whatever the nodes do to the matrix from carrying over into the next frame.
    kmGLPushMatrix();
    if (_runningScene) _runningScene->visit();
    if (_notificationNode) _notificationNode->visit();
    if (_displayStats) showStats();
    kmGLPopMatrix();
    _totalFrames++;
    if (_openGLView) _openGLView->swapBuffers();
    // Measured from the time taken at the start of the frame, so it includes update, drawing and
    // buffer swap. It is shown by a later frame's showStats.
    if (_displayStats) {
        timeval now;
        if (os::clock().timeOfDay(now))
            _secondsPerFrame = static_cast<float>(now.tv_sec - _lastUpdate.tv_sec) +
                               static_cast<float>(now.tv_usec - _lastUpdate.tv_usec) / 1000000.0f;
    }
}

void Director::showStats() {
    _frames++;
    _accumulatedDeltaTime += _deltaTime;
    if (_displayStats && _FPSLabel && _SPFLabel && _drawsLabel) {
        // The texts change about twice a second, and the rate is an average over that stretch: 31
        // frames in 0.52 s show as 59.6. Between changes the labels are drawn with their old text.
        if (_accumulatedDeltaTime > 0.5f) {
            std::snprintf(_fpsText, sizeof _fpsText, "%.3f", static_cast<double>(_secondsPerFrame));
            _SPFLabel->setString(_fpsText);
            _frameRate = static_cast<float>(_frames) / _accumulatedDeltaTime;
            _frames = 0;
            _accumulatedDeltaTime = 0;
            std::snprintf(_fpsText, sizeof _fpsText, "%.1f", static_cast<double>(_frameRate));
            _FPSLabel->setString(_fpsText);
            // What the scene drew in this frame: the count started after the labels of the last one.
            std::snprintf(_fpsText, sizeof _fpsText, "%4lu", static_cast<unsigned long>(drawCallCount));
            _drawsLabel->setString(_fpsText);
        }
        _drawsLabel->visit();
        _FPSLabel->visit();
        _SPFLabel->visit();
    }
    drawCallCount = 0;
}

// ---- scenes ----

void Director::runWithScene(Scene* scene) {
    pushScene(scene);
    startAnimation();
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("Director::pushScene: the scene is null");
        return;
    }
    // The scene underneath stays on the stack and may run again after a pop, so it will get its
    // exit events but no cleanup.
    _sendCleanupToScene = false;
    _scenesStack->addObject(scene);
    // Only noted here. drawScene switches later, so the running scene is not taken down inside its
    // own callback; if several calls come before that, the last one decides.
    _nextScene = scene;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: the scene is null");
        return;
    }
    // The replaced scene leaves the stack for good, so it is cleaned up when the switch happens.
    _sendCleanupToScene = true;
    unsigned int count = _scenesStack->count();
    if (count == 0)  // nothing to replace yet: the scene goes on the empty stack
        _scenesStack->addObject(scene);
    else
        _scenesStack->replaceObjectAtIndex(count - 1, scene);
    _nextScene = scene;
}

void Director::popScene() {
    if (_scenesStack->count() == 0) return;
    // The popped scene, if it is the running one, is still held by _runningScene until the switch.
    _scenesStack->removeLastObject();
    unsigned int count = _scenesStack->count();
    if (count == 0) {
        // There is no scene left to go back to, so popping the last one ends the program's loop.
        end();
    } else {
        _sendCleanupToScene = true;
        _nextScene = static_cast<Scene*>(_scenesStack->getObjectAtIndex(count - 1));
    }
}

void Director::popToRootScene() { popToSceneStackLevel(1); }

void Director::popToSceneStackLevel(int level) {
    if (level <= 0) {
        end();
        return;
    }
    unsigned int keep = static_cast<unsigned int>(level);
    // The stack is already at or below the wanted depth, so nothing changes.
    if (keep >= _scenesStack->count()) return;
    // Scenes come off from the top. With four on the stack and level 2, the fourth and the third
    // go and the second becomes the next scene.
    while (_scenesStack->count() > keep) {
        auto* current = static_cast<Scene*>(_scenesStack->getLastObject());
        if (current->isRunning()) {
            current->onExitTransitionDidStart();
            current->onExit();
        }
        current->cleanup();
        _scenesStack->removeLastObject();
    }
    _nextScene = static_cast<Scene*>(_scenesStack->getLastObject());
    // The loop above has already cleaned up every scene it removed.
    _sendCleanupToScene = false;
}

// Only raises the flag, so the caller, perhaps a scene or a scheduled callback, can return before
// anything is torn down.
void Director::end() { _purgeDirectorInNextLoop = true; }

void Director::purgeCachedData() {
    LabelBMFont::purgeCachedData();
    if (_openGLView) {
        SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
        TextureCache::getInstance()->removeUnusedTextures();
    }
    FileUtils::getInstance()->purgeCachedEntries();
}

void Director::setNextScene() {
    // Both kinds are worked out first, because the running scene is overwritten before the second
    // one is used. Going from A to B through a transition T takes two passes: in the first, A gets
    // no exit and T enters; in the second, T exits and B gets no enter events.
    bool runningIsTransition = dynamic_cast<TransitionScene*>(_runningScene.get()) != nullptr;
    bool nextIsTransition = dynamic_cast<TransitionScene*>(_nextScene) != nullptr;
    // A transition takes over a running scene without exit events: it sends them itself.
    if (!nextIsTransition && _runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        if (_sendCleanupToScene) _runningScene->cleanup();
    }
    _runningScene = _nextScene;
    _nextScene = nullptr;
    // The scene a transition brings in has already entered.
    if (!runningIsTransition && _runningScene) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
}

// ---- time and state ----

void Director::pause() {
    // A second pause would save the slow interval as the old one, and resume could then never
    // restore the real rate.
    if (_paused) return;
    _oldAnimationInterval = _animationInterval;
    // Four frames a second are enough to keep a still picture on the screen.
    setAnimationInterval(1.0 / 4.0);
    _paused = true;
}

void Director::resume() {
    if (!_paused) return;
    setAnimationInterval(_oldAnimationInterval);
    timeval now;
    // Restarts the measurement here, so the time since the last paused frame is not handed to the
    // scheduler.
    if (os::clock().timeOfDay(now)) _lastUpdate = now;
    _paused = false;
    _deltaTime = 0;
}

// ---- purge ----

void Director::purgeDirector() {
    // Timers and touch handlers go first, so that none of them is called while the scenes are
    // being taken apart.
    _scheduler->unscheduleAll();
    _touchDispatcher->removeAllHandlers();
    if (_runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        _runningScene->cleanup();
    }
    _runningScene.reset();
    _nextScene = nullptr;
    _scenesStack->removeAllObjects();

    // The animation is stopped before the object that drives the frames is deleted.
    stopAnimation();
    CCDirectorCaller::destroy();
    _FPSLabel.reset();
    _SPFLabel.reset();
    _drawsLabel.reset();

    // The shared caches go after the scenes and labels that draw from them, and before the view is
    // ended, since deleting textures and shader programs needs its GL context.
    LabelBMFont::purgeCachedData();
    releaseDrawingPrimitives();
    AnimationCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();  // stops its loader thread
    ShaderCache::destroyInstance();
    FileUtils::destroyInstance();
    Configuration::destroyInstance();
    UserDefault::destroyInstance();
    // The remembered GL state no longer holds once the textures and programs are gone; kept, it
    // could make a later bind look redundant.
    ccGLInvalidateStateCache();

    if (_openGLView) _openGLView->end();
    _openGLView = nullptr;  // the view is the platform's single instance

    // Must stay last: it may delete this object, so no member can be touched afterwards.
    release();
}

}  // namespace tessera

// "Director": the one director that runs the scenes and the main loop. Scripts reach it through
// getInstance only: the constructor refuses and the class has no "ctor".
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/actions/ActionManager.h"
#include "tessera/director/Director.h"
#include "tessera/scene/Scene.h"
#include "tessera/scheduler/Scheduler.h"

namespace {
namespace JSB_FILE {

using Self = tessera::Director;
#define JSB_PREFIX "js_tessera_Director_"

// The delegate, the GL view and the accelerometer have no script class: no script object is one.
constexpr auto kSetDelegate = [](Self*, jsb::NoScriptClass<tessera::DirectorDelegate>) {};
constexpr auto kSetOpenGLView = [](Self*, jsb::NoScriptClass<tessera::EGLView>) {};
constexpr auto kSetAccelerometer = [](Self*, jsb::NoScriptClass<tessera::Accelerometer>) {};
// A delegate that is an engine object comes back as its script object; any other as null.
constexpr auto kGetDelegate = [](Self* director) -> tessera::Object* {
    return dynamic_cast<tessera::Object*>(director->getDelegate());
};

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(pause),
    JSB_FN("setDelegate", jsb::Method, JSB_PREFIX "setDelegate", kSetDelegate),
    JSB_METHOD(setContentScaleFactor),
    JSB_METHOD(getContentScaleFactor),
    JSB_METHOD(getWinSizeInPixels),
    JSB_METHOD(getDeltaTime),
    JSB_METHOD(setGLDefaultValues),
    JSB_METHOD(setActionManager),
    JSB_METHOD(setAlphaBlending),
    JSB_METHOD(popToRootScene),
    JSB_METHOD(getNotificationNode),
    JSB_METHOD(getWinSize),
    JSB_METHOD(end),
    JSB_METHOD(isSendCleanupToScene),
    JSB_METHOD(getVisibleOrigin),
    JSB_METHOD(mainLoop),
    JSB_METHOD(setDepthTest),
    JSB_METHOD(getSecondsPerFrame),
    JSB_METHOD(convertToUI),
    JSB_FN("setAccelerometer", jsb::Method, JSB_PREFIX "setAccelerometer", kSetAccelerometer),
    JSB_METHOD(setDefaultValues),
    JSB_METHOD(init),
    JSB_METHOD(setScheduler),
    JSB_METHOD(startAnimation),
    JSB_METHOD(getRunningScene),
    JSB_METHOD(setViewport),
    JSB_METHOD(stopAnimation),
    JSB_METHOD(popToSceneStackLevel),
    JSB_METHOD(resume),
    JSB_METHOD(isNextDeltaTimeZero),
    JSB_FN("getDelegate", jsb::Method, JSB_PREFIX "getDelegate", kGetDelegate),
    JSB_FN("setOpenGLView", jsb::Method, JSB_PREFIX "setOpenGLView", kSetOpenGLView),
    JSB_METHOD(convertToGL),
    JSB_METHOD(purgeCachedData),
    JSB_METHOD(getTotalFrames),
    JSB_METHOD(runWithScene),
    JSB_METHOD(setNotificationNode),
    JSB_METHOD(drawScene),
    JSB_METHOD(popScene),
    JSB_METHOD(isDisplayStats),
    JSB_METHOD(setProjection),
    JSB_METHOD(getZEye),
    JSB_METHOD(setNextDeltaTimeZero),
    JSB_METHOD(getVisibleSize),
    JSB_METHOD(getScheduler),
    JSB_METHOD(pushScene),
    JSB_METHOD(getAnimationInterval),
    JSB_METHOD(isPaused),
    JSB_METHOD(setDisplayStats),
    JSB_METHOD(replaceScene),
    JSB_METHOD(setAnimationInterval),
    JSB_METHOD(getActionManager),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("getInstance", jsb::Static, JSB_PREFIX "getInstance", &Self::getInstance),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::Director, Director, {
    .name = "Director",
    .constructor = jsb::placeholder,
    .methods = kMethods,
    .statics = kStatics,
});

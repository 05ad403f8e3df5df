#include "projects/VorTa/Classes/AppDelegate.h"

#include <jsapi.h>

#include <mutex>

#include "TesseraAudio/SimpleAudioEngine.h"
#include "projects/VorTa/Classes/LaunchRegistrations.h"
#include "projects/VorTa/Classes/UpdateLayer.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "tessera/base/ScriptEngineManager.h"
#include "tessera/director/Director.h"
#include "tessera/scene/Scene.h"
#include "tessera/platform/linux/EGLView.h"

namespace vorta {

namespace {

constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 960;

// Calls each named function of the script global `plugin` that exists; nothing without `plugin`.
void callPluginHooks(std::initializer_list<const char*> names) {
    ScriptingCore* host = ScriptingCore::getInstance();
    JSContext* cx = host->getContext();
    if (!cx || !host->getGlobal()) return;
    JS::RootedObject global(cx, host->getGlobal());
    JS::RootedValue plugin(cx);
    {
        JSAutoRealm realm(cx, global);
        if (!JS_GetProperty(cx, global, "plugin", &plugin)) {
            JS_ClearPendingException(cx);
            return;
        }
    }
    if (plugin.isUndefined()) return;
    for (const char* name : names) host->callFunctionByName(plugin, name, JS::HandleValueArray::empty());
}

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() { tessera::ScriptEngineManager::destroyInstance(); }

tessera::DesignScalePolicy AppDelegate::designPolicyFor(float width, float height) {
    float tall = height * kDesignWidth;
    float wide = width * kDesignHeight;
    if (tall < wide) return tessera::DesignScalePolicy::MatchHeight;
    if (tall > wide) return tessera::DesignScalePolicy::MatchWidth;
    return tessera::DesignScalePolicy::Cover;
}

bool AppDelegate::applicationDidFinishLaunching() {
    tessera::Director* director = tessera::Director::getInstance();
    tessera::EGLView* view = tessera::EGLView::getInstance();
    director->setOpenGLView(view);
    const tessera::Size& frame = director->getWinSize();
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, designPolicyFor(frame.width, frame.height));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    ScriptingCore* host = ScriptingCore::getInstance();
    // The host's registration list lasts as long as the process: another launch in the same
    // process adds none twice (each would run twice in the new VM and find its script names
    // defined already).
    static std::once_flag registered;
    std::call_once(registered, [host] {
        for (RegistrationFunction registration : launchRegistrations()) host->addRegistrationCallback(registration);
    });
    host->startVM();

    // No script runs yet: the update screen starts them once the resources are up to date.
    if (tessera::Scene* scene = UpdateLayer::createScene()) director->runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    tessera::Director::getInstance()->stopAnimation();
    TesseraAudio::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
    TesseraAudio::SimpleAudioEngine::getInstance()->pauseAllEffects();
    callPluginHooks({"onApplicationDidEnterBackground", "onUmengApplicationDidEnterBackground",
                     "onNd91ApplicationWillEnterBackground"});
}

void AppDelegate::applicationWillEnterForeground() {
    tessera::Director::getInstance()->startAnimation();
    TesseraAudio::SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
    TesseraAudio::SimpleAudioEngine::getInstance()->resumeAllEffects();
    callPluginHooks({"onApplicationWillEnterForeground", "onUmengApplicationWillEnterForeground",
                     "onNd91ApplicationWillEnterForeground"});
}

}  // namespace vorta

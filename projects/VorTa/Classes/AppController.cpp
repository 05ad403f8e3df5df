#include "projects/VorTa/Classes/AppController.h"

#include "projects/VorTa/Classes/ClientLaunch.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/Application.h"

namespace vorta {

AppController::AppController() {
    _lifecycle = os::addLifecycleListener([this](os::LifecycleEvent event) { handle(event); });
}

AppController::~AppController() = default;

bool AppController::didFinishLaunching() {
    _view = openClientView();
    if (!_view) return false;
    if (tessera::Application* app = tessera::Application::getInstance()) app->run();
    return true;
}

void AppController::willResignActive() { tessera::Director::getInstance()->pause(); }

void AppController::didBecomeActive() { tessera::Director::getInstance()->resume(); }

void AppController::didEnterBackground() {
    if (tessera::Application* app = tessera::Application::getInstance()) app->applicationDidEnterBackground();
}

void AppController::willEnterForeground() {
    if (tessera::Application* app = tessera::Application::getInstance()) app->applicationWillEnterForeground();
}

void AppController::handle(os::LifecycleEvent event) {
    switch (event) {
        case os::LifecycleEvent::WillResignActive: willResignActive(); break;
        case os::LifecycleEvent::DidBecomeActive: didBecomeActive(); break;
        case os::LifecycleEvent::DidEnterBackground: didEnterBackground(); break;
        case os::LifecycleEvent::WillEnterForeground: willEnterForeground(); break;
    }
}

}  // namespace vorta

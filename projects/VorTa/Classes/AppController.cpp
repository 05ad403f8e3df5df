/*
 * Builds the window, the GL view and its controller at launch, then starts the engine and the
 * outside services, and later relays system events to them. The launch order matters: the view has
 * to exist before the controller can take it, and the window is visible before the kit's screens
 * and the engine start. Pausing and resuming go directly to the director, whereas background and
 * foreground changes go through the application object, which also handles audio and script hooks.
 */
#include "projects/VorTa/Classes/AppController.h"

#include "REZuzIravurev/Forum/Older/KYDiscuzOlderPages.h"
#include "REZuzIravurev/Forum/Pages/KYForumPages.h"
#include "REZuzIravurev/Screens/KYPlatformPages.h"
#include "os/device/Profile.h"
#include "os/foundation/Log.h"
#include "os/foundation/Settings.h"
#include "os/services/PushClient.h"
#include "os/services/WeChatClient.h"
#include "os/ui/Window.h"
#include "plugin/plugins/ShareWeixin.h"
#include "projects/VorTa/Classes/ClientLaunch.h"
#include "projects/VorTa/Classes/RootViewController.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/Application.h"
#include "tessera/platform/linux/CCEAGLView.h"

namespace vorta {

AppController::AppController() = default;

// The application holds a plain pointer to its delegate, so it is cleared here, but only if no
// other delegate has taken the place. The members then go in reverse order of declaration: the
// kit's screens first, the GL view last.
AppController::~AppController() {
    os::ui::Application& app = os::ui::Application::shared();
    if (app.delegate() == this) app.setDelegate(nullptr);
}

os::ui::Window* AppController::window() const { return _window.get(); }

RootViewController* AppController::viewController() const { return _viewController.get(); }

bool AppController::didFinishLaunching(os::ui::Application& app, const os::Ref<os::Dictionary>& launchOptions) {
    _window = os::ui::Window::make();
    _view.reset(createClientView());
    // Stops before anything is shown, registered or run; the window made above stays with the
    // controller but is never made visible by this call.
    if (!_view) return false;
    _view->uiView()->setMultipleTouchEnabled(true);
    _viewController = RootViewController::make();
    _viewController->setWantsFullScreenLayout(true);
    _viewController->setView(os::Ref<os::ui::View>(_view->uiView()));
    // Before system 6.0 a window had no root controller: the controller's view went in as a subview.
    if (os::device::current().systemVersionNumber() < 6.0)
        _window->addSubview(os::Ref<os::ui::View>(_viewController->view()));
    else
        _window->setRootViewController(_viewController);
    _window->makeKeyAndVisible();
    // The kit shows its toasts, loading view and pages over the game's window from now on.
    if (!_platformScreens) _platformScreens = std::make_unique<KYPlatformPages>();
    // The user centre opens the forum's pages.
    KYForumPages::install();
    // Both sets of forum pages are installed before the engine runs, so they are in place by the
    // time a scene can open the user centre.
    KYDiscuzOlderPages::install();
    app.setIdleTimerDisabled(true);
    app.setStatusBarHidden(true);

    // Runs only now, with the GL view already in a visible window, because the first scene needs a
    // surface to draw on. Without an application object the launch still goes on to the services
    // and returns true.
    if (tessera::Application* engineApp = tessera::Application::getInstance()) engineApp->run();

    os::services::WeChatClient::shared().registerApp(os::Settings::instance().getString(kWeChatAppIdSetting, ""),
                                                     kWeChatDescription);
    // WeChat's answers to the links handed back go to the sharing plugin's delegate side.
    _shareWeixin = os::make<tessera::plugin::ShareWeixin>();
    os::services::PushClient& push = os::services::PushClient::shared();
    push.registerForRemoteNotificationTypes(kRemoteNotificationTypes);
    // The launch options go along because a launch may itself come from a tapped notification,
    // whose content is found there.
    push.setupWithOptions(launchOptions);
    return true;
}

void AppController::willResignActive(os::ui::Application&) { tessera::Director::getInstance()->pause(); }

void AppController::didBecomeActive(os::ui::Application&) { tessera::Director::getInstance()->resume(); }

void AppController::didEnterBackground(os::ui::Application& app) {
    // The badge is cleared on the way out as well as on the way back in, whether or not there is
    // an application object.
    app.setApplicationIconBadgeNumber(0);
    if (tessera::Application* engineApp = tessera::Application::getInstance()) engineApp->applicationDidEnterBackground();
}

void AppController::willEnterForeground(os::ui::Application& app) {
    app.setApplicationIconBadgeNumber(0);
    if (tessera::Application* engineApp = tessera::Application::getInstance())
        engineApp->applicationWillEnterForeground();
}

bool AppController::handleOpenURL(os::ui::Application&, const std::string& url) {
    // The delegate is null until a launch has got as far as making the sharing plugin.
    return os::services::WeChatClient::shared().handleOpenURL(url, _shareWeixin.get());
}

bool AppController::openURL(os::ui::Application& app, const std::string& url, const std::string&,
                            const os::Ref<os::Object>&) {
    // The source application and the annotation are ignored, so both forms of the link event end
    // in the same call and give the same answer.
    return handleOpenURL(app, url);
}

void AppController::didRegisterForRemoteNotifications(os::ui::Application&, const std::string& deviceToken) {
    os::services::PushClient::shared().registerDeviceToken(deviceToken);
}

void AppController::didFailToRegisterForRemoteNotifications(os::ui::Application&, const os::Ref<os::Error>& error) {
    os::log("did Fail To Register For Remote Notifications With Error: %s",
            error ? error->description().c_str() : "(null)");
}

void AppController::didReceiveRemoteNotification(os::ui::Application&, const os::Ref<os::Dictionary>& userInfo) {
    os::services::PushClient::shared().handleRemoteNotification(userInfo);
}

void AppController::didReceiveRemoteNotification(os::ui::Application&, const os::Ref<os::Dictionary>& userInfo,
                                                 const std::function<void(int)>& completion) {
    os::services::PushClient::shared().handleRemoteNotification(userInfo);
    // Called after the push client has had the notification, since it tells the system that the
    // work is done; an empty function is skipped, as calling one would throw.
    if (completion) completion(1);
}

}  // namespace vorta

#pragma once
// The platform application delegate. The launch puts the full-screen GL view (RGBA8, 16-bit
// depth, multiple touches) as the view of a portrait-only root controller into the one window,
// turns the idle timer off and hides the status bar, runs the application object, then registers
// with WeChat ("Sorvane") and for push notifications (badge, sound and alert). Afterwards it turns
// the application's events into the engine's: resigning active pauses the director, becoming
// active resumes it, background and foreground reset the badge and go to the application object;
// links opened by WeChat go back to the WeChat client (its answers to the sharing plugin's
// delegate side), device tokens and remote notifications to the push client. The platform kit's
// screens (its toasts and loading view) are installed with the window and go with the controller.
#include <functional>
#include <memory>
#include <string>

#include "os/ui/Application.h"

class KYPlatformScreens;

namespace os::ui {
class Window;
}
namespace tessera {
class CCEAGLView;
}
namespace tessera::plugin {
class ShareWeixin;
}

namespace vorta {

class RootViewController;

// The setting of the application's WeChat identifier.
inline constexpr const char* kWeChatAppIdSetting = "services.wechatAppId";
// What the WeChat registration describes the application as.
inline constexpr const char* kWeChatDescription = "Sorvane";
// Badge, sound and alert.
inline constexpr int kRemoteNotificationTypes = 7;

class AppController : public os::ui::ApplicationDelegate {
public:
    AppController();
    ~AppController() override;
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // The launch; false (nothing started) when no GL view could be made.
    bool didFinishLaunching(os::ui::Application& app, const os::Ref<os::Dictionary>& launchOptions) override;
    void willResignActive(os::ui::Application& app) override;
    void didBecomeActive(os::ui::Application& app) override;
    void didEnterBackground(os::ui::Application& app) override;
    void willEnterForeground(os::ui::Application& app) override;
    bool handleOpenURL(os::ui::Application& app, const std::string& url) override;
    bool openURL(os::ui::Application& app, const std::string& url, const std::string& sourceApplication,
                 const os::Ref<os::Object>& annotation) override;
    void didRegisterForRemoteNotifications(os::ui::Application& app, const std::string& deviceToken) override;
    void didFailToRegisterForRemoteNotifications(os::ui::Application& app, const os::Ref<os::Error>& error) override;
    void didReceiveRemoteNotification(os::ui::Application& app, const os::Ref<os::Dictionary>& userInfo) override;
    void didReceiveRemoteNotification(os::ui::Application& app, const os::Ref<os::Dictionary>& userInfo,
                                      const std::function<void(int)>& completion) override;

    tessera::CCEAGLView* view() const { return _view.get(); }
    os::ui::Window* window() const;
    RootViewController* viewController() const;

private:
    // The GL view and its context: the controller's own, replaced by a launch after the first and
    // gone with the controller.
    std::unique_ptr<tessera::CCEAGLView> _view;
    os::Ref<os::ui::Window> _window;
    os::Ref<RootViewController> _viewController;
    os::Ref<tessera::plugin::ShareWeixin> _shareWeixin;
    std::unique_ptr<KYPlatformScreens> _platformScreens;
};

}  // namespace vorta

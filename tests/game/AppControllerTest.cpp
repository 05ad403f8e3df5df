// The launch's hand-offs to the platform: the window, the root controller and the GL view in the
// view tree, the WeChat and push registrations, and the application's calls that reach the push
// client, the WeChat client and the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/input/TouchSource.h"
#include "os/services/PushClient.h"
#include "os/services/WeChatClient.h"
#include "os/ui/Application.h"
#include "os/ui/Window.h"
#include "projects/VorTa/Classes/AppController.h"
#include "projects/VorTa/Classes/RootViewController.h"
#include "tessera/director/DisplayLinkDirector.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tessera/view/EGLViewProtocol.h"
#include "tests/game/LaunchedGame.h"

namespace {

using os::services::PushClient;
using os::services::WeChatClient;

// A view that takes its touches (a plain view hands them up the chain, to the GL view below it).
class TakesTouches final : public os::ui::View {
public:
    using os::ui::View::View;
    void touchesBegan(const os::ui::Touches&) override { ++began; }
    void touchesEnded(const os::ui::Touches&) override {}
    int began = 0;
};

class AppHandOffs : public game_test::LaunchedGame {
protected:
    void SetUp() override {
        LaunchedGame::SetUp();
        PushClient::shared().reset();
        WeChatClient::shared().reset();
        launch();
    }
    void TearDown() override {
        LaunchedGame::TearDown();
        PushClient::shared().reset();
        WeChatClient::shared().reset();
    }
    os::ui::Application& app = os::ui::Application::shared();
    vorta::test::ScopedSetting skip{"update.skip", true};
    vorta::test::ScopedSetting wechatId{"services.wechatAppId", "wx0d1e2f3a4b5c6d7e"};
};

TEST_F(AppHandOffs, TheGLViewIsTheRootControllersViewInTheOneKeyWindow) {
    os::ui::Window* window = controller.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(app.keyWindow(), window);
    EXPECT_FALSE(window->isHidden());
    vorta::RootViewController* root = controller.viewController();
    EXPECT_EQ(window->rootViewController(), root);
    os::ui::View* glView = controller.view()->uiView();
    EXPECT_EQ(root->view(), glView);
    EXPECT_TRUE(glView->isKind(os::ui::ViewKind::GLView));
    EXPECT_TRUE(glView->isMultipleTouchEnabled());
    EXPECT_EQ(glView->nextResponder(), root);
    EXPECT_EQ(app.gameViewController(), root);
    EXPECT_TRUE(app.isIdleTimerDisabled());
    EXPECT_TRUE(app.isStatusBarHidden());
    // Portrait and upside down only.
    EXPECT_EQ(root->supportedInterfaceOrientations(), 6);
    EXPECT_TRUE(root->shouldAutorotate());
    for (int o = 1; o <= 4; ++o) EXPECT_EQ(root->shouldAutorotateToInterfaceOrientation(o), o <= 2) << o;
}

// Before system 6.0 windows had no root controller: the controller's view goes in as a subview.
class OlderSystemLaunch : public AppHandOffs {
protected:
    void SetUp() override {}
    void launchOnOlderSystem() { AppHandOffs::SetUp(); }
    vorta::test::ScopedSetting older{"device.systemVersion", "5.1.1"};
};

TEST_F(OlderSystemLaunch, TheControllersViewIsTheWindowsSubview) {
    launchOnOlderSystem();
    os::ui::Window* window = controller.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->rootViewController(), nullptr);
    EXPECT_EQ(controller.view()->uiView()->superview(), window);
    EXPECT_EQ(app.gameViewController(), controller.viewController());
}

TEST_F(AppHandOffs, WeChatThenPushAreRegisteredAfterTheEngineStarted) {
    EXPECT_EQ(WeChatClient::shared().record().texts(), (std::vector<std::string>{"registerApp(set, Sorvane)"}));
    EXPECT_EQ(PushClient::shared().record().texts(),
              (std::vector<std::string>{"registerForRemoteNotificationTypes(7)", "setupWithOptions({})"}));
    std::vector<std::string> order;
    for (const std::string& line : capture.lines()) {
        for (const char* mark : {"wechat: registerApp", "push: registerForRemoteNotificationTypes", "push: setupWithOptions"})
            if (line.find(mark) != std::string::npos) order.push_back(mark);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"wechat: registerApp", "push: registerForRemoteNotificationTypes",
                                               "push: setupWithOptions"}));
    // The first scene ran before: the update screen is up.
    frame();
    EXPECT_NE(updateLayer(), nullptr);
}

TEST_F(AppHandOffs, TokensNotificationsLinksAndFailuresReachTheirHandlers) {
    PushClient::shared().reset();
    WeChatClient::shared().reset();
    const std::string token(32, '\x5a');
    app.deliverDeviceToken(token);
    auto info = os::Dictionary::make();
    info->set("aps", os::Dictionary::make());
    app.deliverRemoteNotification(info, false);
    // The form with a completion answers "no new data".
    EXPECT_EQ(app.deliverRemoteNotification(info, true), 1);
    auto calls = PushClient::shared().record().texts();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].rfind("registerDeviceToken(32 bytes, md5 ", 0), 0u) << calls[0];
    EXPECT_EQ(calls[1], "handleRemoteNotification({aps})");
    EXPECT_EQ(calls[2], "handleRemoteNotification({aps})");

    // A link WeChat hands back reaches its client with the sharing delegate; the answer is the client's.
    EXPECT_FALSE(app.deliverOpenURL("wx0d1e2f3a4b5c6d7e://oauth?code=c0de"));
    WeChatClient::shared().scriptResponse({0, ""});
    EXPECT_TRUE(app.deliverOpenURL("wx0d1e2f3a4b5c6d7e://pay?code=c0de", "com.tencent.xin"));
    EXPECT_EQ(WeChatClient::shared().record().texts(),
              (std::vector<std::string>{"handleOpenURL(wx0d1e2f3a4b5c6d7e://oauth)", "handleOpenURL(wx0d1e2f3a4b5c6d7e://pay)"}));

    capture.clear();
    auto error = os::Error::make("NSCocoaErrorDomain", 3010, "remote notifications are not supported");
    app.failRemoteRegistration(error);
    EXPECT_EQ(linesWith("did Fail To Register For Remote Notifications With Error: "),
              (std::vector<std::string>{"did Fail To Register For Remote Notifications With Error: " +
                                        error->description()}));
}

TEST_F(AppHandOffs, BackgroundAndForegroundResetTheBadge) {
    for (auto kind : {os::ui::LifecycleKind::DidEnterBackground, os::ui::LifecycleKind::WillEnterForeground}) {
        app.setApplicationIconBadgeNumber(5);
        app.fireLifecycle(kind);
        EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    }
}

TEST_F(AppHandOffs, TouchesOnTheGLViewReachTheEngineAndAViewOverItTakesItsOwn) {
    frame();
    auto& source = os::input::TouchSource::shared();
    source.inject(os::input::TouchPhase::Began, {{1, 100, 100}});
    EXPECT_EQ(tessera::EGLViewProtocol::getUsedTouchSlotCount(), 1);
    source.inject(os::input::TouchPhase::Ended, {{1, 100, 100}});
    EXPECT_EQ(tessera::EGLViewProtocol::getUsedTouchSlotCount(), 0);

    os::Ref<TakesTouches> panel = os::make<TakesTouches>(os::ui::Rect(80, 80, 50, 50));
    controller.view()->uiView()->addSubview(panel);
    source.inject(os::input::TouchPhase::Began, {{2, 100, 100}});
    EXPECT_EQ(tessera::EGLViewProtocol::getUsedTouchSlotCount(), 0);
    EXPECT_EQ(panel->began, 1);
    source.inject(os::input::TouchPhase::Ended, {{2, 100, 100}});
    panel->removeFromSuperview();
}

// The GL view (and its GL context) is the controller's: it goes with the controller, and a case
// launched after it does not find it still there.
class ControllerLifetime : public game_test::LaunchedGame {
protected:
    vorta::test::ScopedSetting skip{"update.skip", true};
};

TEST_F(ControllerLifetime, TheGLViewGoesWithTheController) {
    {
        vorta::AppController own;
        ASSERT_TRUE(os::ui::Application::shared().launch(&own));
        director = dynamic_cast<tessera::DisplayLinkDirector*>(tessera::Director::getInstance());
        ASSERT_NE(own.view(), nullptr);
        EXPECT_EQ(tessera::CCEAGLView::sharedEGLView(), own.view());
        frame();
        endDirector();
    }
    EXPECT_EQ(tessera::CCEAGLView::sharedEGLView(), nullptr);
}

}  // namespace

// The application object: the launch hand-off, life-cycle calls with their notifications, links,
// remote notifications, the status-bar orientation and the key window.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "os/foundation/Lifecycle.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/ui/Application.h"
#include "os/ui/Window.h"
#include "tests/os/ui/UiTestSupport.h"

namespace {

using os::Ref;
using os::ui::Application;
using Log = std::vector<std::string>;

// Writes one line per callback into a single log, so a test can compare the order across different
// kinds of event. For a token only the size is noted, and null launch options count as 0.
class Delegate final : public os::ui::ApplicationDelegate {
 public:
  bool didFinishLaunching(Application&, const Ref<os::Dictionary>& options) override {
    log.push_back("launch " + std::to_string(options ? options->count() : 0));
    return true;
  }
  void willResignActive(Application&) override { log.push_back("resign"); }
  void didBecomeActive(Application&) override { log.push_back("active"); }
  void didEnterBackground(Application&) override { log.push_back("background"); }
  void willEnterForeground(Application&) override { log.push_back("foreground"); }
  void willTerminate(Application&) override { log.push_back("terminate"); }
  void didReceiveMemoryWarning(Application&) override { log.push_back("memory"); }
  bool handleOpenURL(Application&, const std::string& url) override {
    // Only the url is passed to this callback, so the second argument of deliverOpenURL leaves no
    // trace in the log.
    log.push_back("url " + url);
    return true;
  }
  void didRegisterForRemoteNotifications(Application&, const std::string& token) override {
    log.push_back("token " + std::to_string(token.size()));
  }
  void didReceiveRemoteNotification(Application&, const Ref<os::Dictionary>&) override { log.push_back("remote"); }
  Log log;
};

// Adds notification recording to the UI fixture. posted and infos grow together in the observer,
// so infos[i] belongs to posted[i].
class ApplicationTest : public uitest::UiTest {
 protected:
  // The null argument leaves the sender open, so a notification is matched by name alone. The
  // lambda holds this, so the subscription must not be used after the fixture is gone.
  void observe(const char* name) {
    subscriptions.add(os::NotificationCenter::defaultCenter().observe(name, nullptr, [this](const os::Notification& n) {
      posted.push_back(n.name);
      infos.push_back(n.userInfo);
    }));
  }
  Delegate delegate;
  Log posted;
  std::vector<nlohmann::ordered_json> infos;
  // Declared last and therefore destroyed first, before the vectors that the observers write to.
  os::Subscriptions subscriptions;
};

TEST_F(ApplicationTest, LifeCycleEventsReachTheDelegateThenTheirNotifications) {
  auto& app = Application::shared();
  // The order of subscribing has no bearing on the result: posted below follows the order in which
  // the events are fired.
  for (const char* name : {os::ui::kDidFinishLaunchingNotification, os::ui::kWillResignActiveNotification,
                           os::ui::kDidBecomeActiveNotification, os::ui::kDidEnterBackgroundNotification,
                           os::ui::kWillEnterForegroundNotification, os::ui::kWillTerminateNotification,
                           os::ui::kDidReceiveMemoryWarningNotification})
    observe(name);
  // One entry in the options is what turns into "launch 1" in the delegate's log.
  auto options = os::Dictionary::make();
  options->set("k", os::String::make("v"));
  EXPECT_TRUE(app.launch(&delegate, options));
  // The window's events come through the process's life-cycle source.
  os::fireLifecycle(os::LifecycleEvent::WillResignActive);
  os::fireLifecycle(os::LifecycleEvent::DidEnterBackground);
  os::fireLifecycle(os::LifecycleEvent::WillEnterForeground);
  os::fireLifecycle(os::LifecycleEvent::DidBecomeActive);
  // These two kinds are given straight to the application instead of going through the
  // process-wide source used for the four above.
  app.fireLifecycle(os::ui::LifecycleKind::MemoryWarning);
  app.fireLifecycle(os::ui::LifecycleKind::WillTerminate);
  // The delegate and the observers write to separate logs, so each order is checked by itself.
  // Launch counts as an event in both, giving seven lines each.
  EXPECT_EQ(delegate.log, (Log{"launch 1", "resign", "background", "foreground", "active", "memory", "terminate"}));
  EXPECT_EQ(posted, (Log{"UIApplicationDidFinishLaunchingNotification", "UIApplicationWillResignActiveNotification",
                         "UIApplicationDidEnterBackgroundNotification", "UIApplicationWillEnterForegroundNotification",
                         "UIApplicationDidBecomeActiveNotification", "UIApplicationDidReceiveMemoryWarningNotification",
                         "UIApplicationWillTerminateNotification"}));
  // After a reset nothing is routed to the old delegate.
  app.reset();
  // The process-wide source still fires, but the log stays at seven lines because reset has cut
  // the route to the delegate. The delegate object itself lives on in the fixture.
  os::fireLifecycle(os::LifecycleEvent::WillResignActive);
  EXPECT_EQ(delegate.log.size(), 7u);
}

TEST_F(ApplicationTest, LinksTokensAndRemoteNotificationsReachTheDelegate) {
  auto& app = Application::shared();
  EXPECT_FALSE(app.deliverOpenURL("wx1://x"));  // no delegate yet
  // Launching without options passes the delegate something that logs as "launch 0".
  app.launch(&delegate);
  EXPECT_TRUE(app.deliverOpenURL("wx1://oauth?code=1", "com.tencent.xin"));
  // Raw bytes, not hexadecimal text: 32 of them give "token 32".
  app.deliverDeviceToken(std::string(32, '\x07'));
  // Without a completion there is no fetch result to report, so the answer is -1, though the
  // delegate is called all the same.
  EXPECT_EQ(app.deliverRemoteNotification(os::Dictionary::make(), false), -1);
  // The form with a completion falls back to the plain one and answers 1 (no new data).
  EXPECT_EQ(app.deliverRemoteNotification(os::Dictionary::make(), true), 1);
  EXPECT_EQ(delegate.log, (Log{"launch 0", "url wx1://oauth?code=1", "token 32", "remote", "remote"}));
  // What the application opens itself is recorded, and only links; the badge is the one the
  // local notifications keep.
  EXPECT_TRUE(app.openURL("https://example.invalid/star"));
  EXPECT_FALSE(app.openURL("no link"));
  // The refused text is left out, and so is the wx1 link above, because that one came in to the
  // application and was not opened by it.
  EXPECT_EQ(app.openedURLs(), (Log{"https://example.invalid/star"}));
  app.setApplicationIconBadgeNumber(3);
  EXPECT_EQ(os::services::LocalNotifications::shared().applicationBadgeNumber(), 3);
}

TEST_F(ApplicationTest, TheStatusBarOrientationSetterPostsWillChangeWithTheNewOrientation) {
  auto& app = Application::shared();
  observe(os::ui::kWillChangeStatusBarOrientationNotification);
  observe(os::ui::kDidChangeStatusBarOrientationNotification);
  EXPECT_EQ(app.statusBarOrientation(), 1);  // the device profile's
  {
    // Until an orientation is set explicitly, the getter follows the device setting: 3 inside this
    // block and 1 again after it.
    vorta::test::ScopedSetting landscape("device.orientation", 3);
    EXPECT_EQ(app.statusBarOrientation(), 3);
  }
  // From here the explicit value wins over the device setting.
  app.setStatusBarOrientation(4);
  EXPECT_EQ(app.statusBarOrientation(), 4);
  EXPECT_EQ(posted, (Log{"UIApplicationWillChangeStatusBarOrientationNotification",
                         "UIApplicationDidChangeStatusBarOrientationNotification"}));
  // The first notification carries the new orientation, 4, and the second the old one, 1. An
  // observer of the second that wants the current value has to ask the application.
  EXPECT_EQ(infos[0]["UIApplicationStatusBarOrientationUserInfoKey"], 4);
  EXPECT_EQ(infos[1]["UIApplicationStatusBarOrientationUserInfoKey"], 1);
  app.setStatusBarOrientation(9);  // no orientation: ignored
  EXPECT_EQ(app.statusBarOrientation(), 4);
  // The ignored value also posts nothing, so the count stays at the two notifications from the
  // change to 4.
  EXPECT_EQ(posted.size(), 2u);
}

TEST_F(ApplicationTest, TheKeyWindowGoesWithItsWindow) {
  auto& app = Application::shared();
  Ref<os::ui::Window> a = os::ui::Window::make();
  Ref<os::ui::Window> b = os::ui::Window::make();
  // A new window starts hidden; makeKeyAndVisible both shows it and makes it the key window.
  EXPECT_TRUE(a->isHidden());
  a->makeKeyAndVisible();
  EXPECT_FALSE(a->isHidden());
  EXPECT_EQ(app.keyWindow(), a.get());
  // Making b the key window takes that role from a, as there is one key window at a time.
  b->makeKeyWindow();
  EXPECT_TRUE(b->isKeyWindow());
  EXPECT_FALSE(a->isKeyWindow());
  // Drops the reference that keeps b alive. The application does not own its windows, so b leaves
  // the list, and the key window becomes null instead of falling back to a.
  b.reset();
  EXPECT_EQ(app.keyWindow(), nullptr);
  EXPECT_EQ(app.windows(), (std::vector<os::ui::Window*>{a.get()}));
}

}  // namespace

// The user and payment plugin's own features, called by selector as scripts call them: the push
// service's tags, the web notice page over the key window, the account centre and outside links.
#include <gtest/gtest.h>

#include "os/runtime/Runtime.h"
#include "os/services/PushClient.h"
#include "os/services/UrlOpener.h"
#include "os/ui/Button.h"
#include "os/ui/Driver.h"
#include "os/ui/WebView.h"
#include "os/ui/Window.h"
#include "REZuzIravurev/Screens/KYSDKRootViewController.h"
#include "REZuzIravurev/UserCenter/KYUserCenterViewController.h"
#include "projects/VorTa/Classes/UserTarvo.h"
#include "tests/KyUniversalPlatformKit/KitFixture.h"

namespace vorta::test {
namespace {

// Calls the plugin through the runtime by class name and selector, as a script would, and checks
// the effects outside it: the push client's record, the links handed to the opener, the views on
// the key window, the facade's pages and the log. The plugin object is created anew for each test,
// but the push client and the opener are shared by the whole process and are reset first. Actions
// that open pages through the facade finish on the main loop, so those tests run it until idle
// before they look.
class UserTarvoTest : public KitServerTest {
 protected:
  void SetUp() override {
    KitServerTest::SetUp();
    // The class is looked up by name on the next line, so it has to be registered first.
    registerUserTarvo();
    plugin_ = os::runtime::classNamed("UserTarvo")->create();
    // Both keep what they were asked to do, and tests compare the full lists, so entries from an
    // earlier test would break them.
    os::services::PushClient::shared().reset();
    os::services::UrlOpener::shared().reset();
  }

  // Held as a plain os::Object, so the tests reach its features by selector and not by C++ calls.
  os::Ref<os::Object> plugin_;
};

TEST_F(UserTarvoTest, TheClassAdoptsTheUserInterfaceOnlyAndAnswersItsVersions) {
  std::shared_ptr<const os::runtime::Class> cls = os::runtime::classNamed("UserTarvo");
  EXPECT_TRUE(cls->conformsTo("InterfaceUser"));
  EXPECT_FALSE(cls->conformsTo("InterfaceIAP"));
  EXPECT_EQ(os::runtime::perform(plugin_.get(), "getSDKVersion").stringValue(), "20130910_3.2.6.1");
  EXPECT_EQ(os::runtime::perform(plugin_.get(), "getPluginVersion").stringValue(), "3.2.6.1");
  // This test logs nobody in, yet isLogined answers true, so a script cannot read a session from
  // it. The session id is then an empty string.
  EXPECT_TRUE(os::runtime::perform(plugin_.get(), "isLogined").boolValue());
  EXPECT_EQ(os::runtime::perform(plugin_.get(), "getSessionID").stringValue(), "");
}

TEST_F(UserTarvoTest, PushTagsAreTheMapsKeys) {
  // Only the keys a and b go out as tags; the values "1" and "value" are left behind.
  os::runtime::perform(plugin_.get(), "setPushTags:",
                       os::Dictionary::make({{"a", os::String::make("1")}, {"b", os::String::make("value")}}));
  os::runtime::perform(plugin_.get(), "setPushAlias:", os::String::make("hero"));
  EXPECT_EQ(os::services::PushClient::shared().record().texts(), (std::vector<std::string>{"setTags([a,b])", "setAlias(hero)"}));
  // The answer to the tag call is looked for in the log only after the main loop has run.
  os::RunLoop::main().runUntilIdle();
  EXPECT_NE(logs_.text().find("rescode: 0, \ntags: {(a, b)}, \nalias: \n"), std::string::npos);
}

TEST_F(UserTarvoTest, TheNoticePageLiesOverTheKeyWindowWithItsCloseButtonOnTheCorner) {
  os::Ref<os::ui::Window> window = os::ui::Window::make(os::ui::Rect(0, 0, 320, 480));
  // The plugin lays the page over the key window, so the window must be made key before the call.
  window->makeKeyAndVisible();
  os::runtime::perform(plugin_.get(), "openBroadcase:",
                       os::Dictionary::make({{"url", os::String::make(server_->url("notice.html"))}}));
  ASSERT_EQ(window->subviews().size(), 1u);
  auto* page = os::as<os::ui::WebView>(window->subviews()[0].get());
  ASSERT_NE(page, nullptr);
  // The page is centred in the 320 by 480 window: 16 + 288 + 16 = 320 across and 96 + 288 + 96 =
  // 480 down.
  EXPECT_EQ(page->frame(), os::ui::Rect(16, 96, 288, 288));
  EXPECT_FALSE(page->scrollView()->bounces());
  EXPECT_FALSE(page->scalesPageToFit());
  EXPECT_EQ(page->request().url, server_->url("notice.html"));
  // The web view may have other subviews than the button, so the button is found by its type and
  // not by its place.
  os::ui::Button* close = nullptr;
  for (const auto& view : page->subviews())
    if (auto* button = os::as<os::ui::Button>(view.get())) close = button;
  ASSERT_NE(close, nullptr);
  // The centre is at 277 + 11 = 288 and -11 + 11 = 0, the page's top right corner, so three
  // quarters of the button lie outside the page.
  EXPECT_EQ(close->frame(), os::ui::Rect(277, -11, 22, 22));
  EXPECT_NE(logs_.text().find("webview areadddd========= 320.000000,480.000000"), std::string::npos);
  EXPECT_NE(logs_.text().find("webview xxx 288.000000,288.000000"), std::string::npos);

  // A second page goes on top; a tap on its corner takes only it away.
  os::runtime::perform(plugin_.get(), "openBroadcase:", os::Dictionary::make());
  // A map without a url still opens a page, with an empty request, unlike a url of the wrong
  // scheme, which opens none.
  ASSERT_EQ(window->subviews().size(), 2u);
  os::ui::View* second = window->subviews()[1].get();
  EXPECT_EQ(os::as<os::ui::WebView>(second)->request().url, "");
  // The button's centre is the page's corner; the quarter inside the page takes the tap.
  os::ui::Driver::layout();
  // In the page's own coordinates the tap is at (283, 5): inside the button, which spans 277 to
  // 299 and -11 to 11, and inside the page's 288 by 288.
  os::ui::Driver::tapAt(16 + 283, 96 + 5);
  ASSERT_EQ(window->subviews().size(), 1u);
  EXPECT_EQ(window->subviews()[0].get(), page);
  // Both pages have the same frame, so the same point now meets the first page's button.
  os::ui::Driver::tapAt(16 + 283, 96 + 5);
  EXPECT_TRUE(window->subviews().empty());
}

// The page type of the account-centre page in the current screen container (-1: none).
int openPageType() {
  KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController();
  // No container and a container showing some other page both end as -1, since the dynamic_cast
  // gives null for another type.
  auto* page = container ? dynamic_cast<KYUserCenterViewController*>(container->rootViewController()) : nullptr;
  return page ? page->userCenterType() : -1;
}

TEST_F(UserTarvoTest, TheAccountCentreAndTheForumOpenThroughTheFacade) {
  logInFacade();
  os::runtime::Result answer = os::runtime::perform(plugin_.get(), "NdEnterAccountManage");
  EXPECT_EQ(answer.kind(), os::runtime::Result::Kind::Integer);
  EXPECT_EQ(answer.intValue(), 1);
  // The selector has already answered 1 here; the page itself is checked only once the loop has
  // run.
  os::RunLoop::main().runUntilIdle();
  EXPECT_EQ(openPageType(), 0);
  os::runtime::perform(plugin_.get(), "entenDiscuzPage");
  os::RunLoop::main().runUntilIdle();
  EXPECT_EQ(openPageType(), 1);
  // Logged out: the account manager instead, and no new container.
  KYSDKRootViewController* open = KYSDKRootViewController::currentSDKRootViewController();
  // Only the login state is set; the test does not clear the user and session ids from
  // logInFacade, so the state is what sends the call to the login page.
  ReZuzIravurev::setCurrentLoginState(ReZuzIravurev::kNotLoggedIn);
  os::runtime::perform(plugin_.get(), "NdSwitchAccount");
  os::RunLoop::main().runUntilIdle();
  // The forum's container is still the current one, so a pointer comparison shows that no new one
  // was put in its place.
  EXPECT_EQ(KYSDKRootViewController::currentSDKRootViewController(), open);
  EXPECT_EQ(screens_.argumentsOf("showLoginPage").size(), 1u);
}

TEST_F(UserTarvoTest, OnlyWebLinksAreOpenedElsewhere) {
  // A local file, a script, another app's scheme and a text without any scheme: none may reach the
  // opener.
  for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "weixin://dl/moments", "no scheme at all"})
    os::runtime::perform(plugin_.get(), "go2star:", os::String::make(link));
  EXPECT_TRUE(os::services::UrlOpener::shared().opened().empty());
  os::runtime::perform(plugin_.get(), "go2star:", os::String::make("https://itunes.vorta.example/app?id=1"));
  // The scheme is matched without regard to case, and the link is passed on as written, not turned
  // to lower case.
  os::runtime::perform(plugin_.get(), "go2star:", os::String::make("HTTP://vorta.example/"));
  EXPECT_EQ(os::services::UrlOpener::shared().opened(),
            (std::vector<std::string>{"https://itunes.vorta.example/app?id=1", "HTTP://vorta.example/"}));
}

TEST_F(UserTarvoTest, TheNoticePageOpensWebLinksOnly) {
  os::Ref<os::ui::Window> window = os::ui::Window::make(os::ui::Rect(0, 0, 320, 480));
  window->makeKeyAndVisible();
  for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "weixin://dl/moments", "no scheme at all"}) {
    SCOPED_TRACE(link);
    os::runtime::perform(plugin_.get(), "openBroadcase:", os::Dictionary::make({{"url", os::String::make(link)}}));
    // A refused link leaves no view at all, not even an empty page.
    EXPECT_TRUE(window->subviews().empty());
  }
  EXPECT_NE(logs_.text().find("openBroadcase: only http and https links are opened"), std::string::npos);
  os::runtime::perform(plugin_.get(), "openBroadcase:",
                       os::Dictionary::make({{"url", os::String::make("HTTPS://notice.vorta.example/a")}}));
  ASSERT_EQ(window->subviews().size(), 1u);
  EXPECT_EQ(os::as<os::ui::WebView>(window->subviews()[0].get())->request().url, "HTTPS://notice.vorta.example/a");
}

TEST_F(UserTarvoTest, WithoutTheAppNameSettingThePlatformKeepsItsOwnName) {
  {
    // The setting holds only inside these braces, so the second call below runs without it.
    ScopedSetting name(UserTarvo::kAppNameSetting, "星际塔沃");
    os::runtime::perform(plugin_.get(), "configDeveloperInfo:", os::Dictionary::make());
    EXPECT_EQ(ReZuzIravurev::defaultPlatform().appName(), "星际塔沃");
  }
  // The same call without the setting brings back the platform's own name, so the name given
  // earlier does not linger.
  os::runtime::perform(plugin_.get(), "configDeveloperInfo:", os::Dictionary::make());
  EXPECT_EQ(ReZuzIravurev::defaultPlatform().appName(), "塔沃游戏平台");
}

TEST_F(UserTarvoTest, TheDeveloperInfoTraceShowsTheMapsKeysOnly) {
  os::runtime::perform(plugin_.get(), "setDebugMode:", os::Number::boolean(true));
  // The long value is a marker that could not turn up in the log by chance; the "1" would be too
  // common to search for.
  os::runtime::perform(plugin_.get(), "configDeveloperInfo:",
                       os::Dictionary::make({{"appKey", os::String::make("hidden-value-42")}, {"a", os::String::make("1")}}));
  EXPECT_NE(logs_.text().find("configDeveloperInfo invoked ({appKey, a})"), std::string::npos);
  EXPECT_EQ(logs_.text().find("hidden-value-42"), std::string::npos);
}

}  // namespace
}  // namespace vorta::test

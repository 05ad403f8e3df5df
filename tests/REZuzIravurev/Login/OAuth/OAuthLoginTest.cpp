// Logging in with QQ, Sina Weibo and the maker's account through their sign-in pages in the real
// web view: the start page drawn, the form filled and sent through the driver, the redirect hops
// let through, the account server's landing taken as the login (its flag and missing names), a
// landing with an error or on another host not taken, a player who gives up and closes the page,
// and the page's own cookie jar.
#include <gtest/gtest.h>

#include "REZuzIravurev/KYScreens.h"
#include "REZuzIravurev/Screens/Login/KYThirdPartyLoginViewController.h"
#include "os/net/CookieJar.h"
#include "os/web/Web.h"
#include "tests/REZuzIravurev/Login/LoginTestSupport.h"
#include "tests/REZuzIravurev/OAuthPageSupport.h"
#include "tests/support/fakes/OAuthPages.h"

namespace {

using os::Ref;
using os::ui::Driver;

constexpr const char kQQClient[] = "qq-app-101";
constexpr const char kWeiboClient[] = "wb-app-202";

// Each test opens a provider's page with openOutside, fills it with signIn and then waits with
// runUntil, either on `logins` or on what the web view shows. Two servers take part: `oauth` plays
// the QQ and Weibo sign-in pages, while the inherited `server` is the account server that the
// redirects land on.
class OAuthLogin : public logintest::LoginScreenTest {
 protected:
  void SetUp() override {
    logintest::LoginScreenTest::SetUp();
    ASSERT_TRUE(os::web::install()) << "these tests need a display";
    // The fake providers must be up before the loop below, which reads their address. Both the QQ
    // and the Weibo setting get the same address, so one log holds the requests of both.
    oauth = std::make_unique<vorta::test::OAuthPages>(kQQClient, kWeiboClient);
    for (const auto& [key, value] : std::vector<std::pair<const char*, std::string>>{
             {"platform.qqOAuth", oauth->url()}, {"platform.qqAppId", kQQClient},
             {"platform.weiboOAuth", oauth->url()}, {"platform.weiboAppId", kWeiboClient}})
      settings.push_back(std::make_unique<vorta::test::ScopedSetting>(key, value));
  }
  // The page goes first and the main loop is drained while the fake providers still stand, so work
  // queued by the page has run before they go. The scoped settings are members and end only with
  // the fixture object, after this method.
  void TearDown() override {
    // A failed ASSERT leaves the test body at once, so the page may still be up here.
    if (game->presentedViewController()) game->dismissViewController(false);
    Driver::advance(1);
    os::RunLoop::main().runUntilIdle();
    oauth.reset();
    logintest::LoginScreenTest::TearDown();
  }
  // The login page, then the outside-account page of the button with `title`.
  KYThirdPartyLoginViewController* openOutside(const char* title) {
    // Layout runs before the lookup so that the button has its frame when it is tapped. The result
    // is null when the tap presented nothing or another kind of page, which is why the callers
    // assert on it before going on.
    KYScreens::current().showLoginPage(nullptr);
    Driver::advance(0);
    Driver::layout();
    EXPECT_TRUE(Driver::tap(Driver::findByText(title)));
    Driver::advance(1);
    return dynamic_cast<KYThirdPartyLoginViewController*>(game->presentedViewController());
  }
  void signIn(KYThirdPartyLoginViewController* page, std::array<int, 3> colour) {
    oauthtest::signIn(page->thirdPartyLoginView()->webView(), colour);
  }
  // Every poll moves the driver's time on by half a second, so that closing animations can finish
  // while waiting. Both the presented page and the SDK's container below it have to be gone.
  bool closedAll() {
    return runUntil([&] {
      Driver::advance(0.5);
      return game->presentedViewController() == nullptr && KYSDKRootViewController::currentSDKRootViewController() == nullptr;
    });
  }
  std::unique_ptr<vorta::test::OAuthPages> oauth;
  std::vector<std::unique_ptr<vorta::test::ScopedSetting>> settings;
};

TEST_F(OAuthLogin, EachOutsideAccountSignsInThroughItsPageAndTheLandingLogsIn) {
  struct Case {
    const char* button;
    // One number is checked in three places: the page's type, the login type, and the login's
    // userType as text. For Weibo that is 2, 2 and "2".
    int type;
    std::array<int, 3> colour;
    const char* startPath;
    const char* userName;
    const char* nick;
  };
  const Case cases[] = {
      {"QQ", 1, {0x30, 0x70, 0xe0}, "/oauth/show", "qq_player", "QQ 玩家"},
      {"新浪微博", 2, {0xe0, 0x50, 0x30}, "/oauth2/authorize", "weibo_player", "微博 玩家"},
      {"凯罗诺", 3, {0x80, 0x40, 0xc0}, "/moauth", "kyrano_player", "凯罗诺 玩家"},
  };
  for (const Case& c : cases) {
    // The wait further down ends as soon as `logins` holds anything, so an entry left from the
    // account before would end it too early.
    logins.clear();
    KYThirdPartyLoginViewController* page = openOutside(c.button);
    ASSERT_NE(page, nullptr) << c.button;
    EXPECT_EQ(page->type(), c.type);
    signIn(page, c.colour);
    ASSERT_TRUE(runUntil([&] { return !logins.empty(); })) << c.button;
    EXPECT_EQ(logins.back().userInfo["userName"], c.userName);
    EXPECT_EQ(logins.back().userInfo["nickName"], c.nick);
    EXPECT_EQ(logins.back().userInfo["userType"], std::to_string(c.type));
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), 2);
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginType(), c.type);
    // The next round shows a new login page, so this round's page and container have to be gone
    // before it starts.
    EXPECT_TRUE(closedAll()) << c.button << ": the page and the container close";
    EXPECT_TRUE(waitForPrompt());
    // The account server and the prompt count go back to their start for the next account. The log
    // of `oauth` is a separate object's and is read after the loop.
    server->reset();
    pages.prompts = 0;
  }
  // The providers' start pages were asked as they expect.
  const auto log = oauth->log();
  // The entries are in order of arrival and QQ is the first case, so entry 0 is its start page.
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0]["path"], "/oauth/show");
  EXPECT_TRUE(log[0]["problem"].is_null());
  // The redirect address lies on the account server, which is how the provider's answer comes back
  // as a landing there.
  EXPECT_EQ(log[0]["redirect_uri"], server->url("qqLogin?QSDK:APPID:1046"));
  EXPECT_EQ(log[0]["params"]["scope"], "get_user_info,list_album,upload_pic,add_weibo,add_t,add_pic_t");
  // The Weibo request is found by its path, because how many requests QQ makes before it is not
  // fixed here. The flag is needed since a loop that met no such entry would check nothing and
  // still pass.
  bool weibo = false;
  for (const auto& entry : log)
    if (entry["path"] == "/oauth2/authorize") {
      weibo = true;
      EXPECT_TRUE(entry["problem"].is_null());
      EXPECT_EQ(entry["redirect_uri"], server->url("weiboLogin?location=QSDK:APPID:1046"));
    }
  EXPECT_TRUE(weibo);
}

TEST_F(OAuthLogin, TheLandingsFlagAndMissingNamesReachTheLogin) {
  struct Case {
    nlohmann::json landing;
    int state;
    const char* userType;
    const char* userName;
  };
  // A landing with flag -1 still logs in, but with state 1 and userType "-1" in place of 2 and
  // "1". A landing without names keeps state 2 and type 1, and the user is called 游客.
  const Case cases[] = {{{{"flag", -1}}, 1, "-1", "qq_player"}, {{{"no_names", true}}, 2, "1", "游客"}};
  for (const Case& c : cases) {
    logins.clear();
    server->setSwitch("m/home", c.landing, 1);
    KYThirdPartyLoginViewController* page = openOutside("QQ");
    ASSERT_NE(page, nullptr);
    signIn(page, {0x30, 0x70, 0xe0});
    ASSERT_TRUE(runUntil([&] { return !logins.empty(); }));
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), c.state);
    EXPECT_EQ(logins.back().userInfo["userType"], c.userType);
    EXPECT_EQ(logins.back().userInfo["userName"], c.userName);
    EXPECT_EQ(logins.back().userInfo["nickName"], std::string(c.userName) == "游客" ? "游客" : "QQ 玩家");
    EXPECT_TRUE(closedAll());
    EXPECT_TRUE(waitForPrompt());
    server->reset();
    pages.prompts = 0;
  }
}

TEST_F(OAuthLogin, ALandingWithAnErrorOrOnAnotherHostIsNoLoginAndThePageStays) {
  struct Case {
    const char* name;
    nlohmann::json landing;
    const char* shownPath;  // where the web view ends up
  };
  // The error case has no shownPath, so only the second case goes on to check the page's text and
  // host.
  const Case cases[] = {{"error", {{"error", 1}}, nullptr}, {"another host", {{"other_host", true}}, "/m/home"}};
  for (const Case& c : cases) {
    server->setSwitch("m/home", c.landing, 1);
    KYThirdPartyLoginViewController* page = openOutside("QQ");
    ASSERT_NE(page, nullptr);
    signIn(page, {0x30, 0x70, 0xe0});
    // Waiting until the landing address is being loaded gives the later checks their meaning:
    // without it, `logins` would be empty simply because the page had not got that far.
    ASSERT_TRUE(runUntil([&] { return page->loadingUrl().find("m/home") != std::string::npos; })) << c.name;
    os::ui::WebView* web = page->thirdPartyLoginView()->webView();
    if (c.shownPath) {
      ASSERT_TRUE(runUntil([&] { return Driver::webText(web).find("home") != std::string::npos; })) << c.name;
      EXPECT_NE(web->currentURL().find("localhost"), std::string::npos);
    }
    // A login or toast that comes late gets its chance to appear before the checks that there is
    // none.
    Driver::advance(1);
    os::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(logins.empty()) << c.name;
    EXPECT_TRUE(toasts().empty()) << c.name << ": nothing is shown";
    EXPECT_EQ(game->presentedViewController(), page) << c.name;
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), 0);
    // Cancelling takes away only the outside page, so the container is still there to be dismissed
    // two lines on. Both must go before the next case opens its own.
    page->thirdPartyLoginDidCancel(page->thirdPartyLoginView());
    Driver::advance(1);
    KYSDKRootViewController::currentSDKRootViewController()->dismiss();
    Driver::advance(1);
  }
}

TEST_F(OAuthLogin, APlayerWhoGivesUpClosesThePageAndIsBackOnTheLoginPage) {
  // Set before the page opens, this makes the submitted form answer without a redirect, so the
  // flow never reaches a landing.
  oauth->setSwitch("oauth/submit", {{"no_redirect", true}});
  KYThirdPartyLoginViewController* page = openOutside("QQ");
  ASSERT_NE(page, nullptr);
  // Its own cookie jar, which takes every cookie; the process's keeps its policy. The start page
  // is loaded with a 5-second time-out, from the cache when it can.
  ASSERT_NE(page->cookieJar(), nullptr);
  EXPECT_EQ(page->thirdPartyLoginView()->webView()->cookieJar(), page->cookieJar());
  EXPECT_EQ(page->cookieJar()->policy(), os::net::CookieJar::Policy::Always);
  EXPECT_EQ(os::net::CookieJar::shared().policy(), os::net::CookieJar::Policy::MainDocumentDomain);
  EXPECT_EQ(page->thirdPartyLoginView()->webView()->request().timeout, 5);
  EXPECT_EQ(page->thirdPartyLoginView()->webView()->request().cachePolicy, os::net::CachePolicy::ReturnCacheElseLoad);
  signIn(page, {0x30, 0x70, 0xe0});
  os::ui::WebView* web = page->thirdPartyLoginView()->webView();
  // The button is tapped only once the provider's answer is on show, so the player leaves after
  // the form was sent and not while it is under way.
  ASSERT_TRUE(runUntil([&] { return Driver::webText(web).find("已取消") != std::string::npos; }));
  ASSERT_TRUE(Driver::tap(page->thirdPartyLoginView()->dismissButton()));
  Driver::advance(1);
  EXPECT_EQ(game->presentedViewController(), nullptr);
  EXPECT_NE(loginPage(), nullptr) << "the login page below stays";
  EXPECT_TRUE(logins.empty());
}

}  // namespace

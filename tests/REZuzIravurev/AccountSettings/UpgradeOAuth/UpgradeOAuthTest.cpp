// Upgrading the temporary account with QQ, Sina Weibo or the maker's account from the user
// centre: the presented page loads the provider's sign-in page in the real web view, the form is
// drawn, filled and sent through the driver, and the account server's landing decides. A success
// makes the session a full account of the landing's kind and closes the page 2 s after its
// message; a refusal shows the server's message (or "绑定失败") and loads the sign-in page again;
// a landing on another host is no landing. The landing page itself is never requested, the token
// reaches the account server intact through the percent-encoded redirect address, and the page's
// cookie jar is its own.
#include <array>

#include <gtest/gtest.h>

#include "REZuzIravurev/UserCenter/KYPerfectThirdPartyViewController.h"
#include "os/net/CookieJar.h"
#include "os/ui/ImageContext.h"
#include "os/web/Web.h"
#include "tests/REZuzIravurev/AccountSettings/UpgradeFixture.h"
#include "tests/support/fakes/OAuthPages.h"

namespace {

using os::ui::Driver;

constexpr const char kQQClient[] = "qq-app-101";
constexpr const char kWeiboClient[] = "wb-app-202";
// A session token holding the characters a query would take apart.
constexpr const char kOddToken[] = "tmp&a=b#c+d,e";
constexpr const char kGuestName[] = "ky900777";

struct Route {
  int action;  // the personal page's upgrade button
  int type;    // of the page
  const char* startPath;  // on the sign-in pages' fake (or the account fake for the maker's)
  const char* handler;    // the account server's hand-over
  std::array<int, 3> colour;
  const char* nick;  // the outside account's
};
const Route kWeibo = {8, 2, "/oauth2/authorize", "/weiboLogin", {0xe0, 0x50, 0x30}, "微博 玩家"};
const Route kQQ = {9, 1, "/oauth/show", "/qqLogin", {0x30, 0x70, 0xe0}, "QQ 玩家"};
const Route kMaker = {10, 3, "/moauth", "/moauth/sign", {0x80, 0x40, 0xc0}, "凯罗诺 玩家"};

class UpgradeOAuth : public upgradetest::UpgradeTest {
 protected:
  nlohmann::json accountUsers() override {
    nlohmann::json users = uctest::UserCentreTest::accountUsers();
    users[1]["token"] = kOddToken;
    return users;
  }
  void SetUp() override {
    upgradetest::UpgradeTest::SetUp();
    ASSERT_TRUE(os::web::install()) << "these tests need a display";
    // The forum knows the temporary account by the same token.
    nlohmann::json forum = forumState();
    forum["app_id"] = vorta::test::kTestAppId;
    forum["key"] = vorta::test::kTestAppKey;
    forum["users"] = {{{"user_id", uctest::kGuestId}, {"token", kOddToken}, {"username", kGuestName}}};
    forum_ = std::make_unique<vorta::test::ForumServer>(forum);
    forumEntry_.emplace("platform.forumEntry", forum_->entry());
    forumRoot_.emplace("platform.forumRoot", forum_->root());
    oauth = std::make_unique<vorta::test::OAuthPages>(kQQClient, kWeiboClient);
    for (const auto& [key, value] : std::vector<std::pair<const char*, std::string>>{
             {"platform.qqOAuth", oauth->url()}, {"platform.qqAppId", kQQClient},
             {"platform.weiboOAuth", oauth->url()}, {"platform.weiboAppId", kWeiboClient}})
      settings.push_back(std::make_unique<vorta::test::ScopedSetting>(key, value));
    guest();
    ASSERT_NE(openCentre(), nullptr);
  }
  void TearDown() override {
    if (presenter && presenter->presentedViewController()) presenter->dismissViewController(false);
    Driver::advance(1);
    settle();
    EXPECT_EQ(logs_.text().find(kOddToken), std::string::npos) << "a log line holds the token";
    if (KYSDKRootViewController* open = KYSDKRootViewController::currentSDKRootViewController()) open->dismiss();
    Driver::advance(1);
    oauth.reset();
    upgradetest::UpgradeTest::TearDown();
  }
  // The temporary account's session.
  static void guest() {
    logIn(-1);
    ReZuzIravurev::setSessionId(std::string(kOddToken));
  }
  // Taps the upgrade button of the route and answers the page it presents.
  KYPerfectThirdPartyViewController* tapRoute(const Route& route) {
    presenter = KYBaseViewController::gameViewController();
    tapUpgrade(route.action);
    return presenter ? dynamic_cast<KYPerfectThirdPartyViewController*>(presenter->presentedViewController()) : nullptr;
  }
  // The upgrade page of `type` presented over the game as the user centre presents it.
  KYPerfectThirdPartyViewController* presentUpgrade(int type) {
    presenter = KYBaseViewController::gameViewController();
    os::Ref<KYPerfectThirdPartyViewController> page = os::make<KYPerfectThirdPartyViewController>(type);
    presenter->presentViewController(page, true);
    Driver::advance(1);
    return page.get();
  }
  bool presented(KYPerfectThirdPartyViewController* page) { return presenter->presentedViewController() == page; }
  static bool waitFor(const std::function<bool()>& done) {
    return settleUntil([&] {
      Driver::advance(0);
      return done();
    });
  }
  // Waits for the sign-in form, checks its colour on the screen, fills it and sends it.
  void signIn(KYPerfectThirdPartyViewController* page, std::array<int, 3> colour) {
    os::ui::WebView* web = page->thirdPartyLoginView()->webView();
    ASSERT_TRUE(waitFor([&] { return Driver::webHTML(web).find("id=\"submit\"") != std::string::npos; }));
    ASSERT_TRUE(waitFor([&] {
      os::RunLoop::main().advance(1.0 / 60);
      os::Ref<os::ui::Image> shot = os::ui::ImageContext::keyWindowImage();
      const os::ui::Point p =
          web->convertPointTo(os::ui::Point{web->bounds().size.width / 2, web->bounds().size.height - 20}, nullptr);
      const int x = int(p.x * shot->scale()), y = int(p.y * shot->scale());
      const std::uint8_t* px = &shot->pixels()[(std::size_t(y) * shot->pixelWidth() + x) * 4];
      return std::abs(px[0] - colour[0]) < 5 && std::abs(px[1] - colour[1]) < 5 && std::abs(px[2] - colour[2]) < 5;
    })) << "the provider's page is drawn";
    ASSERT_TRUE(Driver::tapWebElement(web, "#account"));
    ASSERT_TRUE(waitFor([&] { return web->evaluateScript("document.activeElement.id") == "account"; }));
    Driver::typeText("player one");
    ASSERT_TRUE(Driver::tapWebElement(web, "#submit"));
  }
  nlohmann::json startPages(const char* path) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& entry : oauth->log())
      if (entry["path"] == path) out.push_back(entry);
    return out;
  }
  void completes(const Route& route);

  std::unique_ptr<vorta::test::OAuthPages> oauth;
  std::vector<std::unique_ptr<vorta::test::ScopedSetting>> settings;
  os::ui::ViewController* presenter = nullptr;
};

// Completes the temporary account through the route's page and checks what that leaves.
void UpgradeOAuth::completes(const Route& r) {
  const os::net::CookieJar::Policy sharedPolicy = os::net::CookieJar::shared().policy();
  const std::size_t forumLogins = forumRequests("login").size();
  KYPerfectThirdPartyViewController* page = tapRoute(r);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->type(), r.type);
  // The page's own jar takes every cookie; the process's keeps its policy. The start page loads
  // with a 5-second time-out, from the cache when it can.
  ASSERT_NE(page->cookieJar(), nullptr);
  EXPECT_EQ(page->thirdPartyLoginView()->webView()->cookieJar(), page->cookieJar());
  EXPECT_EQ(page->cookieJar()->policy(), os::net::CookieJar::Policy::Always);
  EXPECT_EQ(page->thirdPartyLoginView()->webView()->request().timeout, 5);
  EXPECT_EQ(page->thirdPartyLoginView()->webView()->request().cachePolicy, os::net::CachePolicy::ReturnCacheElseLoad);

  signIn(page, r.colour);
  ASSERT_TRUE(waitFor([&] { return !toasts().empty(); }));
  EXPECT_EQ(toasts(), std::vector<std::string>{"完善成功，您以后可以用此第三方账号登录"});
  // A full account of the provider's kind under the same user name, remembered first.
  EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kFullAccount);
  EXPECT_EQ(ReZuzIravurev::getCurrentLoginType(), r.type);
  EXPECT_EQ(ReZuzIravurev::nickName(), r.nick);
  EXPECT_EQ(ReZuzIravurev::userName(), kGuestName);
  EXPECT_EQ(rememberedFirst(), remembered(r.type, kGuestName, r.nick));
  EXPECT_EQ(notices, upgradeNotices());
  EXPECT_GT(forumRequests("login").size(), forumLogins);
  EXPECT_TRUE(presented(page)) << "the page stays for 2 s";
  Driver::advance(2);
  os::RunLoop::main().runUntilIdle();
  EXPECT_FALSE(presented(page));
  letToastsGo();

  // The token reached the account server intact; to the providers it went inside the
  // percent-encoded redirect address.
  nlohmann::json handed = accountRequests(r.handler);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0]["oauth_mode"], "COMPLETE");
  EXPECT_EQ(handed[0]["oauth_fields"], (nlohmann::json{uctest::kGuestId, std::to_string(vorta::test::kTestAppId), kOddToken}));
  if (r.type != 3) {
    nlohmann::json start = startPages(r.startPath);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_TRUE(start[0]["problem"].is_null()) << start[0]["problem"];
    EXPECT_EQ(start[0]["mode"], "COMPLETE");
    const std::string raw = start[0]["redirect_raw"];
    EXPECT_EQ(raw.find_first_of("?&=#+,:/"), std::string::npos) << raw;
  }
  EXPECT_TRUE(accountRequests("/m/home").empty()) << "the landing page is never loaded";
  EXPECT_EQ(os::net::CookieJar::shared().policy(), sharedPolicy);
}

TEST_F(UpgradeOAuth, QQCompletesTheTemporaryAccountThroughItsPage) { completes(kQQ); }
TEST_F(UpgradeOAuth, WeiboCompletesTheTemporaryAccountThroughItsPage) { completes(kWeibo); }
TEST_F(UpgradeOAuth, TheMakersAccountCompletesTheTemporaryAccountThroughItsPage) { completes(kMaker); }

TEST_F(UpgradeOAuth, ALandingOfACompletedAccountTakesItsFlagAndAnEmptyNickNameKeepsTheUserName) {
  struct Case {
    nlohmann::json landing;
    int type;
    const char* nick;
  };
  const Case cases[] = {
      {{{"error", 10010}, {"flag", 2}}, 2, "QQ 玩家"},
      {{{"error", 10010}, {"flag", 5}, {"nickname", ""}}, 0, kGuestName},
      {{{"error", 0}, {"nickname", ""}}, 1, kGuestName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.landing.dump());
    guest();
    account_->setSwitch("m/home", c.landing, 1);
    KYPerfectThirdPartyViewController* page = presentUpgrade(1);
    ASSERT_NE(page, nullptr);
    signIn(page, kQQ.colour);
    ASSERT_TRUE(waitFor([&] { return !toasts().empty(); }));
    EXPECT_EQ(toasts(), std::vector<std::string>{"完善成功，您以后可以用此第三方账号登录"});
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kFullAccount);
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginType(), c.type);
    EXPECT_EQ(ReZuzIravurev::nickName(), c.nick);
    EXPECT_EQ(ReZuzIravurev::userName(), kGuestName);
    Driver::advance(2);
    os::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(presented(page));
    letToastsGo();
    account_->reset();
  }
}

TEST_F(UpgradeOAuth, ARefusedLandingShowsItsMessageAndLoadsTheSignInPageAgain) {
  struct Case {
    const char* name;
    nlohmann::json landing;
    const char* toast;  // none: nothing is shown
    bool reloads;       // the sign-in page is asked again
  };
  const Case cases[] = {
      {"error 2 with a message", {{"error", 2}, {"msg", "该QQ号已注册"}}, "该QQ号已注册", true},
      {"error 1 without a message", {{"error", 1}, {"no_msg", true}}, "绑定失败", true},
      // An "error" that is no decimal number confirms nothing (whatever the server did).
      {"error that is no number", {{"error_text", "0x"}, {"msg", "无法确认"}}, "无法确认", true},
      {"a landing on another host", {{"other_host", true}}, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    account_->setSwitch("m/home", c.landing, 1);
    const std::size_t starts = startPages(kQQ.startPath).size();
    KYPerfectThirdPartyViewController* page = tapRoute(kQQ);
    ASSERT_NE(page, nullptr);
    signIn(page, kQQ.colour);
    os::ui::WebView* web = page->thirdPartyLoginView()->webView();
    if (c.toast) {
      ASSERT_TRUE(waitFor([&] { return !toasts().empty(); }));
      EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
      EXPECT_TRUE(accountRequests("/m/home").empty()) << "the landing page is never loaded";
    } else {
      ASSERT_TRUE(waitFor([&] { return Driver::webText(web).find("home") != std::string::npos; }));
      EXPECT_NE(web->currentURL().find("localhost"), std::string::npos);
      EXPECT_TRUE(toasts().empty());
    }
    if (c.reloads) {
      EXPECT_TRUE(waitFor([&] { return startPages(kQQ.startPath).size() == starts + 2; }));
    }
    Driver::advance(3);
    os::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(presented(page)) << "the page stays";
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kTemporaryAccount);
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginType(), -1);
    EXPECT_TRUE(notices.empty());
    page->thirdPartyLoginDidCancel(page->thirdPartyLoginView());
    Driver::advance(1);
    EXPECT_FALSE(presented(page));
    letToastsGo();
  }
}

}  // namespace

// Binding the signed-in account to QQ and Sina Weibo from the bindings list: the unbound row opens
// the provider's sign-in page in the real web view, the form is drawn, filled and sent through the
// driver, and the account server's landing decides: success tells the list (which shows the new
// binding) and closes the page after 2 s; a refusal shows the server's message (or "绑定失败") and
// offers the sign-in page again; a landing on another host is no landing. The landing page itself
// is never requested, the token reaches the account server intact through the percent-encoded
// redirect address, and the page's cookie jar is its own.
#include <array>

#include <gtest/gtest.h>

#include "REZuzIravurev/UserCenter/KYBindingThirdViewController.h"
#include "REZuzIravurev/UserCenter/KyBindingWebViewController.h"
#include "os/net/CookieJar.h"
#include "os/text/PercentEncoding.h"
#include "os/web/Web.h"
#include "tests/REZuzIravurev/AccountSettings/SettingsFixture.h"
#include "tests/REZuzIravurev/OAuthPageSupport.h"
#include "tests/support/fakes/OAuthPages.h"

namespace {

using os::ui::Driver;

constexpr const char kQQClient[] = "qq-app-101";
constexpr const char kWeiboClient[] = "wb-app-202";
// A session token holding the characters a query would take apart.
constexpr const char kOddToken[] = "tok&a=b#c+d,e";
constexpr std::array<int, 3> kQQColour = {0x30, 0x70, 0xe0}, kWeiboColour = {0xe0, 0x50, 0x30};

struct Platform {
  int row;
  const char* startPath;
  const char* handler;
  std::array<int, 3> colour;
  const char* shown;  // the row once bound
};
const Platform kQQ = {0, "/oauth/show", "/qqLogin", kQQColour, "已同步QQ 玩家|-"};
const Platform kWeibo = {1, "/oauth2/authorize", "/weiboLogin", kWeiboColour, "已同步微博 玩家|-"};

class OAuthBinding : public settingstest::SettingsTest {
 protected:
  nlohmann::json accountUsers() override {
    nlohmann::json users = uctest::UserCentreTest::accountUsers();
    users[0]["token"] = kOddToken;
    return users;
  }
  void SetUp() override {
    settingstest::SettingsTest::SetUp();
    ASSERT_TRUE(os::web::install()) << "these tests need a display";
    ReZuzIravurev::setSessionId(std::string(kOddToken));
    oauth = std::make_unique<vorta::test::OAuthPages>(kQQClient, kWeiboClient);
    for (const auto& [key, value] : std::vector<std::pair<const char*, std::string>>{
             {"platform.qqOAuth", oauth->url()}, {"platform.qqAppId", kQQClient},
             {"platform.weiboOAuth", oauth->url()}, {"platform.weiboAppId", kWeiboClient}})
      settings.push_back(std::make_unique<vorta::test::ScopedSetting>(key, value));
    list = open(os::make<KYBindingThirdViewController>());
    ASSERT_TRUE(settleUntil([&] { return list->dataManagerMain()->arrayMain()->count() == 3; }));
    Driver::advance(0.1);
  }
  void TearDown() override {
    if (presenter && presenter->presentedViewController()) presenter->dismissViewController(false);
    Driver::advance(1);
    settle();
    EXPECT_EQ(logs_.text().find(kOddToken), std::string::npos) << "a log line holds the token";
    oauth.reset();
    settingstest::SettingsTest::TearDown();
  }

  std::string shown(int row) {
    auto* cell = static_cast<KYBindingThirdPartyCell*>(
        list->bindingThirdPartyView()->tableView()->cellForRow(os::ui::IndexPath{0, row}));
    return cell->textLabel()->text() + "|" + (cell->detailLabel()->isHidden() ? "-" : cell->detailLabel()->text());
  }
  // Taps the platform's row and answers the binding page it presents.
  KyBindingWebViewController* tapRow(int row) {
    presenter = KYBaseViewController::gameViewController();
    EXPECT_TRUE(Driver::tap(list->bindingThirdPartyView()->tableView()->cellForRow(os::ui::IndexPath{0, row})));
    Driver::advance(1);
    return presenter ? dynamic_cast<KyBindingWebViewController*>(presenter->presentedViewController()) : nullptr;
  }
  bool presented(KyBindingWebViewController* page) { return presenter->presentedViewController() == page; }
  // Runs (the clock still) until `done` holds.
  static bool waitFor(const std::function<bool()>& done) {
    return settleUntil([&] {
      Driver::advance(0);
      return done();
    });
  }
  void signIn(KyBindingWebViewController* page, std::array<int, 3> colour) {
    oauthtest::signIn(page->thirdPartyBindingView()->webView(), colour);
  }
  nlohmann::json startPages(const char* path) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& entry : oauth->log())
      if (entry["path"] == path) out.push_back(entry);
    return out;
  }

  std::unique_ptr<vorta::test::OAuthPages> oauth;
  std::vector<std::unique_ptr<vorta::test::ScopedSetting>> settings;
  KYBindingThirdViewController* list = nullptr;
  os::ui::ViewController* presenter = nullptr;
};

TEST_F(OAuthBinding, EachPlatformIsBoundThroughItsPageAndTheListShowsIt) {
  EXPECT_EQ(shown(0), "QQ|未绑定");
  EXPECT_EQ(shown(1), "新浪微博|未绑定");
  const os::net::CookieJar::Policy sharedPolicy = os::net::CookieJar::shared().policy();
  for (const Platform& p : {kQQ, kWeibo}) {
    SCOPED_TRACE(p.startPath);
    const std::size_t queries = accountRequests("/queryBindRelation").size();
    KyBindingWebViewController* page = tapRow(p.row);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->type_main(), p.row == 0 ? 0 : 2);
    // The page's own jar takes every cookie; the process's keeps its policy.
    ASSERT_NE(page->cookieJar(), nullptr);
    EXPECT_EQ(page->thirdPartyBindingView()->webView()->cookieJar(), page->cookieJar());
    EXPECT_EQ(page->cookieJar()->policy(), os::net::CookieJar::Policy::Always);
    EXPECT_EQ(os::net::CookieJar::shared().policy(), sharedPolicy);

    signIn(page, p.colour);
    ASSERT_TRUE(waitFor([&] { return !toasts().empty(); }));
    EXPECT_EQ(toasts(), std::vector<std::string>{"绑定成功"});
    // The notice has the list asked again, and it shows the new binding.
    ASSERT_TRUE(settleUntil([&] {
      Driver::advance(0.05);
      return accountRequests("/queryBindRelation").size() == queries + 1 && shown(p.row) == p.shown;
    }));
    EXPECT_TRUE(presented(page)) << "the page stays for 2 s";
    Driver::advance(2);
    os::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(presented(page));
    letToastsGo();

    // The redirect address went out percent-encoded and came back whole: the token reached the
    // account server intact.
    nlohmann::json start = startPages(p.startPath);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_TRUE(start[0]["problem"].is_null()) << start[0]["problem"];
    EXPECT_EQ(start[0]["mode"], "BIND");
    EXPECT_EQ(start[0]["fields"], (nlohmann::json{uctest::kUserId, std::to_string(vorta::test::kTestAppId), kOddToken}));
    const std::string raw = start[0]["redirect_raw"];
    EXPECT_EQ(raw.find_first_of("?&=#+,:/"), std::string::npos) << raw;
    nlohmann::json handed = accountRequests(p.handler);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0]["oauth_mode"], "BIND");
    EXPECT_EQ(handed[0]["oauth_fields"][2], kOddToken);
  }
  EXPECT_EQ(shown(0), kQQ.shown);
  EXPECT_TRUE(accountRequests("/m/home").empty()) << "the landing page is never loaded";
  EXPECT_EQ(os::net::CookieJar::shared().policy(), sharedPolicy);
}

TEST_F(OAuthBinding, ARefusedLandingShowsItsMessageAndOffersTheSignInPageAgain) {
  struct Case {
    const char* name;
    nlohmann::json landing;
    const char* toast;  // none: nothing is shown
    bool closes;        // after 2 s
    bool reloads;       // the sign-in page is asked again
  };
  const Case cases[] = {
      {"error 2 with a message", {{"error", 2}, {"msg", "该QQ号已绑定其他账号"}}, "该QQ号已绑定其他账号", false, true},
      {"error 1 with a message", {{"error", 1}, {"msg", "授权已过期"}}, "授权已过期", true, true},
      {"error 2 without a message", {{"error", 2}}, "绑定失败", true, true},
      {"a landing on another host", {{"other_host", true}}, nullptr, false, false},
      // An "error" that is no decimal number confirms nothing (whatever the server did).
      {"error that is no number", {{"error_text", "0x"}, {"msg", "无法确认"}}, "无法确认", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    account_->setSwitch("m/home", c.landing, 1);
    const std::size_t queries = accountRequests("/queryBindRelation").size();
    const std::size_t starts = startPages("/oauth/show").size();
    KyBindingWebViewController* page = tapRow(0);
    ASSERT_NE(page, nullptr);
    signIn(page, kQQColour);
    if (c.toast) {
      ASSERT_TRUE(waitFor([&] { return !toasts().empty(); }));
      EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
    } else {
      os::ui::WebView* web = page->thirdPartyBindingView()->webView();
      ASSERT_TRUE(waitFor([&] { return Driver::webText(web).find("home") != std::string::npos; }));
      EXPECT_NE(web->currentURL().find("localhost"), std::string::npos);
      EXPECT_TRUE(toasts().empty());
    }
    if (c.reloads) {
      ASSERT_TRUE(waitFor([&] { return startPages("/oauth/show").size() == starts + 2; })) << "the sign-in page again";
      os::ui::WebView* web = page->thirdPartyBindingView()->webView();
      ASSERT_TRUE(waitFor([&] { return Driver::webHTML(web).find("id=\"submit\"") != std::string::npos; }));
    }
    Driver::advance(2.5);
    os::RunLoop::main().runUntilIdle();
    EXPECT_EQ(presented(page), !c.closes);
    settle();
    EXPECT_EQ(accountRequests("/queryBindRelation").size(), queries) << "no binding was told";
    EXPECT_EQ(shown(0), "QQ|未绑定");
    if (presented(page)) page->thirdPartyLoginDidCancel(page->thirdPartyBindingView());
    letToastsGo();
    os::RunLoop::main().runUntilIdle();
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
  }
  EXPECT_TRUE(accountRequests("/m/home").size() == 1) << "only the landing on another host was loaded";
}

TEST_F(OAuthBinding, EitherRowOpensItsProvidersAddressBeforeTheListArrives) {
  root->navigationController()->popToRootViewController(false);
  Driver::advance(1);
  account_->setSwitch("queryBindRelation", {{"delay", 3}}, 1);
  list = open(os::make<KYBindingThirdViewController>());
  ASSERT_EQ(list->dataManagerMain()->arrayMain()->count(), 0u);
  struct Case {
    int row;
    int type;
    std::string address;
  };
  const std::string redirect = os::text::percentEncodeValue(account_->url("qqLogin?BIND,") + uctest::kUserId + "," +
                                                            std::to_string(vorta::test::kTestAppId) + "," +
                                                            os::text::percentEncodeValue(kOddToken));
  const std::string weiboRedirect = os::text::percentEncodeValue(
      account_->url("weiboLogin?location=BIND,") + uctest::kUserId + "," + std::to_string(vorta::test::kTestAppId) +
      "," + os::text::percentEncodeValue(kOddToken));
  const Case cases[] = {
      {0, 0,
       oauth->url("oauth/show?which=Login&response_type=code&client_id=") + kQQClient + "&redirect_uri=" + redirect +
           "&scope=get_user_info,list_album,upload_pic,add_weibo,add_t,add_pic_t,add_share&display=mobile"},
      {1, 2,
       oauth->url("oauth2/authorize?client_id=") + kWeiboClient +
           "&forcelogin=true&display=mobile&response_type=code&redirect_uri=" + weiboRedirect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    KyBindingWebViewController* page = tapRow(c.row);
    ASSERT_NE(page, nullptr) << "the list is not there yet, so the row is unbound";
    EXPECT_EQ(page->type_main(), c.type);
    EXPECT_EQ(page->filledAddress(), c.address);
    EXPECT_EQ(page->thirdPartyBindingView()->webView()->request().url, c.address);
    page->thirdPartyLoginDidCancel(page->thirdPartyBindingView());
    Driver::advance(1);
    os::RunLoop::main().runUntilIdle();
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
  }
}

}  // namespace

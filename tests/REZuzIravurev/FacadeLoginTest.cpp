// The facade's login entry, temporary-account login and logout as a player meets them, with the
// account server answering on loopback and the screens recorded.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/device/Pasteboard.h"
#include "os/foundation/UserDefaults.h"
#include "os/ui/AlertView.h"
#include "os/ui/Driver.h"
#include "os/values/ValueConversion.h"
#include "tests/REZuzIravurev/LoginFixture.h"

namespace vorta::test {
namespace {

// Builds on the loopback account server fixture. A test writes remembered accounts with remember,
// starts a login through the facade, then compares four records: the screens' calls, the
// notifications in posted_, the server's request paths and the session values. Work done on the
// main thread moves on when the run loop is driven, so waits go through runUntil and checks that
// nothing happened come after runUntilIdle.
class FacadeLoginTest : public LoginServerTest {
 protected:
  // Remembers an account with this session, as a login leaves it.
  static void remember(const std::string& uid, std::optional<std::string> token, std::optional<std::string> nick,
                       int type, std::optional<std::string> userName = std::string("player@vorta.example")) {
    // The session values are static and the two store calls further down take them from there, so
    // all setters have to run before updateAccountList and saveUserInfo.
    ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
    ReZuzIravurev::setUserId(uid);
    ReZuzIravurev::setSessionId(token);
    ReZuzIravurev::setNickname(nick);
    ReZuzIravurev::setUserName(userName);
    ReZuzIravurev::setCurrentLoginType(type);
    facade.updateAccountList();
    facade.saveUserInfo(uid);
    // Only the id and the token are taken back, so the account is remembered but not logged in.
    // The nick name, user name and type stay set until the next call or login changes them.
    ReZuzIravurev::setUserId(std::nullopt);
    ReZuzIravurev::setSessionId(std::nullopt);
  }

  // The first remembered account's type, rewritten as another app would write it.
  static void setRememberedType(const std::string& type) {
    // The ASSERT macros leave this helper, not the test that called it; after a failure here the
    // caller runs on with the type unchanged.
    std::unique_ptr<os::device::Pasteboard> board = os::device::Pasteboard::named("com.tarvo.pboard.private", true);
    ASSERT_TRUE(board);
    // Gets the list now on the board and gives back the one to store. A missing or empty list is
    // handed back as it is, so there must be a remembered account for the rewrite to do anything.
    auto change = [&](const os::Ref<os::Object>& current) -> os::Ref<os::Object> {
      os::Ref<os::Array> list = os::cast<os::Array>(current);
      if (!list || list->count() == 0) return current;
      list = list->copy();
      // The entry is copied as well as the list, so the new type lands in a fresh dictionary and
      // not in one that somebody else may hold. Removing index 0 and inserting there again keeps
      // the order of the accounts.
      os::Ref<os::Dictionary> first = os::cast<os::Dictionary>(list->at(0))->copy();
      first->setText("KR_Platform_UserType", type);
      list->removeAt(0);
      list->insert(0, first);
      return list;
    };
    ASSERT_TRUE(board->update("com.tarvo.sdk.userInfos", change));
  }

  // Paths come in the order of the server's log and with a leading slash ("/m/api/validate"),
  // while setSwitch and release take them without it.
  std::vector<std::string> paths() {
    std::vector<std::string> out;
    for (const auto& request : requests()) out.push_back(request["path"]);
    return out;
  }

  // posted_ may also hold other notifications, such as the leave notification that the logout test
  // adds, so they are filtered by name. The result is a new list on each call: a reference into it
  // ends with the statement that made it.
  std::vector<os::Notification> loginsPosted() const {
    std::vector<os::Notification> out;
    for (const auto& n : posted_)
      if (n.name == kKyCPLoginNotification) out.push_back(n);
    return out;
  }
};

// With no remembered account there is nothing to check or to offer, so both values of the flag
// must lead to the same single page, recorded with "none" in place of account ids.
TEST_F(FacadeLoginTest, AFirstStartShowsThePlainLoginPageWhateverTheLogoutFlagSays) {
  for (bool flag : {false, true}) {
    screens_.clear();
    os::UserDefaults::standard().setBool("KR_UserDefault_Key_Logout", flag);
    EXPECT_EQ(ReZuzIravurev::defaultPlatform().KyLogin(7), kKyResultDone);
    EXPECT_EQ(screens_.calls(), (std::vector<ScreensRecorder::Call>{{"showLoginPage", "none"}}));
  }
  // The main queue is run out first, so that work put off until after KyLogin returned would have
  // had its chance to send a request.
  os::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(paths().empty());
}

// The flag wins over a kept token: 31415 has one, yet it is only offered and not checked. The
// latest account comes first, so of 31415, 5, 6 and 27183 the page shows 27183 and then 31415.
TEST_F(FacadeLoginTest, AfterAnExplicitLogoutTheAccountManagerOpensWithoutARequest) {
  remember("31415", std::string("tok-full-31415"), std::string("晨星"), 0);
  remember("5", std::nullopt, std::nullopt, -1);  // no nick name: not offered
  remember("6", std::string("tok-6"), std::string("无名"), 0, std::nullopt);  // no user name: no nick kept
  remember("27183", std::nullopt, std::string("旅人"), 3);                   // no token: the entry ends there
  os::UserDefaults::standard().setBool("KR_UserDefault_Key_Logout", true);
  EXPECT_EQ(ReZuzIravurev::defaultPlatform().KyLoginEx(0), kKyResultDone);
  // The state is already kFullAccount here although remember cleared the session and nothing was
  // sent, so this state alone does not prove a finished login; the token does.
  EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kFullAccount);
  EXPECT_EQ(screens_.calls(), (std::vector<ScreensRecorder::Call>{{"showLoginPage", "27183,31415"}}));
  ASSERT_EQ(screens_.loginEntries()->count(), 2u);
  auto* first = os::as<os::Dictionary>(screens_.loginEntries()->at(0));
  // The vectors compare in order, so this fixes the order of the keys and also that a missing
  // token leaves its key out instead of holding an empty value.
  EXPECT_EQ(first->keys(), (std::vector<std::string>{"userType", "nickName", "userName", "userId"}));
  EXPECT_EQ(os::textOf(first->object("userType")), "3");
  auto* second = os::as<os::Dictionary>(screens_.loginEntries()->at(1));
  EXPECT_EQ(second->keys(), (std::vector<std::string>{"userType", "nickName", "userName", "userId", "token"}));
  EXPECT_EQ(os::textOf(second->object("token")), "tok-full-31415");
  os::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(paths().empty());
}

// The kept token goes through validate, then the profile is fetched, and then the login is posted.
// The remind request does not hold up that notification, which is why the third path has a wait of
// its own.
TEST_F(FacadeLoginTest, AKeptTokenIsCheckedAndTheLoginCompletesWithoutThePlayer) {
  remember("31415", std::string("tok-full-31415"), std::string("晨星"), 0);
  ReZuzIravurev::defaultPlatform().KyLoginEx(0);
  // The overlay must stand as soon as the call returns, before any reply can be handled, and it
  // must be gone once the login is posted.
  EXPECT_TRUE(overlayShown());
  ASSERT_TRUE(runUntil([&] { return !loginsPosted().empty() && !overlayShown(); }));
  EXPECT_EQ(loginsPosted()[0].userInfo["uid"], "31415");
  EXPECT_EQ(loginsPosted()[0].userInfo["nickName"], "晨星");
  EXPECT_EQ(ReZuzIravurev::sessionId(), std::string("tok-full-31415"));
  ASSERT_TRUE(runUntil([&] { return paths().size() == 3; }));
  EXPECT_EQ(paths(), (std::vector<std::string>{"/m/api/validate", "/m/api/getUserInfo", "/m/api/remind"}));
  EXPECT_TRUE(screens_.argumentsOf("showLoginPage").empty());
}

// A refusal falls back in two steps: the login page for the account, then the form that fits its
// type. The type is saturated to 32 bits: "4294967295" becomes 2147483647, an outside kind, where
// wrapping would give -1. "-4294967295" becomes the lowest value and gets the account form, where
// wrapping would give 1, an outside-looking number.
TEST_F(FacadeLoginTest, ARefusedTokenClearsTheSessionAndOpensTheFormForThatAccount) {
  struct Case {
    const char* type;  // as the remembered list holds it
    // The last call expected; its operation is also what the wait below looks for.
    ScreensRecorder::Call form;
  } cases[] = {{"0", {"showAccountLoginForm", "player@vorta.example"}},
               {"3", {"showOutsideLogin", "3"}},
               // Written by another app of the platform: read saturated, an outside kind.
               {"4294967295", {"showOutsideLogin", "2147483647"}},
               {"-4294967295", {"showAccountLoginForm", "player@vorta.example"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    screens_.clear();
    posted_.clear();
    // remember stores type 0 and puts the account in front, so the rewrite of the first entry has
    // to come after it.
    remember("31415", std::string("tok-gone"), std::string("晨星"), 0);
    setRememberedType(c.type);
    ReZuzIravurev::defaultPlatform().KyLoginEx(0);
    // The form is the later of the two calls, so once it is there the whole list can be compared.
    ASSERT_TRUE(runUntil([&] { return !screens_.argumentsOf(c.form.operation).empty(); }));
    EXPECT_EQ(screens_.calls(), (std::vector<ScreensRecorder::Call>{{"showLoginPage", "31415"}, c.form}));
    EXPECT_EQ(ReZuzIravurev::loginUin(), std::nullopt);
    EXPECT_EQ(ReZuzIravurev::sessionId(), std::nullopt);
    EXPECT_TRUE(loginsPosted().empty());
  }
}

// Two separate reasons to skip the token check. The offline setting lasts for the inner block, so
// the second login has a network and is stopped by its missing token alone: one toast but two
// login pages, and no request from either.
TEST_F(FacadeLoginTest, WithoutNetworkOrTokenTheAccountManagerOpens) {
  remember("31415", std::string("tok-full-31415"), std::string("晨星"), 0);
  {
    ScopedSetting offline("net.reachability", "none");
    ReZuzIravurev::defaultPlatform().KyLoginEx(0);
  }
  remember("27183", std::nullopt, std::string("旅人"), 0);
  ReZuzIravurev::defaultPlatform().KyLoginEx(0);
  EXPECT_EQ(screens_.calls(), (std::vector<ScreensRecorder::Call>{
                                  {"toast", "网络连接错误"}, {"showLoginPage", "31415"}, {"showLoginPage", "27183,31415"}}));
  os::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(paths().empty());
}

// The argument decides about the stores and nothing else: 0 keeps the account for the next login,
// 1 removes it from the account list and from the saved user information. The rest of the logout
// is the same for both.
TEST_F(FacadeLoginTest, LogoutEndsTheSessionAndForgetsTheAccountOnlyWhenAsked) {
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  for (int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    posted_.clear();
    remember("31415", std::string("tok-full-31415"), std::string("晨星"), 0);
    logIn();
    // remember took the id and token away again, so a running session has to be set up here;
    // otherwise KyLogout would answer kKyResultNotLoggedIn.
    ReZuzIravurev::setUserId(std::string("31415"));
    ReZuzIravurev::setCurrentLoginState(ReZuzIravurev::kFullAccount);
    // Made anew in each pass and gone at its end. Were the one from the first pass still
    // listening, the second pass would count two notifications.
    os::Subscription leave = os::NotificationCenter::defaultCenter().observe(
        kKyCPLeavePlatformNotification, nullptr, [this](const os::Notification& n) { posted_.push_back(n); });
    EXPECT_EQ(facade.KyLogout(flag), kKyResultDone);
    ASSERT_EQ(posted_.size(), 1u);
    // ordered_json keeps its members as a sequence, so the comparison covers their order too. The
    // flag comes back as text under "type".
    EXPECT_EQ(posted_[0].userInfo, (nlohmann::ordered_json{{"result", "1"}, {"type", std::to_string(flag)}}));
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kNotLoggedIn);
    EXPECT_EQ(ReZuzIravurev::sessionId(), std::nullopt);
    // After KyLogout the id is an empty text, whereas a refused token leaves none at all. Code
    // that asks whether somebody is logged in has to cope with both.
    EXPECT_EQ(ReZuzIravurev::loginUin(), std::string());
    EXPECT_TRUE(os::UserDefaults::standard().boolForKey("KR_UserDefault_Key_Logout"));
    // The account list and the saved user information are separate stores, so both are asked; one
    // left behind would bring back an account the player wanted forgotten.
    EXPECT_EQ(facade.getUserInfoByUid("31415") != nullptr, flag == 0);
    EXPECT_EQ(facade.readUserInfo("31415") != nullptr, flag == 0);
    posted_.clear();
    // A second logout finds no session: it reports that and must not post the leave notification
    // again.
    EXPECT_EQ(facade.KyLogout(flag), kKyResultNotLoggedIn);
    EXPECT_TRUE(posted_.empty());
  }
}

// KyLoginFs just puts up the alert. The login itself starts in the facade's button handler: index
// 0 ends it, index 1 shows the loading view and sends the request, and the reply is then turned
// into session values, stores and one notification.
TEST_F(FacadeLoginTest, ATemporaryLoginIsConfirmedAndLogsInWithTheDevicesAccount) {
  using os::ui::Driver;
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  // "取消" ends it there.
  EXPECT_EQ(facade.KyLoginFs(5), kKyResultDone);
  ASSERT_EQ(os::ui::AlertView::visibleAlerts().size(), 1u);
  os::ui::AlertView* alert = os::ui::AlertView::visibleAlerts()[0];
  EXPECT_EQ(alert->title(), "将以试玩账号进入游戏");
  EXPECT_EQ(alert->message(), "为了保障账号安全，建议进入游戏后尽快升级完善为正式账号（支持手机、邮箱、微博、QQ等方式）。");
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
  EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
  ASSERT_TRUE(Driver::tap(Driver::findByText("取消")));
  EXPECT_TRUE(os::ui::AlertView::visibleAlerts().empty());
  // Running the queue out shows that the cancel button did not leave a request or a loading view
  // for later.
  os::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(screens_.calls().empty());
  EXPECT_TRUE(paths().empty());

  // "确定": the loading view, the request from a worker, and the login on the main thread.
  facade.KyLoginFs(0);
  ASSERT_TRUE(Driver::tap(Driver::findByText("确定")));
  EXPECT_TRUE(os::ui::AlertView::visibleAlerts().empty());
  EXPECT_EQ(screens_.calls(), (std::vector<ScreensRecorder::Call>{{"showLoading", "登录中"}}));
  EXPECT_TRUE(loginsPosted().empty());  // the reply is not waited for on the main thread
  ASSERT_TRUE(runUntil([&] { return !loginsPosted().empty(); }));
  EXPECT_EQ(screens_.calls().back(), (ScreensRecorder::Call{"stopLoading", ""}));

  nlohmann::json log = requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0]["path"], "/m/api/tempLogin");
  EXPECT_EQ(log[0]["method"], "POST");
  // Taken in the order sent, and from the query alone: a parameter that moved to the body would be
  // missing here and fail the comparison.
  std::vector<std::string> fields;
  for (const auto& param : log[0]["params"])
    if (param["source"] == "query") fields.push_back(param["key"]);
  EXPECT_EQ(fields, (std::vector<std::string>{"mac", "app_id", "t", "sign", "channel_id"}));
  // In spite of its name the field holds a device key in UUID form on this system version; the MAC
  // address case is at the end of the test.
  EXPECT_EQ(paramsFrom(log[0], "query")["mac"], "5E1D0C2B-7A4F-4E2B-9C11-0D3E5F6A7B8C");
  EXPECT_EQ(paramsFrom(log[0], "query")["app_id"], std::to_string(kTestAppId));
  EXPECT_TRUE(log[0]["sign"]["matched"]);

  ASSERT_EQ(loginsPosted().size(), 1u);
  const nlohmann::ordered_json info = loginsPosted()[0].userInfo;  // a copy: loginsPosted() is a new list
  std::string token = info["token"];
  // The server makes up the token, so its prefix is checked and the received value is then
  // expected in the session and the stores.
  EXPECT_EQ(token.rfind("tmp-", 0), 0u);
  EXPECT_EQ(info, (nlohmann::ordered_json{{"token", token},
                                          {"uid", "900001"},
                                          {"userName", "ky900001"},
                                          {"nickName", "游客"},
                                          {"userType", "-1"}}));
  EXPECT_EQ(ReZuzIravurev::sessionId(), token);
  EXPECT_EQ(ReZuzIravurev::loginUin(), std::string("900001"));
  EXPECT_EQ(ReZuzIravurev::userName(), std::string("ky900001"));
  EXPECT_EQ(ReZuzIravurev::nickName(), std::nullopt);
  EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kTemporaryAccount);
  EXPECT_EQ(ReZuzIravurev::getCurrentLoginType(), -1);
  // A finished login clears the flag; left set, the next KyLoginEx would open the account manager
  // instead of using the kept token.
  EXPECT_FALSE(os::UserDefaults::standard().boolForKey("KR_UserDefault_Key_Logout"));
  ASSERT_GE(facade.readAccountList()->count(), 1u);
  EXPECT_EQ(os::textOf(os::as<os::Dictionary>(facade.readAccountList()->at(0))->object("KR_Platform_UserID")),
            "900001");
  EXPECT_EQ(os::textOf(facade.readUserInfo("900001")->object("KR_Platform_Token")), token);
  // The token opens the session, so it must not turn up in any log line written so far.
  EXPECT_EQ(logs_.text().find(token), std::string::npos);

  // Below system 7.0 the device key is the MAC address.
  ScopedSetting older("device.systemVersion", "6.1");
  // The reset empties the request log, so the size of 1 below counts this login alone. posted_ is
  // kept, hence the wait for a second login notification.
  server_->reset();
  // Stands in for a tap on the confirming button. The handler goes by the index, so it works
  // without an alert.
  facade.alertViewClickedButtonAtIndex(nullptr, 1);
  ASSERT_TRUE(runUntil([&] { return loginsPosted().size() == 2; }));
  log = requests();
  ASSERT_EQ(log.size(), 1u);
  // Without a readable MAC address the field is expected to be empty, so the check also holds on a
  // machine that gives none.
  EXPECT_EQ(paramsFrom(log[0], "query")["mac"], KYUtil::getMacAddress().value_or(""));
  EXPECT_TRUE(log[0]["sign"]["matched"]);
}

// A success needs a reply that is an object with code 0 and an access token in get_info. Whatever
// falls short gives the game the same notification with 10003; the server's own code, such as
// 10002, is not passed on.
TEST_F(FacadeLoginTest, ATemporaryLoginThatCannotCompleteIsReportedAsAFailure) {
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  const nlohmann::ordered_json failure = {{"error_code", "10003"}, {"result", "0"}};
  // One reply of the temporary login and its outcome. The empty code text comes with a usable
  // token, so it fails only if "" is not read as 0.
  struct Case {
    const char* name;
    nlohmann::json tempLoginSwitch;
    bool loggedIn;
  } cases[] = {
      {"refused", {{"code", 10002}}, false},
      {"no access token in get_info", {{"no_token", true}}, false},
      {"empty code text", {{"json", {{"code", ""}, {"get_info", {{"access_token", "tmp-x"}}}}}}, false},
      {"no code", {{"json", {{"msg", "?"}}}}, false},
      {"a reply that is no object", {{"body", "<html>busy</html>"}, {"content_type", "text/html"}}, false},
      {"server error", {{"status", 500}, {"body", ""}}, false},
      {"closed connection", {{"drop", true}}, false},
      // The game hears "游客" for missing names while the session keeps none.
      {"no names",
       {{"json", {{"code", 0}, {"get_info", {{"access_token", "tmp-x"}, {"user_id", 77}, {"recovery_code", "73194628"}}}}}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    posted_.clear();
    screens_.clear();
    // Set by hand, so that the state checked below comes from this pass and not from what ran
    // before it.
    ReZuzIravurev::setCurrentLoginState(ReZuzIravurev::kNotLoggedIn);
    server_->setSwitch("m/api/tempLogin", c.tempLoginSwitch, 1);
    facade.alertViewClickedButtonAtIndex(nullptr, 1);
    ASSERT_TRUE(runUntil([&] { return !loginsPosted().empty(); }));
    // The wait ends at the first notification; running the queue out lets a second one or a
    // further screen call show up before they are counted.
    os::RunLoop::main().runUntilIdle();
    EXPECT_EQ(screens_.calls(),
              (std::vector<ScreensRecorder::Call>{{"showLoading", "登录中"}, {"stopLoading", ""}}));
    ASSERT_EQ(loginsPosted().size(), 1u);
    if (!c.loggedIn) {
      EXPECT_EQ(loginsPosted()[0].userInfo, failure);
      EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kNotLoggedIn);
      continue;
    }
    // The number 77 from the reply arrives as the text "77", like the other values in the
    // notification.
    EXPECT_EQ(loginsPosted()[0].userInfo, (nlohmann::ordered_json{{"token", "tmp-x"},
                                                                  {"uid", "77"},
                                                                  {"userName", "游客"},
                                                                  {"nickName", "游客"},
                                                                  {"userType", "-1"}}));
    EXPECT_EQ(ReZuzIravurev::userName(), std::nullopt);
    EXPECT_EQ(ReZuzIravurev::nickName(), std::nullopt);
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kTemporaryAccount);
  }
  // Other buttons do nothing.
  screens_.clear();
  facade.alertViewClickedButtonAtIndex(nullptr, 0);
  EXPECT_TRUE(screens_.calls().empty());
  // Looks through the log of all passes at once, for the access token and for the recovery code
  // that came with the last reply.
  for (const char* secret : {"tmp-x", "73194628"}) EXPECT_EQ(logs_.text().find(secret), std::string::npos) << secret;
}

// A reply without a clear yes counts as a refusal at either step. A 404 fails although its body
// says code 0, and a null or missing code is not taken for 0. A failed profile also drops a token
// that the check had just accepted.
TEST_F(FacadeLoginTest, ATokenCheckOrProfileThatSaysNothingOpensTheFormForThatAccount) {
  struct Case {
    const char* name;
    const char* path;
    nlohmann::json reply;
  } cases[] = {
      {"check: 404", "m/api/validate", {{"status", 404}, {"json", {{"code", 0}}}}},
      {"check: not an object", "m/api/validate", {{"json", nlohmann::json::array()}}},
      {"check: busy", "m/api/validate", {{"json", {{"msg", "busy"}}}}},
      {"check: null code", "m/api/validate", {{"json", {{"code", nullptr}}}}},
      {"check: empty", "m/api/validate", {{"json", nlohmann::json::object()}}},
      {"profile: 404", "m/api/getUserInfo", {{"status", 404}, {"json", {{"code", 0}}}}},
      {"profile: empty", "m/api/getUserInfo", {{"json", nlohmann::json::object()}}},
      {"profile: busy", "m/api/getUserInfo", {{"json", {{"msg", "busy"}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screens_.clear();
    posted_.clear();
    remember("31415", std::string("tok-full-31415"), std::string("晨星"), 0);
    server_->setSwitch(c.path, c.reply, 1);
    ReZuzIravurev::defaultPlatform().KyLoginEx(0);
    // The form may open while the overlay still stands, so the wait asks for both.
    ASSERT_TRUE(runUntil([&] { return !screens_.argumentsOf("showAccountLoginForm").empty() && !overlayShown(); }));
    os::RunLoop::main().runUntilIdle();
    EXPECT_EQ(screens_.calls(), (std::vector<ScreensRecorder::Call>{{"showLoginPage", "31415"},
                                                                    {"showAccountLoginForm", "player@vorta.example"}}));
    EXPECT_EQ(ReZuzIravurev::sessionId(), std::nullopt);
    EXPECT_TRUE(loginsPosted().empty());
  }
}

// A logout also ends a login that is still under way. Each step is held at the server in turn, the
// logout comes in between, and the reply that follows must change neither session nor screens.
TEST_F(FacadeLoginTest, ALoginReplyThatArrivesAfterALogoutIsDropped) {
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  for (const char* held : {"m/api/validate", "m/api/getUserInfo"}) {
    SCOPED_TRACE(held);
    server_->reset();
    screens_.clear();
    posted_.clear();
    remember("31415", std::string("tok-full-31415"), std::string("晨星"), 0);
    // With the flag set KyLoginEx would open the account manager without a request, and the wait
    // below would run out.
    os::UserDefaults::standard().setBool("KR_UserDefault_Key_Logout", false);
    server_->setSwitch(held, {{"hold", true}}, 1);
    facade.KyLoginEx(0);
    // validate is the first request and getUserInfo the second, so the count tells that the held
    // one has reached the server.
    ASSERT_TRUE(runUntil([&] { return paths().size() == (std::string(held) == "m/api/validate" ? 1u : 2u); }));
    // The game logs out while the login is on its way (nobody is logged in yet: -11).
    EXPECT_EQ(facade.KyLogout(0), kKyResultNotLoggedIn);
    // The answer of 1 shows that the request was still held when the logout came.
    EXPECT_EQ(server_->release(held), 1);
    ASSERT_TRUE(runUntil([&] { return !overlayShown(); }));
    os::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(loginsPosted().empty());
    EXPECT_EQ(ReZuzIravurev::sessionId(), std::nullopt);
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kNotLoggedIn);
    // A dropped token check must not go on to the profile, nor a dropped profile to the remind
    // request.
    EXPECT_EQ(paths().back(), std::string("/") + held) << "nothing follows the dropped reply";
    EXPECT_TRUE(screens_.calls().empty());
  }

  // The temporary login too: the loading view goes, nothing is posted.
  server_->reset();
  screens_.clear();
  server_->setSwitch("m/api/tempLogin", {{"hold", true}}, 1);
  facade.alertViewClickedButtonAtIndex(nullptr, 1);
  // The logout has to come while the request is out, so the test waits until the server has seen
  // it.
  ASSERT_TRUE(runUntil([&] { return paths().size() == 1; }));
  facade.KyLogout(0);
  server_->release("m/api/tempLogin");
  ASSERT_TRUE(runUntil([&] { return !screens_.argumentsOf("stopLoading").empty(); }));
  os::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(loginsPosted().empty());
  EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kNotLoggedIn);
}

// The prompt's request goes out after the login is posted, so its reply can outlive the session.
// It belongs to the login that asked for it, not to whichever session is there when it arrives.
TEST_F(FacadeLoginTest, NoPromptIsShownForASessionThatEndedBeforeItsReply) {
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  remember("31415", std::string("tok-full-31415"), std::string("晨星"), 0);
  // The switch holds one request: the first login's remind waits for the release, the second
  // login's is answered directly.
  server_->setSwitch("m/api/remind", {{"hold", true}}, 1);
  facade.KyLoginEx(0);
  ASSERT_TRUE(runUntil([&] { return paths().size() == 3; }));
  ASSERT_EQ(loginsPosted().size(), 1u);
  // The session ends (as the kit's refusal ends it) while the prompt's request is out.
  EXPECT_EQ(facade.KyLogout(0), kKyResultDone);
  server_->release("m/api/remind");
  // A second login's prompt shows; the first one's never does, nor the account manager that a
  // prompt without a session would open.
  os::UserDefaults::standard().setBool("KR_UserDefault_Key_Logout", false);
  facade.KyLoginEx(0);
  ASSERT_TRUE(runUntil([&] { return !screens_.argumentsOf("KyShowUserPrompt").empty(); }));
  os::RunLoop::main().runUntilIdle();
  // The queue was run out before this count, so a late prompt of the first login would make it
  // two.
  EXPECT_EQ(screens_.argumentsOf("KyShowUserPrompt").size(), 1u);
  EXPECT_TRUE(screens_.argumentsOf("showLoginPage").empty());
  EXPECT_EQ(loginsPosted().size(), 2u);
}

// An id must be usable as a key in the stores: 77 passes elsewhere, while a negative number, a
// text with a letter and a fraction fail here even with code 0 and a token.
TEST_F(FacadeLoginTest, ATemporaryLoginWithAnIdTheStoresCannotKeepFails) {
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  for (nlohmann::json id : {nlohmann::json(-5), nlohmann::json("u77"), nlohmann::json(1.5)}) {
    SCOPED_TRACE(id.dump());
    posted_.clear();
    // Empties the account list, so that the count of 0 below shows that this login stored nothing.
    facade.clearAccount();
    server_->setSwitch("m/api/tempLogin",
                       {{"json", {{"code", 0}, {"get_info", {{"access_token", "tmp-y"}, {"user_id", id}}}}}}, 1);
    facade.alertViewClickedButtonAtIndex(nullptr, 1);
    ASSERT_TRUE(runUntil([&] { return !loginsPosted().empty(); }));
    EXPECT_EQ(loginsPosted()[0].userInfo, (nlohmann::ordered_json{{"error_code", "10003"}, {"result", "0"}}));
    // The reply did carry a token; none of it may stay behind when the id is refused.
    EXPECT_EQ(ReZuzIravurev::sessionId(), std::nullopt);
    EXPECT_EQ(facade.readAccountList()->count(), 0u);
  }
}

}  // namespace
}  // namespace vorta::test

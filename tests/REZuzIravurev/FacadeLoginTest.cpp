// The facade's login entry, temporary-account login and logout as a player meets them, with the
// account server answering on loopback and the screens recorded.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "os/foundation/UserDefaults.h"
#include "os/values/ValueConversion.h"
#include "tests/REZuzIravurev/LoginFixture.h"

namespace vorta::test {
namespace {

class FacadeLoginTest : public LoginServerTest {
 protected:
  // Remembers an account with this session, as a login leaves it.
  static void remember(const std::string& uid, std::optional<std::string> token, std::optional<std::string> nick,
                       int type, std::optional<std::string> userName = std::string("player@vorta.example")) {
    ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
    ReZuzIravurev::setUserId(uid);
    ReZuzIravurev::setSessionId(token);
    ReZuzIravurev::setNickname(nick);
    ReZuzIravurev::setUserName(userName);
    ReZuzIravurev::setCurrentLoginType(type);
    facade.updateAccountList();
    facade.saveUserInfo(uid);
    ReZuzIravurev::setUserId(std::nullopt);
    ReZuzIravurev::setSessionId(std::nullopt);
  }

  std::vector<std::string> paths() {
    std::vector<std::string> out;
    for (const auto& request : requests()) out.push_back(request["path"]);
    return out;
  }

  std::vector<os::Notification> loginsPosted() const {
    std::vector<os::Notification> out;
    for (const auto& n : posted_)
      if (n.name == kKyCPLoginNotification) out.push_back(n);
    return out;
  }
};

TEST_F(FacadeLoginTest, AFirstStartShowsThePlainLoginPageWhateverTheLogoutFlagSays) {
  for (bool flag : {false, true}) {
    screens_.clear();
    os::UserDefaults::standard().setBool("KR_UserDefault_Key_Logout", flag);
    EXPECT_EQ(ReZuzIravurev::defaultPlatform().KyLogin(7), kKyResultDone);
    EXPECT_EQ(screens_.calls(), (std::vector<ScreensRecorder::Call>{{"showLoginPage", "none"}}));
  }
  os::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(paths().empty());
}

TEST_F(FacadeLoginTest, AfterAnExplicitLogoutTheAccountManagerOpensWithoutARequest) {
  remember("31415", std::string("tok-full-31415"), std::string("晨星"), 0);
  remember("5", std::nullopt, std::nullopt, -1);  // no nick name: not offered
  remember("6", std::string("tok-6"), std::string("无名"), 0, std::nullopt);  // no user name: no nick kept
  remember("27183", std::nullopt, std::string("旅人"), 3);                   // no token: the entry ends there
  os::UserDefaults::standard().setBool("KR_UserDefault_Key_Logout", true);
  EXPECT_EQ(ReZuzIravurev::defaultPlatform().KyLoginEx(0), kKyResultDone);
  EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kFullAccount);
  EXPECT_EQ(screens_.calls(), (std::vector<ScreensRecorder::Call>{{"showLoginPage", "27183,31415"}}));
  ASSERT_EQ(screens_.loginEntries()->count(), 2u);
  auto* first = os::as<os::Dictionary>(screens_.loginEntries()->at(0));
  EXPECT_EQ(first->keys(), (std::vector<std::string>{"userType", "nickName", "userName", "userId"}));
  EXPECT_EQ(os::textOf(first->object("userType")), "3");
  auto* second = os::as<os::Dictionary>(screens_.loginEntries()->at(1));
  EXPECT_EQ(second->keys(), (std::vector<std::string>{"userType", "nickName", "userName", "userId", "token"}));
  EXPECT_EQ(os::textOf(second->object("token")), "tok-full-31415");
  os::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(paths().empty());
}

TEST_F(FacadeLoginTest, AKeptTokenIsCheckedAndTheLoginCompletesWithoutThePlayer) {
  remember("31415", std::string("tok-full-31415"), std::string("晨星"), 0);
  ReZuzIravurev::defaultPlatform().KyLoginEx(0);
  EXPECT_TRUE(overlayShown());
  ASSERT_TRUE(runUntil([&] { return !loginsPosted().empty() && !overlayShown(); }));
  EXPECT_EQ(loginsPosted()[0].userInfo["uid"], "31415");
  EXPECT_EQ(loginsPosted()[0].userInfo["nickName"], "晨星");
  EXPECT_EQ(ReZuzIravurev::sessionId(), std::string("tok-full-31415"));
  ASSERT_TRUE(runUntil([&] { return paths().size() == 3; }));
  EXPECT_EQ(paths(), (std::vector<std::string>{"/m/api/validate", "/m/api/getUserInfo", "/m/api/remind"}));
  EXPECT_TRUE(screens_.argumentsOf("showLoginPage").empty());
}

TEST_F(FacadeLoginTest, ARefusedTokenClearsTheSessionAndOpensTheFormForThatAccount) {
  struct Case {
    int type;
    ScreensRecorder::Call form;
  } cases[] = {{0, {"showAccountLoginForm", "player@vorta.example"}}, {3, {"showOutsideLogin", "3"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    screens_.clear();
    posted_.clear();
    remember("31415", std::string("tok-gone"), std::string("晨星"), c.type);
    ReZuzIravurev::defaultPlatform().KyLoginEx(0);
    ASSERT_TRUE(runUntil([&] { return !screens_.argumentsOf(c.form.operation).empty(); }));
    EXPECT_EQ(screens_.calls(), (std::vector<ScreensRecorder::Call>{{"showLoginPage", "31415"}, c.form}));
    EXPECT_EQ(ReZuzIravurev::loginUin(), std::nullopt);
    EXPECT_EQ(ReZuzIravurev::sessionId(), std::nullopt);
    EXPECT_TRUE(loginsPosted().empty());
  }
}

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

TEST_F(FacadeLoginTest, LogoutEndsTheSessionAndForgetsTheAccountOnlyWhenAsked) {
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  for (int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    posted_.clear();
    remember("31415", std::string("tok-full-31415"), std::string("晨星"), 0);
    logIn();
    ReZuzIravurev::setUserId(std::string("31415"));
    ReZuzIravurev::setCurrentLoginState(ReZuzIravurev::kFullAccount);
    os::Subscription leave = os::NotificationCenter::defaultCenter().observe(
        kKyCPLeavePlatformNotification, nullptr, [this](const os::Notification& n) { posted_.push_back(n); });
    EXPECT_EQ(facade.KyLogout(flag), kKyResultDone);
    ASSERT_EQ(posted_.size(), 1u);
    EXPECT_EQ(posted_[0].userInfo, (nlohmann::ordered_json{{"result", "1"}, {"type", std::to_string(flag)}}));
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kNotLoggedIn);
    EXPECT_EQ(ReZuzIravurev::sessionId(), std::nullopt);
    EXPECT_EQ(ReZuzIravurev::loginUin(), std::string());
    EXPECT_TRUE(os::UserDefaults::standard().boolForKey("KR_UserDefault_Key_Logout"));
    EXPECT_EQ(facade.getUserInfoByUid("31415") != nullptr, flag == 0);
    EXPECT_EQ(facade.readUserInfo("31415") != nullptr, flag == 0);
    posted_.clear();
    EXPECT_EQ(facade.KyLogout(flag), kKyResultNotLoggedIn);
    EXPECT_TRUE(posted_.empty());
  }
}

}  // namespace
}  // namespace vorta::test

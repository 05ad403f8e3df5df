// The login manager against the loopback account server: each operation's request as the server
// checks it, the login replies it turns into the session, and the replies it refuses.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "REZuzIravurev/Core/KYReplyVerdict.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Login/KYLoginManager.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/UserDefaults.h"
#include "os/runtime/Runtime.h"
#include "os/ui/Application.h"
#include "os/ui/ProgressOverlay.h"
#include "os/ui/Window.h"
#include "os/values/ValueConversion.h"
#include "tests/REZuzIravurev/LoginFixture.h"
#include "tests/support/ScopedSetting.h"

namespace vorta::test {
namespace {

using LoginManagerTest = LoginServerTest;

// Each row runs one operation against an emptied server log and then inspects the request found
// under the row's path. The rows check what was sent, not whether the server accepted it, so a
// refused captcha still passes.
TEST_F(LoginManagerTest, EveryOperationSendsItsSignedFieldsInOrder) {
  KYLoginManager& manager = KYLoginManager::instance();
  struct Case {
    const char* path;
    const char* method;
    // The lambdas capture the manager and the user id by reference, so they may only run while
    // this test's locals are alive.
    std::function<void()> call;
    // The query keys in the order they must be sent. Some rows differ only in order: the password
    // updates put app_id last, while most others put it near the front.
    std::vector<std::string> fields;
    // Null where the row waits for no notification; otherwise the name under which the reply must
    // be posted.
    const char* notification;
  };
  std::string uid = "31415";
  std::vector<Case> cases = {
      {"m/api/tempLogin", "POST", [&] { manager.guestLoginWithCallBackTarget(target_.get(), "done:"); },
       {"mac", "app_id", "t", "sign", "channel_id"}, nullptr},
      {"m/api/secureLogin", "POST",
       [&] { manager.loginWithAccount("player@vorta.example", kPassword, target_.get(), "done:"); },
       {"account", "password", "app_id", "t", "sign", "channel_id"}, nullptr},
      {"m/api/validate", "GET", [&] { manager.validateWithUserId(uid, "tok-full-31415", target_.get(), "done:"); },
       {"userId", "appId", "token", "t", "sign", "channel_id"}, nullptr},
      {"m/api/getUserInfo", "POST",
       [&] { manager.getUserInfoWithUserId(uid, "tok-full-31415", target_.get(), "done:"); },
       {"user_id", "app_id", "access_token", "t", "sign", "channel_id"}, nullptr},
      {"m/api/checkRecoveryCode", "POST",
       [&] { manager.restoreAccountWithUid(uid, "00000000", target_.get(), "done:"); },
       {"app_id", "user_id", "recovery_code", "t", "sign", "channel_id"}, nullptr},
      {"m/api/sendEmailCaptchaWithOutLogin", "POST", [&] { manager.sendEmailCaptcha("player@vorta.example"); },
       {"app_id", "email", "t", "sign", "channel_id"}, nullptr},
      {"m/sendPhoneCaptcha", "POST", [&] { manager.sendPhoneCaptcha("13800138000"); },
       {"app_id", "phone", "t", "sign", "channel_id"}, nullptr},
      {"m/sendPhoneCaptchaFindPwd", "POST", [&] { manager.sendForgetPasswordPhoneCaptcha("13800138001"); },
       {"app_id", "phone", "t", "sign", "channel_id"}, nullptr},
      {"m/api/checkEmailCaptchaWithOutLogin", "POST", [&] { manager.checkEmailCaptcha("player@vorta.example", "1"); },
       {"app_id", "email", "verification_code", "t", "sign", "channel_id"}, kKyCPCheckNotification},
      {"m/checkPhoneCaptcha", "POST", [&] { manager.checkPhoneCaptcha("13800138000", "2"); },
       {"app_id", "phone", "captcha", "t", "sign", "channel_id"}, kKyCPCheckNotification},
      {"m/api/updatePwdByEmail", "POST", [&] { manager.updatePwdByEmail("player@vorta.example", "n3w-Pass-1"); },
       {"email", "new_password", "t", "sign", "channel_id", "app_id"}, kKyCPResetPasswordNotification},
      {"m/api/updatePwdByPhone", "POST", [&] { manager.updatePwdByPhone("13800138000", "n3w-Pass-2"); },
       {"phone", "new_password", "t", "sign", "channel_id", "app_id"}, kKyCPResetPasswordNotification},
      {"m/api/register", "POST", [&] { manager.kr_register("13900139000", "新人", "r3g-Pass"); },
       {"app_id", "username", "nickname", "password", "t", "sign", "channel_id"}, kKyCPRegisterNotification},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Cleared for each row because the wait takes a non-empty list as the sign that this row's
    // reply was posted, and the count is later expected to be exactly one.
    posted_.clear();
    server_->reset();
    c.call();
    // Its reply has been handled once the overlay is down and, for those, the reply was posted
    // (a login's prompt request may follow it).
    nlohmann::json request;
    // The request alone is not enough to go on: the overlay must also be down, and a row with a
    // notification must have posted it. Stopping earlier would let a late reply spill into the
    // next row.
    ASSERT_TRUE(runUntil([&] {
      // The request is looked up by path and not taken from the end of the log, since a login may
      // be followed by another request. Table paths have no leading slash, so one is added for the
      // comparison.
      for (const auto& entry : server_->log())
        if (entry["path"] == std::string("/") + c.path) request = entry;
      return !request.is_null() && !overlayShown() && (!c.notification || !posted_.empty());
    }));
    EXPECT_EQ(request["path"], std::string("/") + c.path);
    EXPECT_EQ(request["method"], c.method);
    std::vector<std::string> fields;
    // Only parameters from the query string are collected; those from another source are left out
    // of the order check.
    for (const auto& param : request["params"])
      if (param["source"] == "query") fields.push_back(param["key"]);
    // Vector equality covers order and length together, so a missing, extra or swapped field fails
    // the row.
    EXPECT_EQ(fields, c.fields);
    // This stops the test if the server recorded no signature check, because the next lines index
    // into that object.
    ASSERT_TRUE(request["sign"].is_object());
    EXPECT_TRUE(request["sign"]["matched"]);
    EXPECT_EQ(request["sign"]["case"], "lower");
    // This is the row whose credentials the server reports in decrypted form. Comparing them with
    // the plain input shows that both values survive encryption on the way.
    if (std::string(c.path) == "m/api/secureLogin") {
      EXPECT_EQ(request["decrypted"], (nlohmann::json{{"account", "player@vorta.example"}, {"password", kPassword}}));
    }
    if (c.notification) {
      ASSERT_EQ(posted_.size(), 1u);
      EXPECT_EQ(posted_[0].name, c.notification);
      // Only the presence of a code is required. Its value depends on whether the server accepted
      // the made-up captcha or account, which does not matter here.
      EXPECT_TRUE(posted_[0].object.contains("code"));
    }
  }
}

// Three login replies of different shape run through the same checks. Each must end up
// consistently in the notification, the session, the account list, the stored record and the
// target's callback.
TEST_F(LoginManagerTest, LoginRepliesSetTheSessionTheListAndTheKeychainAndPostTheLogin) {
  KYLoginManager& manager = KYLoginManager::instance();
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  struct Case {
    const char* name;
    std::function<void()> call;
    // The user type is text because the notification carries it that way; it is turned into a
    // number for the session check, so \"-1\" must match a login type of -1.
    std::string uid, userName, nickName, userType;
    int state;
    bool recovery;
  };
  std::vector<Case> cases = {
      // A first temporary login: in get_info, with a recovery code, without a nick name.
      {"temporary", [&] { manager.guestLoginWithCallBackTarget(target_.get(), "done:"); }, "900001", "ky900001",
       "游客", "-1", ReZuzIravurev::kTemporaryAccount, true},
      // A flat reply of a full account.
      {"flat", [&] { manager.loginWithAccount("player@vorta.example", kPassword, target_.get(), "done:"); },
       "31415", "player@vorta.example", "晨星", "0", ReZuzIravurev::kFullAccount, false},
      // In get_info, without names or source.
      {"profile", [&] { manager.getUserInfoWithUserId(kTestUserId, kTestToken, target_.get(), "done:"); },
       kTestUserId, "游客", "游客", "0", ReZuzIravurev::kFullAccount, false},
  };
  // Counts the rows that should have prompted so far. The recorded screen calls are not cleared
  // between rows, so the expected total grows with it.
  int prompts = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    posted_.clear();
    target_->calls.clear();
    // The flag is set before the call so that finding it false afterwards proves the login cleared
    // it, and not that it was never set.
    os::UserDefaults::standard().setBool("KR_UserDefault_Key_Logout", true);
    c.call();
    // The wait is for the target alone. The login must already have been posted by then, because
    // the next line expects exactly one notification without waiting again.
    ASSERT_TRUE(runUntil([&] { return !target_->calls.empty(); }));
    ASSERT_EQ(posted_.size(), 1u);
    const nlohmann::ordered_json& info = posted_[0].userInfo;
    EXPECT_EQ(posted_[0].name, kKyCPLoginNotification);
    EXPECT_EQ(info["uid"], c.uid);
    EXPECT_EQ(info["userName"], c.userName);
    EXPECT_EQ(info["nickName"], c.nickName);
    EXPECT_EQ(info["userType"], c.userType);
    EXPECT_EQ(info.contains("recoveryCode"), c.recovery);
    // The token is compared between the notification and the session, and later with the stored
    // record, so no row needs to spell out its value.
    EXPECT_EQ(ReZuzIravurev::sessionId(), info["token"].get<std::string>());
    EXPECT_EQ(ReZuzIravurev::loginUin(), c.uid);
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), c.state);
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginType(), std::stoi(c.userType));
    // Names the reply did not carry stay empty in the session.
    EXPECT_EQ(ReZuzIravurev::nickName().has_value(), c.nickName != "游客");
    EXPECT_FALSE(os::UserDefaults::standard().boolForKey("KR_UserDefault_Key_Logout"));
    os::Ref<os::Array> list = facade.readAccountList();
    // The list is not emptied between rows, so index 0 shows that the latest login goes to the
    // front, ahead of the accounts from earlier rows.
    auto* front = os::as<os::Dictionary>(list->at(0));
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(os::textOf(front->object("KR_Platform_UserID")), c.uid);
    os::Ref<os::Dictionary> record = facade.readUserInfo(c.uid);
    ASSERT_TRUE(record);
    EXPECT_EQ(os::textOf(record->object("KR_Platform_Token")), info["token"].get<std::string>());

    // A recovery code goes to the target and skips the prompt; otherwise the target hears an
    // empty object and the prompt follows with the server's flag.
    ASSERT_EQ(target_->calls.size(), 1u);
    // The action \"done:\" takes one argument, so the second one recorded for it stays null.
    EXPECT_EQ(target_->calls[0].second, nullptr);
    if (c.recovery) {
      EXPECT_EQ(os::textOf(target_->calls[0].first->object("recoveryCode")).size(), 8u);
    } else {
      EXPECT_EQ(target_->calls[0].first->count(), 0u);
      ++prompts;
      // The prompt depends on a further request, so it can arrive after the target's call and
      // needs its own wait. The second row waits for one recorded prompt, the third for two.
      ASSERT_TRUE(runUntil([&] { return screens_.argumentsOf("KyShowUserPrompt").size() == std::size_t(prompts); }));
      EXPECT_EQ(screens_.argumentsOf("KyShowUserPrompt").back(), "1");
    }
  }
  // The recovery row ran first, so a prompt wrongly caused by it would have pushed this total
  // above two by now.
  EXPECT_EQ(screens_.argumentsOf("KyShowUserPrompt").size(), 2u);
  nlohmann::json log = server_->log();
  // The last request of the whole run is the one for the third row's prompt. It is signed by a
  // recipe of its own, which the server names and confirms.
  EXPECT_EQ(log.back()["path"], "/m/api/remind");
  EXPECT_EQ(log.back()["sign"]["recipe"], "getSign");
  EXPECT_TRUE(log.back()["sign"]["matched"]);
}

// Each row starts from a logged-in session and receives a reply that is no successful login. The
// table sets out who hears of it: the player through a toast, the target with one or two
// arguments, or nobody. It also says whether the reply counts as a login failure.
TEST_F(LoginManagerTest, RefusedRepliesReachTheTargetOrAToastAndFailuresEndTheLogin) {
  KYLoginManager& manager = KYLoginManager::instance();
  struct Case {
    const char* name;
    // A row written with {} holds a null value, which counts as empty, so no switch is set and the
    // server answers by itself.
    nlohmann::json reply;  // the server's switch (empty: its own answer)
    const char* action;
    const char* toast;     // expected toast, if any
    int targetArgs;        // arguments the target heard: 0 (not called), 1, 2
    // True only for the code 20001 row: there the failure is posted, the target receives
    // error_info and the login state drops to not logged in.
    bool loginFailure;
  } cases[] = {
      {"wrong password, no handleAuth", {}, "done:", "账号或密码错误", 0, false},
      {"expired token, handleAuth", {}, "handleAuth:userInfo:", nullptr, 2, false},
      {"no msg", {{"no_msg", true}}, "done:", nullptr, 0, false},
      {"out-of-range code", {{"code", 20001}}, "done:", nullptr, 1, true},
      {"no token, no code", {{"json", nlohmann::json::object()}}, "done:", nullptr, 0, false},
      {"not an object", {{"json", nlohmann::json::array()}}, "done:", nullptr, 0, false},
      {"404", {{"status", 404}, {"json", {{"code", 0}}}}, "done:", nullptr, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The wait below looks for a log of exactly one entry, so each row has to begin with an empty
    // one.
    server_->reset();
    posted_.clear();
    screens_.clear();
    target_->calls.clear();
    logIn();
    // Starting from a full account makes a change of state visible: only the login failure may
    // move it to not logged in.
    ReZuzIravurev::setCurrentLoginState(ReZuzIravurev::kFullAccount);
    // The action decides the operation: \"done:\" goes with the account login, the two-argument
    // action with the token check.
    std::string path = std::string(c.action) == "done:" ? "m/api/secureLogin" : "m/api/validate";
    if (!c.reply.empty()) server_->setSwitch(path, c.reply);
    if (path == "m/api/secureLogin")
      manager.loginWithAccount("player@vorta.example", "wrong", target_.get(), c.action);
    else
      manager.validateWithUserId(kTestUserId, "tok-expired", target_.get(), c.action);
    // A row that expects no callback can only wait for the request and the overlay. A row that
    // expects one also waits for the target.
    ASSERT_TRUE(runUntil([&] {
      return server_->log().size() == 1 && !overlayShown() && (!c.targetArgs || !target_->calls.empty());
    }));
    // Runs whatever is still queued, so an unexpected toast, callback or notification shows up in
    // the counts below and not in the next row.
    os::RunLoop::main().runUntilIdle();
    if (c.toast) {
      EXPECT_EQ(screens_.toasts(), std::vector<std::string>{c.toast});
    } else {
      EXPECT_TRUE(screens_.toasts().empty());
    }
    ASSERT_EQ(target_->calls.size(), c.targetArgs ? 1u : 0u);
    if (c.loginFailure) {
      EXPECT_TRUE(target_->calls[0].first->contains("error_info"));
    }
    // The two-argument action hears the verdict first and the checked account second. The account
    // repeats the user id and token that were passed in, so the target can tell which check
    // failed.
    if (c.targetArgs == 2) {
      ASSERT_TRUE(target_->calls[0].second);
      EXPECT_EQ(os::intValue(target_->calls[0].first->object("error_code").get()), 10004);
      EXPECT_EQ(os::textOf(target_->calls[0].first->object("error_info")), "登录已失效");
      EXPECT_EQ(os::textOf(target_->calls[0].second->object("uid")), kTestUserId);
      EXPECT_EQ(os::textOf(target_->calls[0].second->object("token")), "tok-expired");
    }
    ASSERT_EQ(posted_.size(), c.loginFailure ? 1u : 0u);
    if (c.loginFailure) {
      EXPECT_TRUE(posted_[0].userInfo.contains("error_info"));
    }
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(),
              c.loginFailure ? ReZuzIravurev::kNotLoggedIn : ReZuzIravurev::kFullAccount);
    // The token of the earlier login stays in every row, even where the login state was reset by
    // the failure.
    EXPECT_EQ(ReZuzIravurev::sessionId(), std::string(kTestToken));
  }
}

// One phone number goes through the whole reset: refused without a code, refused after a wrong
// code, then let through once the right code was checked. The postings are never cleared, so the
// counts 1 to 5 follow the order of the calls.
TEST_F(LoginManagerTest, AResetIsRefusedUntilTheAddressHoldsACheckedCode) {
  KYLoginManager& manager = KYLoginManager::instance();
  // Waits until the given number of postings exists and returns the object of that one, so count 2
  // reads index 1. If the wait runs out, it returns an empty value.
  auto lastPosted = [&](std::size_t count) {
    runUntil([&] { return posted_.size() >= count; });
    return posted_.size() >= count ? posted_[count - 1].object : nlohmann::ordered_json();
  };
  manager.updatePwdByPhone("13800138000", "n3w-Pass-3");
  EXPECT_NE(lastPosted(1)["code"], 0);
  manager.sendForgetPasswordPhoneCaptcha("13800138000");
  // Waits on the log, since no posting is expected from sending a captcha: the refused update was
  // the first request and this is the second.
  ASSERT_TRUE(runUntil([&] { return server_->log().size() == 2; }));
  manager.checkPhoneCaptcha("13800138000", "not-the-code");
  EXPECT_EQ(lastPosted(2)["code"], 10006);
  // A failed check must not unlock the reset, so the same update is tried again after the wrong
  // code.
  manager.updatePwdByPhone("13800138000", "n3w-Pass-3");
  EXPECT_NE(lastPosted(3)["code"], 0);
  // The fake's outbox holds the code that was "sent".
  nlohmann::json outbox = server_->outbox();
  std::string code = outbox["13800138000"]["code"];
  manager.checkPhoneCaptcha("13800138000", code);
  EXPECT_EQ(lastPosted(4)["code"], 0);
  manager.updatePwdByPhone("13800138000", "n3w-Pass-3");
  // The code changes from a refusal for lack of a checked captcha to 10002, which shows that the
  // request got past that step.
  EXPECT_EQ(lastPosted(5)["code"], 10002);  // checked, but no account of that number
  EXPECT_EQ(posted_[4].name, kKyCPResetPasswordNotification);
}

// The first argument of the two-argument action is built from the reply's code and message. A null
// value must leave its key out, so a null code with the message \"busy\" gives error_info alone.
TEST_F(LoginManagerTest, TheErrorDictionaryHoldsOnlyTheValuesTheReplyGave) {
  KYLoginManager& manager = KYLoginManager::instance();
  struct Case {
    const char* name;
    nlohmann::json reply;
    // The exact keys in the order the dictionary lists them, with error_code before error_info.
    std::vector<std::string> keys;
  } cases[] = {
      {"a null code and message", {{"code", nullptr}, {"msg", nullptr}}, {}},
      {"a null code", {{"code", nullptr}, {"msg", "busy"}}, {"error_info"}},
      {"a code as text", {{"code", "10002"}}, {"error_code"}},
      {"both", {{"code", 10004}, {"msg", "登录已失效"}}, {"error_code", "error_info"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target_->calls.clear();
    server_->setSwitch("m/api/validate", {{"json", c.reply}}, 1);
    manager.validateWithUserId(kTestUserId, kTestToken, target_.get(), "handleAuth:userInfo:");
    ASSERT_TRUE(runUntil([&] { return !target_->calls.empty(); }));
    os::RunLoop::main().runUntilIdle();
    ASSERT_EQ(target_->calls.size(), 1u);
    // Comparing the whole key list also catches a key that was added with an empty value.
    EXPECT_EQ(target_->calls[0].first->keys(), c.keys);
    // The checked account is passed along even when the reply gave no code or message at all.
    EXPECT_EQ(os::textOf(target_->calls[0].second->object("uid")), kTestUserId);
  }
}

// With \"done:\" on an account login, a 404, an array or an empty object leaves the target
// uncalled. The two-argument token check must still call its target, once, with an empty verdict
// and the account it checked.
TEST_F(LoginManagerTest, ATokenCheckThatSaysNothingReachesItsTargetAsARejection) {
  KYLoginManager& manager = KYLoginManager::instance();
  struct Case {
    const char* name;
    nlohmann::json reply;
  } cases[] = {
      {"404", {{"status", 404}, {"json", {{"code", 0}}}}},
      {"not an object", {{"json", nlohmann::json::array()}}},
      {"no code, no token", {{"json", {{"msg", "busy"}}}}},
      {"empty", {{"json", nlohmann::json::object()}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target_->calls.clear();
    posted_.clear();
    server_->setSwitch("m/api/validate", c.reply, 1);
    manager.validateWithUserId(kTestUserId, kTestToken, target_.get(), "handleAuth:userInfo:");
    ASSERT_TRUE(runUntil([&] { return !target_->calls.empty(); }));
    // Lets a second callback or a late notification happen before both are counted.
    os::RunLoop::main().runUntilIdle();
    ASSERT_EQ(target_->calls.size(), 1u);
    // The \"busy\" row must be empty too: without any code key in the reply, the message is not
    // passed on.
    EXPECT_EQ(target_->calls[0].first->count(), 0u) << "no error_code: the token was not accepted";
    EXPECT_EQ(os::textOf(target_->calls[0].second->object("token")), kTestToken);
    EXPECT_TRUE(posted_.empty());
  }
}

TEST_F(LoginManagerTest, ATokenCheckThatLogsInReachesItsTargetAsASuccessWithTheLogin) {
  // A token check whose reply logs in by itself: the two-argument operation hears a verdict of 0
  // with the login it made (its new token among it), and the account it checked.
  server_->setSwitch("m/api/validate",
                     {{"json", {{"code", 0}, {"access_token", "tok-full-31415-new"}, {"user_id", 31415}}}}, 1);
  KYLoginManager::instance().validateWithUserId("31415", "tok-full-31415", target_.get(), "handleAuth:userInfo:");
  ASSERT_TRUE(runUntil([&] { return !target_->calls.empty(); }));
  ASSERT_EQ(target_->calls.size(), 1u);
  ASSERT_TRUE(target_->calls[0].first);
  ASSERT_TRUE(target_->calls[0].second);
  const os::Dictionary& verdict = *target_->calls[0].first;
  EXPECT_EQ(KYReplyVerdict::ofCode(verdict.object("error_code").get()), 0);
  // The verdict carries the new token and the numeric user id 31415 as text, while the second
  // argument keeps the old token that was sent for checking.
  EXPECT_EQ(os::textOf(verdict.object("token")), "tok-full-31415-new");
  EXPECT_EQ(os::textOf(verdict.object("uid")), "31415");
  EXPECT_EQ(os::textOf(target_->calls[0].second->object("uid")), "31415");
  EXPECT_EQ(os::textOf(target_->calls[0].second->object("token")), "tok-full-31415");
  // The session takes the new token from the reply, not the one that was checked.
  EXPECT_EQ(ReZuzIravurev::sessionId(), std::string("tok-full-31415-new"));
}

// Rows vary the user id and source of an account login. An id must be a non-negative decimal
// number within signed 64 bits: 9223372036854775807 is the largest and passes, while a value ten
// times that is refused.
TEST_F(LoginManagerTest, UserIdsAndSourcesAreReadOnceAndOnlyStorableIdsLogIn) {
  KYLoginManager& manager = KYLoginManager::instance();
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  struct Case {
    const char* name;
    // Kept as JSON so that a row can send the id as a number or as text.
    nlohmann::json userId, source;
    const char* uid;  // null: refused
    // A source too large for 32 bits is held at the upper limit. Cutting 4294967295 down to its
    // low 32 bits would give -1 instead, the source of a temporary account.
    std::int32_t type;
    int state;
  } cases[] = {
      {"19 digits", 1234567890123456789LL, 0, "1234567890123456789", 0, ReZuzIravurev::kFullAccount},
      {"19 digits as text", "9223372036854775807", 3, "9223372036854775807", 3, ReZuzIravurev::kFullAccount},
      {"a source past 32 bits", 31415, 4294967295LL, "31415", INT32_MAX, ReZuzIravurev::kFullAccount},
      {"a temporary source", 31415, -1, "31415", -1, ReZuzIravurev::kTemporaryAccount},
      {"negative", -5, 0, nullptr, 0, ReZuzIravurev::kNotLoggedIn},
      {"not decimal", "u77", 0, nullptr, 0, ReZuzIravurev::kNotLoggedIn},
      {"past 64 bits", "92233720368547758070", 0, nullptr, 0, ReZuzIravurev::kNotLoggedIn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Accounts, session token and login state are cleared for each row, so a refused id can be
    // shown to leave nothing behind and an accepted one to add exactly one account.
    facade.clearAccount();
    posted_.clear();
    target_->calls.clear();
    ReZuzIravurev::setSessionId(std::nullopt);
    ReZuzIravurev::setCurrentLoginState(ReZuzIravurev::kNotLoggedIn);
    // Only the id and the source are replaced. The token is still the server's own, which is why
    // the stored record is expected to hold tok-full-31415.
    server_->setSwitch("m/api/secureLogin", {{"user_id", c.userId}, {"source", c.source}}, 1);
    manager.loginWithAccount("player@vorta.example", kPassword, target_.get(), "done:");
    ASSERT_TRUE(runUntil([&] { return !posted_.empty() && !target_->calls.empty(); }));
    ASSERT_EQ(posted_.size(), 1u);
    const nlohmann::ordered_json info = posted_[0].userInfo;
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), c.state);
    // A refused id takes the path of a failed login: both the notification and the target get
    // error_info, and the accepted-row checks are skipped.
    if (!c.uid) {
      // The login's failure, with nothing of the account kept.
      EXPECT_TRUE(info.contains("error_info"));
      EXPECT_FALSE(ReZuzIravurev::sessionId());
      EXPECT_EQ(facade.readAccountList()->count(), 0u);
      EXPECT_TRUE(target_->calls[0].first->contains("error_info"));
      continue;
    }
    EXPECT_EQ(info["uid"], c.uid);
    // The notification must show the limited value as well, so the oversized source appears as
    // 2147483647 and not as the number the server sent.
    EXPECT_EQ(info["userType"], std::to_string(c.type));
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginType(), c.type);
    // The stores keep what the login wrote, token and all, and can forget it again.
    ASSERT_EQ(facade.readAccountList()->count(), 1u);
    EXPECT_TRUE(facade.getUserInfoByUid(c.uid));
    ASSERT_TRUE(facade.readUserInfo(c.uid));
    EXPECT_EQ(os::textOf(facade.readUserInfo(c.uid)->object("KR_Platform_Token")), "tok-full-31415");
    // Deleting by the same id text shows that the longest ids are still matched exactly after
    // being stored.
    facade.deleteAccount(c.uid);
    EXPECT_EQ(facade.readAccountList()->count(), 0u);
  }
}

}  // namespace
}  // namespace vorta::test

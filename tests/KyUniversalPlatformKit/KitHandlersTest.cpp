// The kit's handlers: facade notifications in, public kit notifications out, with the kit server
// answering the login confirmations on loopback.
#include <atomic>
#include <functional>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "KyUniversalPlatformKit/BasePlatformCallBackHandler.h"
#include "KyUniversalPlatformKit/KYUPayInfo.h"
#include "REZuzIravurev/Core/KyBuyInfo.h"
#include "os/foundation/UncaughtException.h"
#include "tests/KyUniversalPlatformKit/KitFixture.h"

namespace vorta::test {
namespace {

// Posts the facade's own notifications, or calls the kit directly, and checks which public kit
// notifications come out, what they carry and what is left of the kit session. The base fixture
// records the public ones in heard_ in order of arrival; the facade's leave notification is not
// among them and is counted here. Tests clear heard_ just before the step they judge, so a count
// of one speaks for that step alone. Where a late reply matters, the fake server holds it and
// releases it after a logout, which fixes the order of the two.
class KitHandlersTest : public KitServerTest {
 protected:
  void SetUp() override {
    KitServerTest::SetUp();
    kit();
    // A quiet logout posts nothing public, so the facade's leave notification is the only sign
    // that it took place.
    leaves_ = os::NotificationCenter::defaultCenter().observe(kKyCPLeavePlatformNotification, nullptr,
                                                              [this](const os::Notification&) { ++facadeLeaves_; });
  }

  // Runs until the kit posted a public notification (or the fake's answer cannot come any more).
  Heard waitForOne() {
    // ASSERT_TRUE cannot stand in a function that returns a value, so a timeout is reported here
    // and the caller goes on with an empty Heard.
    EXPECT_TRUE(runUntil([&] { return !heard_.empty(); }));
    if (heard_.empty()) return {};
    // The first notification is returned, not the last, so an unexpected second one cannot hide
    // it; callers find extra ones by the size of heard_.
    Heard first = heard_.front();
    return first;
  }

  os::Subscription leaves_;
  int facadeLeaves_ = 0;
};

// Each row is one way a login ends without a kit session. A closed page gives code 0, a failure on
// the facade's side 1001, and a failure in the kit's own step 1002. In no row may a kit user be
// left behind.
TEST_F(KitHandlersTest, FacadeLoginNotificationsBecomeTheKitsPublicResults) {
  struct Case {
    const char* what;
    bool facadeLoggedIn;
    nlohmann::ordered_json userInfo;
    nlohmann::json kitSwitch;  // for user/login; null: none
    const char* name;
    std::int32_t code;
    const char* message;
    // True for exactly the rows with code 1002: there the facade may hold a session that the kit
    // could not confirm, so the kit ends it without telling the game of a logout.
    bool quietLogout;
  } cases[] = {
      {"page closed, logged out", false, {{"error_code", -12}}, nullptr, KYUPlatformDidClosePageViewNotification, 0, "", false},
      {"page closed, logged in", true, {{"error_code", -12}}, nullptr, KYUPlatformDidClosePageViewNotification, 0, "", false},
      {"transport failure without session", false, {{"error_info", {{"code", -1004}}}}, nullptr,
       KYUPlatformLoginFailedNotification, 1001, "渠道服务器登录失败", false},
      {"a refused account", true, {{"error_code", "10002"}}, nullptr, KYUPlatformLoginFailedNotification, 1001,
       "渠道服务器登录失败", false},
      {"no uid or token", true, {{"userName", "player"}}, nullptr, KYUPlatformLoginFailedNotification, 1002,
       "通用服务器登录失败", true},
      {"kit server code 5", true, {{"token", kTestToken}, {"uid", kTestUserId}}, {{"code", 5}},
       KYUPlatformLoginFailedNotification, 1002, "通用服务器登录失败", true},
      {"an unknown platform token", true, {{"token", "tok-unknown"}, {"uid", kTestUserId}}, nullptr,
       KYUPlatformLoginFailedNotification, 1002, "通用服务器登录失败", true},
      {"a reply that does not decrypt", true, {{"token", kTestToken}, {"uid", kTestUserId}},
       {{"undecodable", "base64"}}, KYUPlatformLoginFailedNotification, 1002, "通用服务器登录失败", true},
      {"HTTP 500", true, {{"token", kTestToken}, {"uid", kTestUserId}}, {{"status", 500}},
       KYUPlatformLoginFailedNotification, 1002, "通用服务器登录失败", true},
      // A code of 0 that names no kit user confirms no session.
      {"no kit uid", true, {{"token", kTestToken}, {"uid", kTestUserId}}, {{"no_uid", true}},
       KYUPlatformLoginFailedNotification, 1002, "通用服务器登录失败", true},
      {"no kit token", true, {{"token", kTestToken}, {"uid", kTestUserId}}, {{"no_token", true}},
       KYUPlatformLoginFailedNotification, 1002, "通用服务器登录失败", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heard_.clear();
    facadeLeaves_ = 0;
    if (c.facadeLoggedIn) logInFacade();
    // The count of 1 spends the switch on this row's single request, so the next row meets an
    // ordinary server again.
    if (!c.kitSwitch.is_null()) kit_->setSwitch("sdkapi/user/login", c.kitSwitch, 1);
    postFacadeLogin(c.userInfo);
    Heard heard = waitForOne();
    EXPECT_EQ(heard.name, c.name);
    EXPECT_EQ(heard.callback.code(), c.code);
    EXPECT_EQ(heard.callback.message(), c.message);
    EXPECT_TRUE(heard.callback.object().is_null());
    // Work still queued must run before the count below, or a public logout that comes late would
    // go unnoticed.
    os::RunLoop::main().runUntilIdle();
    EXPECT_EQ(heard_.size(), 1u) << "no public logout follows a quiet one";
    EXPECT_EQ(facadeLeaves_, c.quietLogout ? 1 : 0);
    // Only the quiet logout ends the facade's session; after a closed page or a refused account
    // this test asks nothing about it.
    if (c.quietLogout) {
      EXPECT_FALSE(ReZuzIravurev::isLogined());
    }
    EXPECT_FALSE(kit().userId());
    // A flag left up would turn the next real logout into a quiet one, and the game would never
    // hear of it.
    EXPECT_FALSE(kit().adapter().handler().isLogoutOnly());
    // Rows without a quiet logout keep the session logInFacade gave them. The second row logs in
    // and the third needs to start without a session, so it is ended by hand.
    ReZuzIravurev::setSessionId(std::nullopt);
    ReZuzIravurev::setCurrentLoginState(ReZuzIravurev::kNotLoggedIn);
  }
  // The server's message never reached anyone.
  EXPECT_EQ(logs_.text().find("渠道用户验证失败"), std::string::npos);
}

TEST_F(KitHandlersTest, AConfirmedLoginSetsTheKitUserAndALogoutClearsIt) {
  EXPECT_FALSE(kit().userId());
  logInFacade();
  postFacadeLogin({{"token", kTestToken}, {"uid", kTestUserId}});
  Heard heard = waitForOne();
  ASSERT_EQ(heard.name, KYUPlatformLoginSucceedNotification);
  EXPECT_EQ(heard.callback.code(), 0);
  EXPECT_EQ(heard.callback.message(), "登陆成功");
  // An ASSERT, because the next lines dereference the optional user id and token.
  ASSERT_TRUE(kit().userId());
  EXPECT_EQ(heard.callback.object()["userId"], *kit().userId());
  EXPECT_EQ(heard.callback.object()["token"], *kit().token());
  EXPECT_EQ(kitRequests("/sdkapi/user/login")[0]["problems"], nlohmann::json::array());

  heard_.clear();
  // The loop is not run after this call: the whole way from the facade's logout to the public
  // notification must be done when KyLogout returns.
  EXPECT_EQ(ReZuzIravurev::defaultPlatform().KyLogout(0), 0);
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_EQ(heard_[0].name, KYUPlatformLogoutSucceedNotification);
  EXPECT_FALSE(kit().userId());
  EXPECT_FALSE(kit().token());
}

// No kit user is confirmed here and the kit never opened order KO0042, yet the result is
// published. The test after this one covers orders the kit opened itself, which are tied to their
// sessions.
TEST_F(KitHandlersTest, BuyResultsBecomePaymentResultsWithTheOrderId) {
  struct Case {
    // The result decides between success and failure, and the error only picks the failure's code:
    // result "0" with error "1" is still a failure, 2014, the same as the unlisted error "7".
    nlohmann::ordered_json result, error;
    const char* name;
    std::int32_t code;
    const char* message;
  } cases[] = {
      {"1", nullptr, KYUPlatformPaymentSucceedNotification, 0, "支付成功"},
      {"0", "10003", KYUPlatformPaymentFailedNotification, 2010, "网络连接错误"},
      {"0", "-18004", KYUPlatformPaymentFailedNotification, 2009, "用户取消了操作"},
      {"0", "7", KYUPlatformPaymentFailedNotification, 2014, "购买过程发生错误"},
      {"0", "1", KYUPlatformPaymentFailedNotification, 2014, "购买过程发生错误"},
  };
  for (const Case& c : cases) {
    heard_.clear();
    // Of all this only cooOrderSerial comes out again, as the callback's object. The null serverId
    // and ext must not stop the result.
    nlohmann::ordered_json buyInfo = {{"cooOrderSerial", "KO0042"}, {"productPrice", 600}, {"payDescription", "gems"},
                                      {"serverId", nullptr}, {"ext", nullptr}};
    os::NotificationCenter::defaultCenter().post(os::Notification{
        kKyCPBuyResultNotification, nullptr, {{"result", c.result}, {"error", c.error}, {"buyInfo", buyInfo}}, nullptr});
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_EQ(heard_[0].name, c.name);
    EXPECT_EQ(heard_[0].callback.code(), c.code);
    EXPECT_EQ(heard_[0].callback.message(), c.message);
    EXPECT_EQ(heard_[0].callback.object(), "KO0042");
  }
}

// A payment the kit opened, and its result arriving after something happened to the sessions it was
// opened in: heard only while the kit user and the platform session still hold, so a payment
// reaches neither a game that logged out nor the next player.
TEST_F(KitHandlersTest, APaymentResultCountsOnlyWhileItsSessionsHold) {
  struct Case {
    const char* what;
    std::function<void()> meanwhile;
    bool heard;
  } cases[] = {
      {"nothing", [] {}, true},
      {"the same player confirmed again", [&] { confirmKitLogin(); }, true},
      {"a logout", [&] { kit().logout(); }, false},
      {"a logout and the same player again",
       [&] {
         // The same player comes back, but the logout has ended the session the payment was opened
         // in and a new confirmation does not revive it. Confirming again without a logout, as in
         // the second row, keeps the payment alive.
         kit().logout();
         confirmKitLogin();
       },
       false},
      {"a logout and another player",
       [&] {
         kit().logout();
         confirmKitLogin(kOtherUserId, kOtherToken);
       },
       false},
      {"another player without a logout", [&] { confirmKitLogin(kOtherUserId, kOtherToken); }, false},
  };
  int serial = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows may end with nobody or with the other player signed in, so each starts by confirming
    // the default user again.
    confirmKitLogin();
    const std::size_t pages = screens_.paymentRecords().size();
    // The kit server refuses a serial it has seen, so the six rows use G-pay-1 to G-pay-6. The
    // payment records pile up over the rows, which is why the wait is for one more than before.
    kit().pay(std::make_shared<KYUTRPayInfo>(600, "G-pay-" + std::to_string(++serial), "60 gems"));
    ASSERT_TRUE(runUntil([&] { return screens_.paymentRecords().size() == pages + 1; }));
    // The kit's order id from the pre-order, not the game's serial: the cashier's result is
    // matched by it, and the log line names it.
    const std::string order = screens_.paymentRecords().back()->cooOrderSerial().value_or("");
    c.meanwhile();
    // Cleared after the step in between, since a logout or a new login posts public notifications
    // of its own.
    heard_.clear();
    // The cashier's success, as the payment page posts it.
    os::NotificationCenter::defaultCenter().post(os::Notification{
        kKyCPBuyResultNotification, nullptr,
        {{"result", "1"}, {"error", "0"}, {"buyInfo", {{"cooOrderSerial", order}, {"productPrice", 600}}}}, nullptr});
    const std::string line = "kit: the payment result of order " + order + " is dropped";
    if (c.heard) {
      ASSERT_EQ(heard_.size(), 1u);
      EXPECT_EQ(heard_[0].name, KYUPlatformPaymentSucceedNotification);
      EXPECT_EQ(heard_[0].callback.object(), order);
      EXPECT_FALSE(logs_.contains(line));
    } else {
      EXPECT_TRUE(heard_.empty());
      // Silence alone would also fit a result that got lost. The log line shows it was dropped on
      // purpose, and the order id in it keeps an earlier row's line from matching.
      EXPECT_TRUE(logs_.contains(line));
    }
  }
}

TEST_F(KitHandlersTest, AQuietLogoutWhileLoggedOutLosesNoLaterLogout) {
  // The kit server refuses a login after the facade already ended its session: the quiet logout
  // finds nobody logged in.
  kit().adapter().handler().KYUServerLoginFailed("refused");
  // Nobody was logged in, so the quiet logout had nothing to end, and the flag must be down all
  // the same.
  EXPECT_FALSE(kit().adapter().handler().isLogoutOnly());
  heard_.clear();
  logInFacade();
  EXPECT_EQ(ReZuzIravurev::defaultPlatform().KyLogout(0), 0);
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_EQ(heard_[0].name, KYUPlatformLogoutSucceedNotification);
}

TEST_F(KitHandlersTest, AnInnerNotificationFromAWorkerIsPublishedOnTheMainThread) {
  bool onMain = false;
  // Observers run on the thread that posts, so this one shows where the public notification was
  // posted. onMain starts as false, so a notification that never comes fails the test too.
  os::Subscription watch = os::NotificationCenter::defaultCenter().observe(
      KYUPlatformPaymentFailedNotification, nullptr, [&](const os::Notification&) { onMain = os::RunLoop::main().isMainThread(); });
  std::atomic<bool> posted{false};
  std::thread worker([&] {
    os::NotificationCenter::defaultCenter().post(
        os::Notification{KYUInnerPaymentFailedNotification, nullptr, KYUCallBackObject(2014, "购买过程发生错误", "KO1").toJson(), nullptr});
    posted = true;
  });
  // The main loop has to turn while the worker posts, because the publishing is to happen there.
  // Joining the worker first would leave the main thread unable to do it.
  EXPECT_TRUE(runUntil([&] { return posted.load(); }));
  worker.join();
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_TRUE(onMain);
  EXPECT_EQ(heard_[0].callback.object(), "KO1");
}

TEST_F(KitHandlersTest, TheBaseHandlersQuietLogoutIsForSubclassesToWrite) {
  auto base = os::make<BasePlatformCallBackHandler>();
  try {
    base->logoutChannelPlatformForKYUPlatformLoginFailed();
    // Without this a call that simply returned would pass, as the checks stand only in the catch
    // block.
    FAIL() << "no exception";
  } catch (const os::Exception& e) {
    EXPECT_EQ(e.name(), "请重写此方法");
    EXPECT_EQ(e.reason(), "子类需要重写方法： logoutChannelPlatformForKYUPlatformLoginFailed");
  }
}

TEST_F(KitHandlersTest, AConfirmationThatArrivesAfterALogoutIsDropped) {
  logInFacade();
  // The fake keeps back the reply to this one request until release(), so the logout is certain to
  // come before the confirmation.
  kit_->setSwitch("sdkapi/user/login", {{"hold", true}}, 1);
  postFacadeLogin({{"token", kTestToken}, {"uid", kTestUserId}});
  // Logging out before the request has reached the server would test a login that was never sent,
  // not a late reply.
  ASSERT_TRUE(runUntil([&] { return kitRequests("/sdkapi/user/login").size() == 1; }));
  kit().logout();
  // The logout is announced even though the kit had not confirmed a user yet.
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_EQ(heard_[0].name, KYUPlatformLogoutSucceedNotification);
  EXPECT_EQ(kit_->release("sdkapi/user/login"), 1);
  // A new login's confirmation: by the time it is heard the first reply has come back as well
  // (the fake answered it first), and it changed nothing.
  heard_.clear();
  logInFacade();
  postFacadeLogin({{"token", kTestToken}, {"uid", kTestUserId}});
  ASSERT_TRUE(runUntil([&] { return !heard_.empty(); }));
  // Gives a stale confirmation its last chance to be published before the count.
  os::RunLoop::main().runUntilIdle();
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_EQ(heard_[0].name, KYUPlatformLoginSucceedNotification);
  // The game must hold the same token as the kit, so the dropped reply replaced neither.
  EXPECT_EQ(heard_[0].callback.object()["token"], kit().token().value_or(""));
  EXPECT_EQ(kitRequests("/sdkapi/user/login").size(), 2u);
}

TEST_F(KitHandlersTest, APreOrderThatArrivesAfterALogoutOpensNoPaymentPage) {
  confirmKitLogin();
  kit_->setSwitch("sdkapi/bill/preBilling", {{"hold", true}}, 1);
  kit().pay(std::make_shared<KYUTRPayInfo>(600, "G-out", "60 gems"));
  // The pre-order must be at the server before the logout, or there would be no late reply to
  // drop.
  ASSERT_TRUE(runUntil([&] { return kitRequests("/sdkapi/bill/preBilling").size() == 1; }));
  kit().logout();
  EXPECT_EQ(kit_->release("sdkapi/bill/preBilling"), 1);
  logInFacade();  // even with a facade session again, the order was made for the kit user that left
  // This login makes its own round trip after the release, which gives the older pre-order reply
  // time to arrive while a kit user is signed in again.
  confirmKitLogin();
  os::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(screens_.paymentRecords().empty());
  for (const Heard& heard : heard_) EXPECT_NE(heard.name, KYUPlatformPaymentFailedNotification);
}

}  // namespace
}  // namespace vorta::test

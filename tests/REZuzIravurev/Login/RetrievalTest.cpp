// Recovering a temporary account: the form's trimming and clear-text code, the four input rules in
// their order with nothing sent, the restore against the loopback account server with the success
// alert and its two ways on, the server's refusals, and the standalone checker's own signature.
#include <gtest/gtest.h>

#include "REZuzIravurev/KYScreens.h"
#include "REZuzIravurev/Screens/Login/KYLoginExtViewController.h"
#include "REZuzIravurev/Screens/Login/KYRestoreImageManager.h"
#include "REZuzIravurev/Screens/Login/KYRestoreTempAccountManager.h"
#include "REZuzIravurev/Screens/Login/KYRetrieveTempAccountViewController.h"
#include "tests/REZuzIravurev/Login/LoginTestSupport.h"

namespace {

using os::Ref;
using os::ui::Driver;

// Tests reach the page with openRetrieval and send the form with submit, then read the outcome
// from the toasts, the newest alert, `logins` or the server's log.
class Retrieval : public logintest::LoginScreenTest {
 protected:
  // The recovery page pushed from the account form, as a player reaches it.
  KYRetrieveTempAccountViewController* openRetrieval() {
    // The order matters: the account form goes on top of the login page, and the link to the
    // recovery page is on that form. The result is null when another page is on top, so callers
    // assert on it.
    KYScreens::current().showLoginPage(nullptr);
    Driver::advance(0);
    KYScreens::current().showAccountLoginForm("");
    Driver::advance(1);
    Driver::layout();
    EXPECT_TRUE(Driver::tap(Driver::findByText("找回临时账号")));
    Driver::advance(1);
    Driver::layout();
    return dynamic_cast<KYRetrieveTempAccountViewController*>(topPage());
  }
  // The texts are set directly, without the keyboard. A failed ASSERT in here returns from this
  // helper only, so the calling test goes on to its next statement.
  void submit(KYRetrieveTempAccountViewController* page, const std::string& uid, const std::string& code) {
    KYRetrieveTempAccountView* v = page->retrieveTempAccountView();
    v->accountUIDTextField()->setText(uid);
    v->retrieveCodeTextField()->setText(code);
    ASSERT_TRUE(Driver::tap(v->submitButton()));
  }
};

TEST_F(Retrieval, TheInputRulesGiveTheirMessagesInOrderAndSendNothing) {
  struct Case {
    const char* uid;
    const char* code;
    const char* message;
  };
  // The order of the rules shows where both fields are bad: with both empty the UID is asked for,
  // and "10a86" with a seven-digit code is told about the UID. Blanks count as empty. A UID with a
  // leading zero, a sign or a letter is refused, and so is a code of seven or nine digits or one
  // with a letter among its eight characters.
  const Case cases[] = {
      {"", "", "请输入UID"},          {"", "12345678", "请输入UID"},         {"  ", "12345678", "请输入UID"},
      {"10086", "", "请输入恢复码"},  {"010086", "12345678", "UID输入不正确"}, {"10a86", "1234567", "UID输入不正确"},
      {"-5", "12345678", "UID输入不正确"}, {"10086", "1234567", "恢复码输入不正确"}, {"10086", "123456789", "恢复码输入不正确"},
      {"10086", "1234567a", "恢复码输入不正确"},
  };
  KYRetrieveTempAccountViewController* page = openRetrieval();
  ASSERT_NE(page, nullptr);
  for (const Case& c : cases) {
    submit(page, c.uid, c.code);
    os::RunLoop::main().runUntilIdle();
    EXPECT_EQ(toasts(), std::vector<std::string>{c.message}) << c.uid << "/" << c.code;
    // The time lets the toast go, so the next case's list holds its own message alone.
    Driver::advance(2.5);
  }
  // Checked once after the whole table, so it covers every case: none of the ten submissions
  // reached the account server.
  EXPECT_TRUE(paths().empty());
}

TEST_F(Retrieval, TheFormTrimsShowsTheCodeInClearAndReturnMovesOn) {
  KYRetrieveTempAccountViewController* page = openRetrieval();
  ASSERT_NE(page, nullptr);
  KYRetrieveTempAccountView* v = page->retrieveTempAccountView();
  EXPECT_FALSE(v->retrieveCodeTextField()->isSecureTextEntry());
  EXPECT_EQ(v->retrieveCodeTextField()->keyboardType(), 2);
  // The blanks around the number are typed on purpose: the request further down must carry "10086"
  // without them.
  typeInto(v->accountUIDTextField(), " 10086 ");
  Driver::pressReturn();
  EXPECT_TRUE(v->retrieveCodeTextField()->isFirstResponder());
  Driver::typeText("12345678 ");
  // Return in the code field sends the form; no button is tapped in this test.
  Driver::pressReturn();
  ASSERT_TRUE(runUntil([&] { return !logins.empty(); }));
  EXPECT_TRUE(waitForPrompt());
  const auto log = server->log();
  ASSERT_EQ(log[0]["path"], "/m/api/checkRecoveryCode");
  auto params = vorta::test::PythonFake::paramsFrom(log[0], "query");
  EXPECT_EQ(params["user_id"], "10086");
  EXPECT_EQ(log[0]["sign"]["matched"], true);
}

TEST_F(Retrieval, ARestoredAccountIsLoggedInAndTheAlertLeadsIntoTheGameOrTheAccountCentre) {
  // Button 0 leads into the game and button 1 to the account centre, each with a fresh page and a
  // fresh login.
  for (int button : {0, 1}) {
    observe({KYCloseSettingViewNotice});
    KYRetrieveTempAccountViewController* page = openRetrieval();
    ASSERT_NE(page, nullptr);
    submit(page, "10086", "12345678");
    ASSERT_TRUE(runUntil([&] { return newestAlert() != nullptr; }));
    EXPECT_EQ(newestAlert()->title(), "账号恢复成功");
    EXPECT_EQ(newestAlert()->message(), "为了保障账号安全，建议尽快完善为正式账号（支持手机、邮箱、微博、QQ等）");
    EXPECT_EQ(newestAlert()->buttonTitleAtIndex(0), "进入游戏");
    EXPECT_EQ(newestAlert()->buttonTitleAtIndex(1), "完善账号");
    // The login state and the UID are checked while the alert is still open, so the account is
    // logged in before the player picks either way on.
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), 1) << "a temporary account";
    EXPECT_EQ(ReZuzIravurev::loginUin(), std::string("10086"));
    EXPECT_TRUE(waitForPrompt());
    ASSERT_TRUE(Driver::clickAlertButton(button));
    // Two endings count as leaving the login pages: no container at all, as on the way into the
    // game, or a container whose root is no longer the login controller, as when the account
    // centre has opened.
    ASSERT_TRUE(runUntil([] {
      Driver::advance(0);
      return KYSDKRootViewController::currentSDKRootViewController() == nullptr ||
             dynamic_cast<KYLoginViewController*>(KYSDKRootViewController::currentSDKRootViewController()->rootViewController()) ==
                 nullptr;
    }));
    // Only the account centre's way may post the close notice, so the list must be empty for
    // button 0 and filled for button 1.
    EXPECT_EQ(!log.empty(), button == 1) << "the account centre's way closes the open page first";
    if (button == 1) {
      EXPECT_NE(KYSDKRootViewController::currentSDKRootViewController(), nullptr) << "the account centre";
    }
    // The account centre is still open after button 1, and after button 0 there may be nothing to
    // dismiss, hence the test for null.
    if (KYSDKRootViewController* c = KYSDKRootViewController::currentSDKRootViewController()) c->dismiss();
    Driver::advance(1);
    // The next round subscribes again, so the old subscription and its notices are dropped;
    // otherwise they would count towards that round.
    log.clear();
    subscriptions.clear();
  }
}

TEST_F(Retrieval, WithToastsHiddenTheRestoredPageClosesAtOnce) {
  // Set before the page is opened, the flag also holds back the success alert: nothing waits for a
  // tap, and the container goes by itself.
  ReZuzIravurev::setKyToastHide(true);
  KYRetrieveTempAccountViewController* page = openRetrieval();
  ASSERT_NE(page, nullptr);
  submit(page, "10086", "12345678");
  ASSERT_TRUE(runUntil([] {
    Driver::advance(0);
    return KYSDKRootViewController::currentSDKRootViewController() == nullptr;
  }));
  EXPECT_EQ(newestAlert(), nullptr);
}

TEST_F(Retrieval, RefusalsShowTheServersMessageAndTransportFailuresNothing) {
  struct Case {
    const char* name;
    nlohmann::json change;
    const char* toast;
  };
  // A null change leaves the server to answer 87654321 by itself. A message in the reply is shown
  // word for word, whatever its code, while a 404, a JSON array and a dropped connection show
  // nothing.
  const Case cases[] = {
      {"wrong code (answered)", nlohmann::json(), "恢复码错误"},
      {"out-of-range code", {{"json", {{"code", 20005}, {"msg", "账号已冻结"}}}}, "账号已冻结"},
      {"not found", {{"status", 404}, {"body", ""}}, nullptr},
      {"no object", {{"json", {1, 2}}}, nullptr},
      {"transport", {{"drop", true}}, nullptr},
  };
  KYRetrieveTempAccountViewController* page = openRetrieval();
  ASSERT_NE(page, nullptr);
  for (const Case& c : cases) {
    // Each case starts from a reset server, so the change made for the one before does not carry
    // over.
    server->reset();
    if (!c.change.is_null()) server->setSwitch("m/api/checkRecoveryCode", c.change);
    submit(page, "10086", "87654321");
    // Both conditions are needed: the request can be in the log before its reply has been handled,
    // and the loading sign is also absent before anything is sent.
    ASSERT_TRUE(runUntil([&] { return !paths().empty() && !loadingShown(); }))
        << c.name;
    os::RunLoop::main().runUntilIdle();
    if (c.toast) {
      EXPECT_EQ(toasts(), std::vector<std::string>{c.toast}) << c.name;
    } else {
      EXPECT_TRUE(toasts().empty()) << c.name;
    }
    EXPECT_EQ(topPage(), page) << c.name << ": the page stays";
    EXPECT_EQ(newestAlert(), nullptr);
    Driver::advance(2.5);
  }
  // None of the five refusals may leave a login behind.
  EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), 0);
}

TEST_F(Retrieval, TheStandaloneCheckerSignsItsOwnWayAndReportsEachOutcome) {
  class Recorder : public os::Object, public KYRestoreTempAccountManagerDelegate {
   public:
    // Outcome and message are joined into one string, so the single comparison at the end covers
    // results, texts and their order.
    void loadingEndSuccess(bool success, const Ref<os::Dictionary>&, const std::string& message) override {
      calls.push_back((success ? "yes " : "no ") + message);
    }
    std::vector<std::string> calls;
  };
  auto recorder = os::make<Recorder>();
  auto checker = os::make<KYRestoreTempAccountManager>();
  checker->setDelegate(recorder.get());
  checker->startLoadWithUid("10086", "12345678");
  // Each check is awaited before the next starts, so reports cannot overtake one another and a
  // changed switch cannot touch a check under way.
  ASSERT_TRUE(runUntil([&] { return recorder->calls.size() == 1; }));
  checker->startLoadWithUid("10086", "00000000");
  ASSERT_TRUE(runUntil([&] { return recorder->calls.size() == 2; }));
  server->setSwitch("m/api/checkRecoveryCode", {{"drop", true}});
  checker->startLoadWithUid("10086", "12345678");
  ASSERT_TRUE(runUntil([&] { return recorder->calls.size() == 3; }));
  // Replies it cannot read end the check the same way: it always reports.
  server->setSwitch("m/api/checkRecoveryCode", {{"status", 404}, {"json", {{"code", 0}}}}, 1);
  // The body says code 0, but the status is 404, and the check still ends as a failure: a good
  // body does not outweigh a bad status.
  checker->startLoadWithUid("10086", "12345678");
  ASSERT_TRUE(runUntil([&] { return recorder->calls.size() == 4; }));
  server->setSwitch("m/api/checkRecoveryCode", {{"json", nlohmann::json::array()}}, 1);
  checker->startLoadWithUid("10086", "12345678");
  ASSERT_TRUE(runUntil([&] { return recorder->calls.size() == 5; }));
  // Draining the loop first would bring out a report made twice, which would then show as a sixth
  // entry in the comparison.
  os::RunLoop::main().runUntilIdle();
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"yes 恢复码验证成功!", "no 恢复码错误", "no 网络连接错误",
                                                       "no 网络连接错误", "no 网络连接错误"}));
  const auto log = server->log();
  // Entry 0 is the first, successful check. The server names the signing recipe it recognised, and
  // the signature has to be in upper case and match.
  EXPECT_EQ(log[0]["sign"]["recipe"], "restore");
  EXPECT_EQ(log[0]["sign"]["case"], "upper");
  EXPECT_EQ(log[0]["sign"]["matched"], true);
  auto params = vorta::test::PythonFake::paramsFrom(log[0], "query");
  EXPECT_FALSE(params.contains("channel_id"));
  EXPECT_EQ(&KYRestoreImageManager::sharedInstance(), &KYRestoreImageManager::sharedInstance());
}

}  // namespace

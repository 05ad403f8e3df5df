// Registration as a player meets it, against the loopback account server: the address page checks
// the name and sends the code before the code page shows where it went, the countdown holds the
// resend button for 60 s, the code from the server's outbox opens the last page, and registering
// logs in and closes the whole container. Every bad input shows its message and sends nothing;
// every bad reply shows its message and the page stays usable.
#include "REZuzIravurev/Login/KYLoginManager.h"
#include "REZuzIravurev/Screens/KYRegisterViewControllers.h"
#include "os/values/Utf16.h"
#include "tests/REZuzIravurev/Register/RegisterTestSupport.h"

namespace {

using os::Ref;
using registertest::FlowTest;
using registertest::kPhoneAccount;

// The getters cast the top page of the navigation stack and give nullptr when another kind of page
// is on top. So a non-null result means "this page is in front", which the tests use both to wait
// for a page and to prove that it stayed.
class RegisterFlow : public FlowTest {
 protected:
  KYRegisterSendTokenViewController* sendPage() const { return top<KYRegisterSendTokenViewController>(); }
  KYRegisterInputTokenViewController* codePage() const { return top<KYRegisterInputTokenViewController>(); }
  KYRegisterViewController* registerPage() const { return top<KYRegisterViewController>(); }

  void openSendPage() {
    openFrom("用户注册");
    ASSERT_NE(sendPage(), nullptr);
  }
  // From the address page to the code page for `address`.
  void reachCodePage(const std::string& address) {
    openSendPage();
    typeInto(sendPage()->registerSendTokenView()->textField(), address);
    tapText("确定");
    // The code page appears after the server has answered, so the run loop is turned until it is
    // on top. The half second that follows lets the push settle before the next tap.
    ASSERT_TRUE(runUntil([&] { return codePage() != nullptr; }));
    os::ui::Driver::advance(0.5);
  }
  void reachRegisterPage(const std::string& address) {
    reachCodePage(address);
    // The count waited for is the number of requests already logged, so it is met at once. What
    // the wait really adds is that no loading overlay is up and the run loop is idle before the
    // outbox is read.
    std::size_t before = server->log().size();
    waitForPaths(before);
    const std::string code = codeSentTo(address);
    // codeSentTo gives an empty string for an address without an entry in the outbox, so the
    // helper stops here instead of submitting an empty code.
    ASSERT_FALSE(code.empty());
    typeInto(codePage()->inputTokenView()->textField(), code, true);
    tapText("确定");
    ASSERT_TRUE(runUntil([&] { return registerPage() != nullptr; }));
    os::ui::Driver::advance(0.5);
  }
  // Typing adds to what a field already holds, so a test that fills the form again clears the
  // three fields first. The passwords are marked as secrets, which makes TearDown search the log
  // for them; the nick name is not.
  void fillRegistration(const std::string& nick, const std::string& password, const std::string& confirm) {
    KYRegisterView* form = registerPage()->registerView();
    typeInto(form->nickTextField(), nick);
    typeInto(form->passwordTextField(), password, true);
    typeInto(form->confirmPasswordTextField(), confirm, true);
  }
};

// What differs between registering by phone and by mail: the two paths asked and the words before
// the address on the last page. The name becomes the suffix of the test's name.
struct RegisterRoad {
  const char* name;
  const char* address;
  const char* sendPath;
  const char* checkPath;
  const char* tip;
};

class RegisterRoads : public RegisterFlow, public ::testing::WithParamInterface<RegisterRoad> {};

TEST_P(RegisterRoads, TheCodeGoesOutBeforeTheCodePageAndRegisteringLogsInAndClosesTheContainer) {
  const RegisterRoad& road = GetParam();
  reachCodePage(road.address);
  std::vector<std::string> heard = waitForPaths(2);
  // An ASSERT, because the lines below index the list and must not run on a shorter one.
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard[0], "m/checkUsername");
  EXPECT_EQ(heard[1], road.sendPath);
  EXPECT_EQ(lastParams("m/checkUsername"), (nlohmann::json{{"username", road.address}}));

  // Where the code went, the address in the keyword colour, and the countdown running.
  KYInputTokenView* form = codePage()->inputTokenView();
  const std::string tip = std::string("验证码已发往：") + road.address;
  EXPECT_EQ(form->tipsLabel()->text(), tip);
  ASSERT_EQ(form->tipsLabel()->list().size(), 1u);
  // The range counts UTF-16 units, not bytes: the seven characters before the address take one
  // unit each, so the phone number 13900139001 gives {7, 11}.
  EXPECT_EQ(form->tipsLabel()->list()[0], (os::Utf16Range{7, os::utf16Length(road.address)}));
  EXPECT_EQ(form->tipsLabel()->keywordColor(), os::ui::Color::rgba(1, 0, 0));
  EXPECT_EQ(form->topBar()->title(), "注册账号");
  // Counting since the page showed, held for 60 s: a tap sends nothing.
  const int left = form->resendButton()->countDownSeconds();
  // The helpers have already moved the clock a little, so the exact second is not fixed. The rest
  // of the test works from the value read: with 59 left, 59 seconds lead to "(0)" and one more
  // second enables the button, 60 in all.
  EXPECT_GE(left, 57);
  EXPECT_EQ(form->resendButton()->currentTitle(), "重新发送(" + std::to_string(left) + ")");
  EXPECT_FALSE(form->resendButton()->isEnabled());
  // The result of the tap is not checked because the button is disabled. The proof is the request
  // count, still 2 after the countdown.
  os::ui::Driver::tap(form->resendButton());
  os::ui::Driver::advance(left);
  EXPECT_EQ(form->resendButton()->currentTitle(), "重新发送(0)");
  EXPECT_EQ(paths().size(), 2u);
  os::ui::Driver::advance(1);
  EXPECT_TRUE(form->resendButton()->isEnabled());
  EXPECT_EQ(form->resendButton()->currentTitle(), "重新发送");
  const std::string firstCode = codeSentTo(road.address);
  ASSERT_TRUE(os::ui::Driver::tap(form->resendButton()));
  heard = waitForPaths(3);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[2], road.sendPath);
  EXPECT_EQ(form->resendButton()->currentTitle(), "重新发送(59)");

  // The code from the outbox opens the registration page, which names the address.
  const std::string code = codeSentTo(road.address);
  typeInto(form->textField(), code, true);
  tapText("确定");
  ASSERT_TRUE(runUntil([&] { return registerPage() != nullptr; }));
  // Index 3 follows the name check, the first code and the code sent again.
  EXPECT_EQ(paths()[3], road.checkPath);
  os::ui::Driver::advance(0.5);
  KYRegisterView* last = registerPage()->registerView();
  EXPECT_EQ(last->tipsLabel()->text(), std::string(road.tip) + road.address + "其将与账号绑定，请确认后设置昵称密码。");
  ASSERT_EQ(last->tipsLabel()->list().size(), 1u);
  EXPECT_EQ(last->tipsLabel()->list()[0].length, os::utf16Length(road.address));

  // The blanks around the nick name must be gone in the request, which is compared with "新玩家_01"
  // below.
  fillRegistration("  新玩家_01 ", "n3w-Pass-88", "n3w-Pass-88");
  tapText("进入游戏平台");
  heard = waitForPaths(6);
  ASSERT_GE(heard.size(), 6u);
  EXPECT_EQ(heard[4], "m/api/register");
  EXPECT_EQ(heard[5], "m/api/secureLogin");
  nlohmann::json sent = lastParams("m/api/register");
  EXPECT_EQ(sent["username"], road.address);
  EXPECT_EQ(sent["nickname"], "新玩家_01");
  EXPECT_EQ(sent["password"], "n3w-Pass-88");
  // The login's fields are read from the request's "decrypted" entry, not from its query as
  // lastParams does. The whole object is compared, so a field besides account and password would
  // fail. Paths in the raw log still have their leading slash.
  nlohmann::json login;
  for (const auto& request : server->log())
    if (request["path"] == "/m/api/secureLogin") login = request["decrypted"];
  EXPECT_EQ(login, (nlohmann::json{{"account", road.address}, {"password", "n3w-Pass-88"}}));

  // The login closed the whole container and the game has its gestures again.
  ASSERT_TRUE(runUntil([&] { return KYSDKRootViewController::currentSDKRootViewController() == nullptr; }));
  EXPECT_TRUE(gameGesturesOn());
  EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kFullAccount);
  EXPECT_EQ(ReZuzIravurev::userName(), road.address);
  // Success and failure share one notification name. A "token" in the user info marks a login,
  // while a failed one carries "error_info".
  bool loggedIn = false;
  for (const auto& n : posted)
    if (n.name == kKyCPLoginNotification && n.userInfo.contains("token")) loggedIn = true;
  EXPECT_TRUE(loggedIn);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, RegisterRoads,
    ::testing::Values(RegisterRoad{"Phone", "13900139001", "m/sendPhoneCaptcha", "m/checkPhoneCaptcha", "您填写的手机是："},
                      RegisterRoad{"Mail", "new.player@vorta.example", "m/api/sendEmailCaptchaWithOutLogin",
                           "m/api/checkEmailCaptchaWithOutLogin", "您填写的邮箱是："}),
    [](const ::testing::TestParamInfo<RegisterRoad>& info) { return info.param.name; });

TEST_F(RegisterFlow, TheAddressPageRefusesBadInputAndShowsWhatTheNameCheckSays) {
  openSendPage();
  KYBorderedTextField* field = sendPage()->registerSendTokenView()->textField();
  // One attempt on the same open page. `sent` lists all requests expected from that attempt, so an
  // empty list means that the page itself refused the input, as with "1380013800", which has ten
  // digits.
  struct Case {
    const char* typed;
    nlohmann::json reply;  // a switch for m/checkUsername, or null for the fake's own answer
    const char* toast;
    std::vector<std::string> sent;
  } cases[] = {
      {"   ", nullptr, "请输入您的邮箱或手机号", {}},
      {"player@", nullptr, "请输入正确的邮箱或手机号", {}},
      {"1380013800", nullptr, "请输入正确的邮箱或手机号", {}},
      {kPhoneAccount, nullptr, "用户名已存在", {"m/checkUsername"}},  // taken: no code goes out
      {"13900139002", {{"no_msg", true}}, "发送失败", {"m/checkUsername"}},
      {"13900139003", {{"json", nlohmann::json::array()}}, "网络连接错误", {"m/checkUsername"}},
      {"13900139004", {{"json", {{"code", 40001}, {"msg", "系统繁忙"}}}}, "系统繁忙", {"m/checkUsername"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The toast of the row before must be gone, since toasts() returns every one still shown and a
    // toast can cover the field. Resetting the server then starts the request log from zero, so
    // each row compares against its own requests alone.
    settle();
    server->reset();
    // The 1 lets the switch answer a single request, so it does not reach into later rows.
    if (!c.reply.is_null()) server->setSwitch("m/checkUsername", c.reply, 1);
    field->setText("");
    typeInto(field, c.typed);
    tapText("确定");
    // For a row that sends nothing the count is 0 and the wait ends once no overlay is up. The run
    // loop is still emptied afterwards, so a request sent by mistake would show in the comparison.
    std::vector<std::string> heard = waitForPaths(c.sent.size());
    EXPECT_EQ(heard, c.sent);
    EXPECT_EQ(toasts(), (std::vector<std::string>{c.toast}));
    // The page stays where it was, and usable.
    EXPECT_NE(sendPage(), nullptr);
    EXPECT_FALSE(busy());
  }
  EXPECT_EQ(sendPage()->registerSendTokenView()->topBar()->title(), "注册账号");
  EXPECT_EQ(field->placeholder(), "请输入您的邮箱地址或手机号");
}

TEST_F(RegisterFlow, TheAddressFieldTakesNoFiftyFirstCharacterWhileDeletingAndReplacingStillWork) {
  openSendPage();
  KYBorderedTextField* field = sendPage()->registerSendTokenView()->textField();
  typeInto(field, std::string(49, 'a') + "字");
  // The limit counts UTF-16 units: 49 letters and one Chinese character make 50, though they take
  // 52 bytes in UTF-8.
  EXPECT_EQ(os::utf16Length(field->text()), 50u);
  os::ui::Driver::typeText("b");
  EXPECT_EQ(os::utf16Length(field->text()), 50u);
  // A paste at the limit is an insertion too.
  EXPECT_FALSE(field->replace(os::Utf16Range{50, 0}, "xyz"));
  field->deleteBackward();
  EXPECT_EQ(os::utf16Length(field->text()), 49u);
  os::ui::Driver::typeText("c");
  EXPECT_EQ(os::utf16Length(field->text()), 50u);
  // Replacing a non-empty range is let through even at the limit, and the result may be longer: 50
  // - 2 + 3 = 51.
  EXPECT_TRUE(field->replace(os::Utf16Range{0, 2}, "@@@"));
  EXPECT_EQ(os::utf16Length(field->text()), 51u);
  // Only the count before an insertion is checked: a paste below the limit may pass it.
  field->setText(std::string(49, 'a'));
  EXPECT_TRUE(field->replace(os::Utf16Range{49, 0}, "xyz"));
  EXPECT_EQ(os::utf16Length(field->text()), 52u);
}

TEST_F(RegisterFlow, TheCodePageChecksTheCodeItselfFirstAndShowsTheServersRefusal) {
  reachCodePage("13900139005");
  waitForPaths(2);
  KYInputTokenView* form = codePage()->inputTokenView();
  // `requests` is the total since the page flow began, not the count for the row. The name check
  // and the sent code make 2; the first three inputs are stopped on the page and leave it there,
  // and the last one reaches the server and raises it to 3.
  struct Case {
    const char* typed;
    const char* toast;
    std::size_t requests;
  } cases[] = {
      {"", "请输入验证码", 2},
      {"12a4", "验证码错误", 2},
      {"000000x", "验证码错误", 2},
      {"999999999", "验证码错误", 3},  // the server's in-range refusal, shown as its message
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    settle();
    form->textField()->setText("");
    typeInto(form->textField(), c.typed);
    tapText("确定");
    EXPECT_EQ(waitForPaths(c.requests).size(), c.requests);
    EXPECT_EQ(toasts(), (std::vector<std::string>{c.toast}));
    EXPECT_NE(codePage(), nullptr);
  }
  EXPECT_EQ(paths().back(), "m/checkPhoneCaptcha");
  EXPECT_EQ(lastParams("m/checkPhoneCaptcha")["captcha"], "999999999");
}

TEST_F(RegisterFlow, TheLastPageRefusesBadNamesAndPasswordsWithoutARequest) {
  reachRegisterPage("13900139006");
  // The three requests that led here are the name check, the sent code and the code check. The
  // later checks compare with this number to show that no row added one.
  const std::size_t before = waitForPaths(3).size();
  // The rows follow the order of the checks: nick name, then both passwords being present, then
  // their being equal. A confirmation of one blank counts as missing, so it gets the "请输入密码"
  // message and not the mismatch.
  struct Case {
    const char* nick;
    const char* password;
    const char* confirm;
    const char* toast;
  } cases[] = {
      {" ", "abc123", "abc123", "请输入昵称"},
      {"a b", "abc123", "abc123", "昵称应为数字、中英文，4-16位字符"},
      {"a-b", "abc123", "abc123", "昵称应为数字、中英文，4-16位字符"},
      {"玩家", "", "abc123", "请输入密码"},
      {"玩家", "abc123", " ", "请输入密码"},
      {"玩家", "abc123", "abc124", "两次密码输入不一致"},
  };
  KYRegisterView* form = registerPage()->registerView();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toast);
    settle();
    for (KYTextField* f : {form->nickTextField(), form->passwordTextField(), form->confirmPasswordTextField()})
      f->setText("");
    fillRegistration(c.nick, c.password, c.confirm);
    tapText("进入游戏平台");
    EXPECT_EQ(toasts(), (std::vector<std::string>{c.toast}));
  }
  // "&", "=" and "?" insert nothing, typed or pasted, in any of the three fields.
  settle();
  for (KYTextField* f : {form->nickTextField(), form->passwordTextField(), form->confirmPasswordTextField()}) {
    // Set from code, so the field starts with a known "ab" whatever the rows above left in it.
    f->setText("ab");
    typeInto(f, "&");
    typeInto(f, "=");
    typeInto(f, "?");
    // One forbidden character refuses the whole paste: the "x" and "y" don't get in either.
    EXPECT_FALSE(f->replace(os::Utf16Range{2, 0}, "x=y"));
    EXPECT_EQ(f->text(), "ab");
  }
  EXPECT_EQ(paths().size(), before);
  EXPECT_NE(registerPage(), nullptr);
  // The message names a length, but the client checks none: a one-character nick name goes out.
  for (KYTextField* f : {form->nickTextField(), form->passwordTextField(), form->confirmPasswordTextField()})
    f->setText("");
  fillRegistration("甲", "abc123", "abc123");
  tapText("进入游戏平台");
  waitForPaths(before + 1);
  ASSERT_GT(paths().size(), before);
  // Since `before` is a count, it is also the index of the first request sent after the refused
  // rows.
  EXPECT_EQ(paths()[before], "m/api/register");
  EXPECT_EQ(lastParams("m/api/register")["nickname"], "甲");
}

TEST_F(RegisterFlow, ARefusedRegistrationShowsItsMessageAndTheReturnKeysWalkTheFields) {
  reachRegisterPage("13900139007");
  KYRegisterView* form = registerPage()->registerView();
  typeInto(form->nickTextField(), "玩家");
  os::ui::Driver::pressReturn();
  EXPECT_TRUE(form->passwordTextField()->isEditing());
  os::ui::Driver::typeText("abc123");
  os::ui::Driver::pressReturn();
  EXPECT_TRUE(form->confirmPasswordTextField()->isEditing());
  os::ui::Driver::typeText("abc123");
  // This text went in through the driver and not through typeInto, so it is added by hand to the
  // values that TearDown looks for in the log.
  typed.push_back("abc123");
  // Must be set before the last return key, because that key already sends the request.
  server->setSwitch("m/api/register", {{"json", {{"code", 10008}, {"message", "账号已存在"}}}}, 1);
  const std::size_t before = paths().size();
  os::ui::Driver::pressReturn();  // the last return key submits
  EXPECT_FALSE(form->confirmPasswordTextField()->isEditing());
  waitForPaths(before + 1);
  // Registration being the last request also shows that no login was tried after the refusal.
  EXPECT_EQ(paths().back(), "m/api/register");
  EXPECT_EQ(toasts(), (std::vector<std::string>{"账号已存在"}));
  EXPECT_NE(registerPage(), nullptr);
  EXPECT_NE(KYSDKRootViewController::currentSDKRootViewController(), nullptr);
}

TEST_F(RegisterFlow, ATransportFailureOfACodeRequestReachesTheGameAsAFailedLoginWhileThePlayerStays) {
  reachCodePage("13900139008");
  waitForPaths(2);
  // SetUp leaves the player logged out, so the state is raised first; otherwise the change to
  // kNotLoggedIn could not be seen.
  ReZuzIravurev::setCurrentLoginState(ReZuzIravurev::kFullAccount);
  // Drops what was posted on the way here, so that posted[0] below is the notification of this
  // failure.
  posted.clear();
  server->setSwitch("m/checkPhoneCaptcha", {{"code", registertest::kErrorRoadCode}}, 1);
  typeInto(codePage()->inputTokenView()->textField(), "123456");
  tapText("确定");
  waitForPaths(3);
  ASSERT_TRUE(runUntil([&] { return !posted.empty(); }));
  EXPECT_EQ(postedNames(), (std::vector<std::string>{kKyCPLoginNotification}));
  EXPECT_TRUE(posted[0].userInfo.contains("error_info"));
  EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kNotLoggedIn);
  EXPECT_NE(codePage(), nullptr);
  EXPECT_FALSE(busy());
}

TEST_F(RegisterFlow, WithoutNetworkNothingIsSentAndTheSystemSaysSo) {
  openSendPage();
  typeInto(sendPage()->registerSendTokenView()->textField(), "13900139009");
  // The network goes away after the page is open and the number typed, so the submit tap is what
  // meets the missing connection.
  setOffline(true);
  tapText("确定");
  EXPECT_EQ(toasts(), (std::vector<std::string>{"网络连接错误"}));
  // Reachability is a shared object, so the setting is taken back and the state refreshed before
  // the test ends.
  setOffline(false);
  EXPECT_TRUE(paths().empty());
}

TEST_F(RegisterFlow, TheBackButtonReturnsOnePageAtATime) {
  reachCodePage("13900139010");
  waitForPaths(2);
  // The three pages are the account login page at the root, the address page and the code page.
  ASSERT_EQ(navigation()->viewControllers().size(), 3u);
  ASSERT_TRUE(os::ui::Driver::tap(codePage()->inputTokenView()->topBar()->postButton()));
  os::ui::Driver::advance(1);
  ASSERT_EQ(navigation()->viewControllers().size(), 2u);
  EXPECT_NE(sendPage(), nullptr);
}

TEST_F(RegisterFlow, RepliesWithoutAVerdictNeitherMoveOnNorLogIn) {
  // An empty object and a null "code" both parse as JSON but say neither yes nor no. The client
  // must treat them as a failed request and not as success.
  const nlohmann::json unconfirmed[] = {nlohmann::json::object(), {{"code", nullptr}}};
  reachCodePage("13900139011");
  // A running total of requests. Each pass raises it by one before waiting, so the wait ends on
  // the request of that pass and not on an older one.
  std::size_t sent = waitForPaths(2).size();
  for (const nlohmann::json& reply : unconfirmed) {
    SCOPED_TRACE(reply.dump());
    settle();
    server->setSwitch("m/checkPhoneCaptcha", {{"json", reply}}, 1);
    codePage()->inputTokenView()->textField()->setText("");
    // The code typed is the right one from the outbox, so nothing but the reply can hold the
    // player on this page.
    typeInto(codePage()->inputTokenView()->textField(), codeSentTo("13900139011"), true);
    tapText("确定");
    waitForPaths(++sent);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"请求失败，请重试"}));
    EXPECT_NE(codePage(), nullptr);
  }
  // With no switch set, the same address and its code now open the last page: the two unclear
  // replies have not spoiled the flow.
  settle();
  codePage()->inputTokenView()->textField()->setText("");
  typeInto(codePage()->inputTokenView()->textField(), codeSentTo("13900139011"), true);
  tapText("确定");
  ASSERT_TRUE(runUntil([&] { return registerPage() != nullptr; }));
  sent = waitForPaths(sent + 1).size();
  KYRegisterView* form = registerPage()->registerView();
  for (const nlohmann::json& reply : unconfirmed) {
    SCOPED_TRACE(reply.dump());
    settle();
    server->setSwitch("m/api/register", {{"json", reply}}, 1);
    // The fields are emptied on each pass because the form keeps its texts after a failed request,
    // and typing would add to them.
    for (os::ui::TextField* field : {form->nickTextField(), form->passwordTextField(), form->confirmPasswordTextField()})
      field->setText("");
    typeInto(form->nickTextField(), "玩家");
    typeInto(form->passwordTextField(), "abc123", true);
    typeInto(form->confirmPasswordTextField(), "abc123");
    tapText("进入游戏平台");
    waitForPaths(++sent);
    EXPECT_EQ(paths().back(), "m/api/register") << "no login follows";
    EXPECT_EQ(toasts(), (std::vector<std::string>{"请求失败，请重试"}));
    EXPECT_NE(registerPage(), nullptr);
  }
}

}  // namespace

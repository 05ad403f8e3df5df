// The reset of a forgotten password as a player meets it, against the loopback account server:
// the address must belong to an account, the code goes out through the road of its kind, a code
// page that is waiting for a check takes no second submission (and is freed by a transport
// failure or by appearing again), and the done alert returns to the account login page with the
// address filled in; the new password then logs in.
#include "REZuzIravurev/Login/KYLoginManager.h"
#include "REZuzIravurev/Screens/KYForgetPWViewControllers.h"
#include "os/ui/AlertView.h"
#include "tests/REZuzIravurev/Register/RegisterTestSupport.h"

namespace {

using os::Ref;
using registertest::FlowTest;
using registertest::kMailAccount;
using registertest::kPhoneAccount;

class ResetFlow : public FlowTest {
 protected:
  KYForgetPWSendTokenViewController* sendPage() const { return top<KYForgetPWSendTokenViewController>(); }
  KYForgetPWInputTokenViewController* codePage() const { return top<KYForgetPWInputTokenViewController>(); }
  KYForgetPWResetPasswordViewController* resetPage() const { return top<KYForgetPWResetPasswordViewController>(); }

  void openSendPage() {
    openFrom("忘记密码？");
    ASSERT_NE(sendPage(), nullptr);
  }
  void reachCodePage(const std::string& address) {
    openSendPage();
    typeInto(sendPage()->forgetPasswordView()->textField(), address);
    tapText("确定");
    ASSERT_TRUE(runUntil([&] { return codePage() != nullptr; }));
    waitForPaths(2);
  }
  void submitCode(const std::string& code) {
    KYBorderedTextField* field = codePage()->inputTokenView()->textField();
    field->setText("");
    typeInto(field, code, true);
    tapText("确定");
  }
};

struct ResetRoad {
  const char* name;
  const char* address;
  const char* sendPath;
  const char* checkPath;
  const char* resetPath;
};

class ResetRoads : public ResetFlow, public ::testing::WithParamInterface<ResetRoad> {};

TEST_P(ResetRoads, TheCodeGoesOutByItsRoadAndTheDoneAlertReturnsToTheAccountPageWithTheAddress) {
  const ResetRoad& road = GetParam();
  reachCodePage(road.address);
  std::vector<std::string> heard = paths();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], "m/checkUsername");
  EXPECT_EQ(heard[1], road.sendPath);
  KYInputTokenView* form = codePage()->inputTokenView();
  EXPECT_EQ(form->topBar()->title(), "忘记密码");
  EXPECT_EQ(form->tipsLabel()->text(), std::string("验证码已发往：") + road.address);
  EXPECT_TRUE(form->resendButton()->isCounting());
  // The resend after the countdown goes the same road.
  os::ui::Driver::advance(60);
  ASSERT_TRUE(os::ui::Driver::tap(form->resendButton()));
  EXPECT_EQ(waitForPaths(3).back(), road.sendPath);

  submitCode(codeSentTo(road.address));
  ASSERT_TRUE(runUntil([&] { return resetPage() != nullptr; }));
  EXPECT_EQ(paths().back(), road.checkPath);
  os::ui::Driver::advance(0.5);
  KYResetPasswordView* last = resetPage()->resetPasswordView();
  EXPECT_EQ(last->topBar()->title(), "重置密码");
  typeInto(last->passwordTextField(), " n3w-Pass-99 ", true);
  os::ui::Driver::pressReturn();
  EXPECT_TRUE(last->confirmPasswordTextField()->isEditing());
  os::ui::Driver::typeText("n3w-Pass-99");
  tapText("确定");
  ASSERT_TRUE(runUntil([&] { return !os::ui::AlertView::visibleAlerts().empty(); }));
  EXPECT_EQ(paths().back(), road.resetPath);
  nlohmann::json sent = lastParams(road.resetPath);
  EXPECT_EQ(sent["new_password"], "n3w-Pass-99");
  os::ui::AlertView* alert = os::ui::AlertView::visibleAlerts().back();
  EXPECT_EQ(alert->title(), "修改密码成功");
  EXPECT_EQ(alert->message(), "请使用新密码重新登录");
  ASSERT_TRUE(os::ui::Driver::clickAlertButton(0));
  os::ui::Driver::advance(1);
  ASSERT_EQ(topPage(), root.get());
  EXPECT_EQ(root->account(), road.address);
  EXPECT_EQ(root->loginExtView()->accountTextField()->text(), road.address);

  // The new password is the account's now.
  KYLoginManager::instance().loginWithAccount(road.address, "n3w-Pass-99", nullptr, "");
  ASSERT_TRUE(runUntil([&] { return ReZuzIravurev::getCurrentLoginState() == ReZuzIravurev::kFullAccount; }));
  EXPECT_EQ(ReZuzIravurev::userName(), road.address);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ResetRoads,
    ::testing::Values(ResetRoad{"Phone", kPhoneAccount, "m/sendPhoneCaptchaFindPwd", "m/checkPhoneCaptcha", "m/api/updatePwdByPhone"},
                      ResetRoad{"Mail", kMailAccount, "m/api/sendEmailCaptchaWithOutLogin",
                           "m/api/checkEmailCaptchaWithOutLogin", "m/api/updatePwdByEmail"}),
    [](const ::testing::TestParamInfo<ResetRoad>& info) { return info.param.name; });

TEST_F(ResetFlow, TheAddressPageNeedsAnAccountAndShowsEveryOtherAnswer) {
  openSendPage();
  KYBorderedTextField* field = sendPage()->forgetPasswordView()->textField();
  EXPECT_EQ(sendPage()->forgetPasswordView()->topBar()->title(), "忘记密码");
  struct Case {
    const char* typed;
    nlohmann::json reply;  // a switch for m/checkUsername, or null for the fake's own answer
    const char* toast;
    std::size_t requests;
  } cases[] = {
      {"", nullptr, "请输入您的邮箱或手机号", 0},
      {"13800", nullptr, "请输入正确的邮箱或手机号", 0},
      {"nobody@vorta.example", nullptr, "该账号还未注册，请先注册", 1},  // free: no such account, no code
      {kPhoneAccount, {{"json", {{"code", 10003}, {"msg", "操作太频繁"}}}}, "操作太频繁", 1},
      {kPhoneAccount, {{"no_msg", true}}, "发送失败，请重试", 1},
      {kPhoneAccount, {{"json", nlohmann::json::array()}}, "发送失败，请重试", 1},
      {kPhoneAccount, {{"code", registertest::kErrorRoadCode}}, "发送失败，请重试", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " " + c.toast);
    settle();
    server->reset();
    if (!c.reply.is_null()) server->setSwitch("m/checkUsername", c.reply, 1);
    field->setText("");
    typeInto(field, c.typed);
    tapText("确定");
    std::vector<std::string> heard = waitForPaths(c.requests);
    EXPECT_EQ(heard.size(), c.requests);
    EXPECT_EQ(toasts(), (std::vector<std::string>{c.toast}));
    EXPECT_NE(sendPage(), nullptr);
    EXPECT_FALSE(busy());
  }
  // The field takes no fifty-first character, as on the registration page.
  field->setText(std::string(50, '1'));
  EXPECT_FALSE(field->replace(os::Utf16Range{50, 0}, "2"));
  EXPECT_TRUE(field->replace(os::Utf16Range{49, 1}, ""));
}

TEST_F(ResetFlow, AWaitingCodePageTakesNoSecondSubmissionUntilTheReplyOrAFailureFreesIt) {
  reachCodePage(kPhoneAccount);
  KYForgetPWInputTokenViewController* page = codePage();
  // A second submission before the first check's reply (the loading overlay takes taps, the
  // form's submit does not wait for one): one check goes out.
  submitCode("111111");
  EXPECT_TRUE(page->isLocked());
  page->inputTokenView()->submit();
  waitForPaths(3);
  EXPECT_EQ(paths().size(), 3u);
  EXPECT_EQ(toasts(), (std::vector<std::string>{"验证码错误"}));  // the server's in-range refusal
  EXPECT_FALSE(page->isLocked());

  // A check that fails in transport is heard only as a failed login; the page is free again.
  settle();
  server->setSwitch("m/checkPhoneCaptcha", {{"drop", true}}, 1);
  submitCode("222222");
  EXPECT_TRUE(page->isLocked());
  ASSERT_TRUE(runUntil([&] { return !page->isLocked(); }));
  EXPECT_EQ(paths().size(), 4u);
  bool failed = false;
  for (const auto& n : posted)
    if (n.name == kKyCPLoginNotification && n.userInfo.contains("error_info")) failed = true;
  EXPECT_TRUE(failed);
  settle();
  submitCode(codeSentTo(kPhoneAccount));
  ASSERT_TRUE(runUntil([&] { return resetPage() != nullptr; }));
  EXPECT_EQ(paths().size(), 5u);

  // Back on the code page after the reset page: free, and a bad code is still refused at once.
  os::ui::Driver::advance(1);
  ASSERT_TRUE(os::ui::Driver::tap(resetPage()->resetPasswordView()->topBar()->postButton()));
  os::ui::Driver::advance(1);
  ASSERT_EQ(codePage(), page);
  EXPECT_FALSE(page->isLocked());
  settle();
  submitCode("12a4");
  EXPECT_EQ(toasts(), (std::vector<std::string>{"验证码错误"}));
  EXPECT_EQ(paths().size(), 5u);
}

TEST_F(ResetFlow, TheNewPasswordPageRefusesEmptyAndDifferentPasswordsAndShowsARefusal) {
  reachCodePage(kMailAccount);
  submitCode(codeSentTo(kMailAccount));
  ASSERT_TRUE(runUntil([&] { return resetPage() != nullptr; }));
  waitForPaths(3);
  KYResetPasswordView* form = resetPage()->resetPasswordView();
  struct Case {
    const char* password;
    const char* confirm;
    const char* toast;
  } cases[] = {
      {"   ", "   ", "请输入您的密码"},
      {"abc123", "", "请输入您的密码"},
      {"abc123", "abc124", "两次密码输入不一致"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toast);
    settle();
    form->passwordTextField()->setText("");
    form->confirmPasswordTextField()->setText("");
    typeInto(form->passwordTextField(), c.password);
    typeInto(form->confirmPasswordTextField(), c.confirm);
    tapText("确定");
    EXPECT_EQ(toasts(), (std::vector<std::string>{c.toast}));
  }
  EXPECT_EQ(paths().size(), 3u);
  // The server refuses (its message under "message"): the page stays, no alert.
  settle();
  server->setSwitch("m/api/updatePwdByEmail", {{"json", {{"code", 10007}, {"message", "请先验证"}}}}, 1);
  form->passwordTextField()->setText("");
  form->confirmPasswordTextField()->setText("");
  typeInto(form->passwordTextField(), "abc123", true);
  typeInto(form->confirmPasswordTextField(), "abc123");
  tapText("确定");
  waitForPaths(4);
  EXPECT_EQ(toasts(), (std::vector<std::string>{"请先验证"}));
  EXPECT_TRUE(os::ui::AlertView::visibleAlerts().empty());
  EXPECT_NE(resetPage(), nullptr);
}

TEST_F(ResetFlow, TheServerRefusesAResetWhoseAddressHoldsNoCheckedCode) {
  // The reset itself carries no proof of the check; the server ties the two together.
  open(os::make<KYForgetPWResetPasswordViewController>(kPhoneAccount));
  KYResetPasswordView* form = resetPage()->resetPasswordView();
  typeInto(form->passwordTextField(), "abc123", true);
  typeInto(form->confirmPasswordTextField(), "abc123");
  tapText("确定");
  waitForPaths(1);
  EXPECT_EQ(toasts(), (std::vector<std::string>{"请先验证"}));
  EXPECT_TRUE(os::ui::AlertView::visibleAlerts().empty());
}

TEST_F(ResetFlow, RepliesWithoutAVerdictNeitherMoveOnNorChangeThePassword) {
  const nlohmann::json unconfirmed[] = {nlohmann::json::object(), {{"code", nullptr}}};
  reachCodePage(kPhoneAccount);
  std::size_t sent = paths().size();
  for (const nlohmann::json& reply : unconfirmed) {
    SCOPED_TRACE(reply.dump());
    settle();
    server->setSwitch("m/checkPhoneCaptcha", {{"json", reply}}, 1);
    submitCode(codeSentTo(kPhoneAccount));
    waitForPaths(++sent);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"请求失败，请重试"}));
    EXPECT_NE(codePage(), nullptr);
  }
  settle();
  submitCode(codeSentTo(kPhoneAccount));
  ASSERT_TRUE(runUntil([&] { return resetPage() != nullptr; }));
  waitForPaths(++sent);
  KYResetPasswordView* form = resetPage()->resetPasswordView();
  for (const nlohmann::json& reply : unconfirmed) {
    SCOPED_TRACE(reply.dump());
    settle();
    server->setSwitch("m/api/updatePwdByPhone", {{"json", reply}}, 1);
    form->passwordTextField()->setText("");
    form->confirmPasswordTextField()->setText("");
    typeInto(form->passwordTextField(), "abc123", true);
    typeInto(form->confirmPasswordTextField(), "abc123");
    tapText("确定");
    waitForPaths(++sent);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"请求失败，请重试"}));
    EXPECT_TRUE(os::ui::AlertView::visibleAlerts().empty()) << "no \"修改密码成功\"";
    EXPECT_NE(resetPage(), nullptr);
  }
}

}  // namespace

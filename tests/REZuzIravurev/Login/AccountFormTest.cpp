// The account login form and its page, typed into and tapped through the driver against the
// loopback account server: trimming, the two empty-field messages, the refused characters, the
// keyboard closed before the page hears of a tap, a login that completes, one the server refuses
// and one that fails in transport, the expired-login hint, and the way on to the recovery page.
#include <gtest/gtest.h>

#include "REZuzIravurev/KYScreens.h"
#include "REZuzIravurev/Screens/Login/KYLoginExtViewController.h"
#include "REZuzIravurev/Screens/Login/KYRetrieveTempAccountViewController.h"
#include "REZuzIravurev/Utility/KYSDKGlobal.h"
#include "os/input/Keyboard.h"
#include "tests/REZuzIravurev/Login/LoginTestSupport.h"

namespace {

using os::Ref;
using os::ui::Driver;

// Writes down what the form tells its delegate, and whether the keyboard was still up.
class FormRecorder : public os::Object, public KYLoginExtViewDelegate {
 public:
  void toRegister() override { note("register"); }
  void loginWithAccount(const std::string& account, const std::string& password) override {
    note("login [" + account + "] [" + password + "]");
  }
  void toForgetPassword() override { note("forget"); }
  void toRetrieveTempAccount() override { note("retrieve"); }
  // The suffix is added at the moment the call arrives. A test that compares the whole list
  // therefore also checks the order of events: a register call that came before the keyboard
  // closed would read "register (keyboard up)" and not match.
  void note(std::string text) {
    if (os::input::Keyboard::shared().isUp()) text += " (keyboard up)";
    calls.push_back(std::move(text));
  }
  std::vector<std::string> calls;
};

class AccountForm : public logintest::LoginScreenTest {
 protected:
  // The form page on the current container, opened for `account` as the facade re-authenticates.
  KYLoginExtViewController* openForm(const std::string& account) {
    // The login page goes up first, so the form is pushed onto the container that page opened and
    // has a page beneath it to go back to.
    KYScreens::current().showLoginPage(nullptr);
    Driver::advance(0);
    KYScreens::current().showAccountLoginForm(account);
    Driver::advance(1);
    Driver::layout();
    // The cast gives null when some other page is on top, so each caller asserts the result before
    // using it.
    return dynamic_cast<KYLoginExtViewController*>(topPage());
  }
};

TEST_F(AccountForm, TheViewTrimsClosesTheKeyboardFirstAndWithoutADelegateOnlyClosesIt) {
  Ref<KYLoginExtView> form = KYLoginExtView::kyLoginExtView();
  auto recorder = os::make<FormRecorder>();
  form->setDelegate(recorder.get());
  window->addSubview(form);
  Driver::layout();
  typeInto(form->accountTextField(), "  player@vorta.example \n");
  // Only the ends are trimmed: " pass word  " is expected as "pass word", with the space inside
  // kept. The account above also loses its trailing newline.
  typeInto(form->passwordTextField(), " pass word  ");
  ASSERT_TRUE(os::input::Keyboard::shared().isUp());
  ASSERT_TRUE(Driver::tap(form->loginButton()));
  for (const char* title : {"用户注册", "忘记密码？", "找回临时账号"}) {
    // The tap before closed the keyboard, so the password field is tapped again to bring it back
    // up. Without this the missing "(keyboard up)" suffix would prove nothing about the order for
    // the three links.
    ASSERT_TRUE(Driver::tap(form->passwordTextField()));
    ASSERT_TRUE(Driver::tap(Driver::findByText(title))) << title;
  }
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"login [player@vorta.example] [pass word]", "register", "forget",
                                                       "retrieve"}));
  EXPECT_TRUE(form->passwordTextField()->isSecureTextEntry());
  EXPECT_EQ(form->topBar()->delegate(), recorder.get()) << "the back button reaches the delegate";
  // With the delegate gone, the login tap must still put the keyboard away. The recorder stays
  // alive through its Ref, so its count remaining at four shows that nothing more was reported.
  form->setDelegate(nullptr);
  ASSERT_TRUE(Driver::tap(form->accountTextField()));
  ASSERT_TRUE(Driver::tap(form->loginButton()));
  EXPECT_FALSE(os::input::Keyboard::shared().isUp());
  EXPECT_EQ(recorder->calls.size(), 4u);
}

TEST_F(AccountForm, BlankFieldsAreRefusedWithTheirMessagesAndNothingIsSent) {
  struct Case {
    const char* account;
    const char* password;
    const char* message;
  };
  // The last row has both fields empty and expects the account message, which fixes the order of
  // the checks: account first, then password. Text made only of spaces or tabs counts as empty for
  // both fields.
  const Case cases[] = {{"", "secret", "请输入您的账号"}, {"   ", "secret", "请输入您的账号"}, {"a@b.cn", "", "请输入您的密码"},
                        {"a@b.cn", "  \t ", "请输入您的密码"}, {"", "", "请输入您的账号"}};
  KYLoginExtViewController* page = openForm("");
  ASSERT_NE(page, nullptr);
  for (const Case& c : cases) {
    page->loginExtView()->accountTextField()->setText(c.account);
    page->loginExtView()->passwordTextField()->setText(c.password);
    ASSERT_TRUE(Driver::tap(page->loginExtView()->loginButton()));
    os::RunLoop::main().runUntilIdle();
    EXPECT_EQ(toasts(), std::vector<std::string>{c.message}) << c.account << "/" << c.password;
    // The wait lets the toast go before the next case. Each pass compares the toasts with a list
    // of exactly one message, so one left over from the pass before would break the comparison.
    Driver::advance(2.5);
  }
  EXPECT_TRUE(paths().empty());
}

TEST_F(AccountForm, TextHoldingAnAmpersandEqualsOrQuestionMarkInsertsNothing) {
  KYLoginExtViewController* page = openForm("");
  ASSERT_NE(page, nullptr);
  for (os::ui::TextField* field : {static_cast<os::ui::TextField*>(page->loginExtView()->accountTextField()),
                                   static_cast<os::ui::TextField*>(page->loginExtView()->passwordTextField())}) {
    ASSERT_TRUE(Driver::tap(field));
    // Each string is offered as one insertion and is taken or refused whole. "ab" goes in, "c=d",
    // "&" and "x?y" leave nothing behind, not even their letters, and "中文 1" is appended, which
    // gives "ab中文 1".
    for (const char* typed : {"ab", "c=d", "&", "x?y", "中文 1"}) Driver::typeText(typed);
    EXPECT_EQ(field->text(), "ab中文 1");
  }
}

TEST_F(AccountForm, OpenedWithAnAccountItShowsItAndReturnMovesOnThenLogsIn) {
  KYLoginExtViewController* page = openForm(logintest::kAccount);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->loginExtView()->topBar()->title(), "用户登录");
  EXPECT_EQ(page->loginExtView()->accountTextField()->text(), logintest::kAccount);
  EXPECT_EQ(page->loginExtView()->passwordTextField()->text(), "");
  ASSERT_TRUE(Driver::tap(page->loginExtView()->accountTextField()));
  // Return does a different thing in each field: here it moves the focus to the password field,
  // and the second Return below sends the login without a tap on the button.
  Driver::pressReturn();
  EXPECT_TRUE(page->loginExtView()->passwordTextField()->isFirstResponder());
  Driver::typeText(logintest::kPassword);
  Driver::pressReturn();
  ASSERT_TRUE(runUntil([&] { return !logins.empty(); }));
  EXPECT_EQ(logins.back().userInfo["uid"], logintest::kFullUserId);
  EXPECT_EQ(logins.back().userInfo["nickName"], "晨星");
  EXPECT_TRUE(waitForPrompt());
  // The container does not have to be gone at the moment the login is reported, so the condition
  // keeps advancing the driver by zero seconds until no root controller is left.
  ASSERT_TRUE(runUntil([] {
    Driver::advance(0);
    return KYSDKRootViewController::currentSDKRootViewController() == nullptr;
  }));
  const auto log = server->log();
  ASSERT_EQ(log[0]["path"], "/m/api/secureLogin");
  EXPECT_EQ(log[0]["decrypted"]["account"], logintest::kAccount);
  EXPECT_EQ(log[0]["decrypted"]["password"], logintest::kPassword) << "typed, not trimmed inside";
}

TEST_F(AccountForm, ARefusedLoginShowsTheServersMessageAndAFailedOneClosesTheContainer) {
  KYLoginExtViewController* page = openForm(logintest::kAccount);
  ASSERT_NE(page, nullptr);
  page->loginExtView()->passwordTextField()->setText("wrong password");
  ASSERT_TRUE(Driver::tap(page->loginExtView()->loginButton()));
  ASSERT_TRUE(runUntil([&] { return toastShown("账号或密码错误"); }));
  // A refusal by the server is not a finished login: the form stays on top for another try and the
  // login listener hears nothing. The dropped request further down is the other case, where the
  // listener gets error_info and the container closes.
  EXPECT_EQ(topPage(), page) << "the page stays";
  EXPECT_TRUE(logins.empty());
  Driver::advance(2.5);
  server->setSwitch("m/api/secureLogin", {{"drop", true}});
  ASSERT_TRUE(Driver::tap(page->loginExtView()->loginButton()));
  ASSERT_TRUE(runUntil([&] { return !logins.empty(); }));
  EXPECT_TRUE(logins.back().userInfo.contains("error_info"));
  ASSERT_TRUE(runUntil([] {
    Driver::advance(0);
    return KYSDKRootViewController::currentSDKRootViewController() == nullptr;
  }));
}

TEST_F(AccountForm, AnExpiredLoginIsExplainedOnceWhenThePageAppears) {
  KYSDKGlobal::sharedInstance().setIsTokenInvalid(true);
  KYLoginExtViewController* page = openForm("");
  ASSERT_NE(page, nullptr);
  bool shown = false;
  // The page may carry more than one overlay, so all of them are looked through for the message.
  for (os::ui::ProgressOverlay* o : os::ui::ProgressOverlay::overlaysOf(page->view()))
    shown = shown || o->labelText() == "本次登录失效，请重新登录";
  EXPECT_TRUE(shown);
  // Showing the hint also clears the flag, and that is what keeps it from being shown again on the
  // next page.
  EXPECT_FALSE(KYSDKGlobal::sharedInstance().isTokenInvalid());
}

TEST_F(AccountForm, TheRecoveryLinkPushesTheRecoveryPageAndBackReturns) {
  KYLoginExtViewController* page = openForm("");
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(Driver::tap(Driver::findByText("找回临时账号")));
  Driver::advance(1);
  auto* retrieve = dynamic_cast<KYRetrieveTempAccountViewController*>(topPage());
  ASSERT_NE(retrieve, nullptr);
  EXPECT_EQ(retrieve->retrieveTempAccountView()->topBar()->title(), "找回临时账号");
  // The top bar's callback is called directly with 1, which goes back one page. The stack is login
  // page, form, recovery page, so the first call uncovers the form and the second, on the form,
  // the login page.
  retrieve->kyTopBarButtonDidTapped(1);
  Driver::advance(1);
  EXPECT_EQ(topPage(), page);
  page->kyTopBarButtonDidTapped(1);
  Driver::advance(1);
  EXPECT_EQ(topPage(), loginPage());
}

}  // namespace

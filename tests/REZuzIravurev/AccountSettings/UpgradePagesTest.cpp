// Turning the temporary account into a full one from the user centre's upgrade actions, against
// the account and forum fakes: the mobile route with the server's first code, the e-mail route
// without a code page, the account-details rules, and what a completed upgrade leaves in the
// session, the remembered accounts, the notices and the user centre.
#include "REZuzIravurev/UI/KYCNVLabel.h"
#include "REZuzIravurev/UI/KYCountDownButton.h"
#include "REZuzIravurev/UI/KYTypeButton.h"
#include "REZuzIravurev/UserCenter/KYPerfectViewControllers.h"
#include "os/ui/GestureRecognizer.h"
#include "os/values/Utf16.h"
#include "tests/REZuzIravurev/AccountSettings/UpgradeFixture.h"

namespace {

using os::Ref;
using os::ui::Driver;

class UpgradePages : public upgradetest::UpgradeTest {
 protected:
  KYUserCenterViewController* openCentre() {
    logIn(-1);
    return upgradetest::UpgradeTest::openCentre();
  }
  os::ui::ViewController* topPage() { return centre->navigationController()->topViewController(); }
  // The page on top of the user centre's stack once it is `Page`.
  template <class Page>
  Page* pageOnTop() {
    settleUntil([&] {
      Driver::advance(0.05);
      return dynamic_cast<Page*>(topPage()) != nullptr;
    });
    Driver::advance(1);
    return dynamic_cast<Page*>(topPage());
  }
  std::vector<std::string> paths() {
    std::vector<std::string> out;
    for (const auto& request : accountRequests())
      if (request["path"] != "/m/api/getUserInfo" && request["path"] != "/m/api/myOrder" &&
          request["path"].get<std::string>().rfind("/img/", 0) != 0)
        out.push_back(request["path"]);
    return out;
  }
  static void fill(KYRegisterView* form, const std::string& nick, const std::string& password,
                   const std::string& confirm) {
    type(form->nickTextField(), nick);
    type(form->passwordTextField(), password);
    type(form->confirmPasswordTextField(), confirm);
  }
  // What an upgrade leaves: the session, the first remembered entry and the notices in order.
  void expectUpgraded(int loginType, const std::string& userName, const std::string& nick) {
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kFullAccount);
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginType(), loginType);
    EXPECT_EQ(ReZuzIravurev::userName(), userName);
    EXPECT_EQ(ReZuzIravurev::nickName(), nick);
    EXPECT_EQ(ReZuzIravurev::loginUin(), std::string(uctest::kGuestId));
    EXPECT_EQ(ReZuzIravurev::sessionId(), std::string(uctest::kGuestToken));
    EXPECT_EQ(rememberedFirst(), remembered(loginType, userName, nick));
    EXPECT_EQ(notices, upgradeNotices());
  }

};

TEST_F(UpgradePages, TheMobileRouteChecksTheNumberAndTheServersCodeThenCompletesTheAccount) {
  const std::string number = "13900000021";
  ASSERT_NE(openCentre(), nullptr);
  tapUpgrade(6);
  auto* send = dynamic_cast<KYPerfectSendTokenViewController*>(topPage());
  ASSERT_NE(send, nullptr);
  KYSendTokenView* form = send->sendTokenView();
  EXPECT_EQ(form->topBar()->title(), "使用手机升级账号");
  EXPECT_EQ(form->textField()->placeholder(), "请输入您的手机号");

  // Empty, then malformed: refused here, nothing sent.
  ASSERT_TRUE(Driver::tap(form->submitButton()));
  EXPECT_EQ(toasts(), std::vector<std::string>{"请输入您的手机号"});
  letToastsGo();
  type(form->textField(), "2390000002");
  ASSERT_TRUE(Driver::tap(form->submitButton()));
  EXPECT_EQ(toasts(), std::vector<std::string>{"请输入正确的手机号"});
  letToastsGo();
  EXPECT_TRUE(paths().empty());
  // Typing stops at eleven digits; replacing a selection still works.
  form->textField()->setText("");
  ASSERT_TRUE(Driver::tap(form->textField()));
  for (char digit : number + "5") Driver::typeText(std::string(1, digit));
  EXPECT_EQ(form->textField()->text(), number);
  EXPECT_TRUE(send->textFieldShouldChangeCharacters(form->textField(), os::Utf16Range{10, 1}, "7"));
  EXPECT_TRUE(send->textFieldShouldChangeCharacters(form->textField(), os::Utf16Range{10, 1}, ""));

  Driver::pressReturn();
  auto* code = pageOnTop<KYPerfectInputTokenViewController>();
  ASSERT_NE(code, nullptr);
  EXPECT_TRUE(os::ui::ProgressOverlay::overlaysOf(send->view()).empty());
  // Only the availability check went out: the first code is the server's own.
  EXPECT_EQ(paths(), std::vector<std::string>{"/m/checkUsername"});
  ASSERT_FALSE(codeFor(number).empty());
  KYInputTokenView* input = code->inputTokenView();
  EXPECT_EQ(input->topBar()->title(), "使用手机升级账号");
  EXPECT_EQ(input->tipsLabel()->text(), "验证码已发往：" + number);
  KYCountDownButton* resend = input->resendButton();
  EXPECT_FALSE(resend->isEnabled());
  EXPECT_EQ(resend->currentTitle(), "重新发送(" + std::to_string(resend->countDownSeconds()) + ")");

  // A code of other characters is refused here; a wrong one by the server, shown once.
  type(input->textField(), "12a4");
  ASSERT_TRUE(Driver::tap(input->submitButton()));
  EXPECT_EQ(toasts(), std::vector<std::string>{"验证码错误"});
  letToastsGo();
  const std::string first = codeFor(number);
  type(input->textField(), first == "000000" ? "111111" : "000000");
  ASSERT_TRUE(Driver::tap(input->submitButton()));
  ASSERT_TRUE(settleUntil([&] { return accountRequests("/m/api/checkPhoneCaptcha").size() == 1; }));
  ASSERT_TRUE(settleUntil([&] { return !toasts().empty(); }));
  EXPECT_EQ(toasts(), std::vector<std::string>{"验证码错误"});
  letToastsGo();
  EXPECT_EQ(topPage(), code);

  // A resend that the server refuses still starts a new countdown; its message shows.
  Driver::advance(60);
  ASSERT_TRUE(resend->isEnabled());
  account_->setSwitch("m/api/sendPhoneCaptcha", {{"code", 10006}, {"msg", "发送过于频繁"}}, 1);
  ASSERT_TRUE(Driver::tap(resend));
  EXPECT_EQ(resend->currentTitle(), "重新发送(59)");
  ASSERT_TRUE(settleUntil([&] { return accountRequests("/m/api/sendPhoneCaptcha").size() == 1; }));
  ASSERT_TRUE(settleUntil([&] { return !toasts().empty(); }));
  EXPECT_EQ(toasts(), std::vector<std::string>{"发送过于频繁"});
  letToastsGo();
  EXPECT_EQ(paramsOf(accountRequests("/m/api/sendPhoneCaptcha")[0])["mobile_number"], number);

  type(input->textField(), codeFor(number));
  ASSERT_TRUE(Driver::tap(input->submitButton()));
  auto* details = pageOnTop<KYPerfectAccountDetailViewController>();
  ASSERT_NE(details, nullptr);
  nlohmann::json check = paramsOf(accountRequests("/m/api/checkPhoneCaptcha").back());
  EXPECT_EQ(check["mobile_number"], number);
  EXPECT_EQ(check["bind_flag"], "0");
  EXPECT_FALSE(check.contains("old_mobile_number"));
  EXPECT_EQ(check["user_id"], uctest::kGuestId);

  KYRegisterView* detailForm = details->perfectAccountDetailView();
  EXPECT_EQ(detailForm->topBar()->title(), "使用手机升级账号");
  EXPECT_EQ(detailForm->tipsLabel()->text(), "您填写的手机是：" + number + "其将与账号绑定，请确认后设置昵称密码。");
  const std::size_t forumLogins = forumRequests("login").size();
  const std::size_t infoLoads = accountRequests("/m/api/getUserInfo").size();
  fill(detailForm, "新玩家01", "up-pass-21", "up-pass-21");
  ASSERT_TRUE(Driver::tap(detailForm->submitButton()));
  ASSERT_TRUE(settleUntil([&] { return !notices.empty(); }));
  ASSERT_TRUE(settleUntil([&] { return !toasts().empty(); }));
  EXPECT_EQ(toasts(), std::vector<std::string>{"完善成功，您以后可以用此手机登录"});
  nlohmann::json complete = paramsOf(accountRequests("/m/api/completeUserInfo").at(0));
  EXPECT_EQ(complete["user_account"], number);
  EXPECT_EQ(complete["user_password"], "up-pass-21");
  EXPECT_EQ(complete["user_name"], "新玩家01");
  EXPECT_EQ(complete["access_token"], uctest::kGuestToken);
  EXPECT_TRUE(complete.contains("channel_id"));
  expectUpgraded(0, number, "新玩家01");

  // The forum session is renewed and the user centre reloads the account.
  ASSERT_TRUE(settleUntil([&] { return accountRequests("/m/api/getUserInfo").size() > infoLoads; }));
  EXPECT_GT(forumRequests("login").size(), forumLogins);
  EXPECT_EQ(centre->userType(), 0);
  // Two seconds after the message the user centre is on top again.
  Driver::advance(1.5);
  EXPECT_EQ(topPage(), details);
  Driver::advance(1);
  EXPECT_EQ(topPage(), centre);
  EXPECT_EQ(paths(), (std::vector<std::string>{"/m/checkUsername", "/m/api/checkPhoneCaptcha", "/m/api/sendPhoneCaptcha",
                                               "/m/api/checkPhoneCaptcha", "/m/api/completeUserInfo"}));
}

TEST_F(UpgradePages, TheEmailRouteGoesFromAFreeAddressStraightToTheDetailsAndAnAnswer10010Completes) {
  const std::string mail = "guest.upgrade@vorta.example";
  ASSERT_NE(openCentre(), nullptr);
  tapUpgrade(7);
  auto* send = dynamic_cast<KYPerfectSendTokenViewController*>(topPage());
  ASSERT_NE(send, nullptr);
  KYSendTokenView* form = send->sendTokenView();
  EXPECT_EQ(form->topBar()->title(), "使用邮箱升级账号");
  EXPECT_EQ(form->textField()->placeholder(), "请输入您的邮箱地址");
  type(form->textField(), "not-an-address");
  ASSERT_TRUE(Driver::tap(form->submitButton()));
  EXPECT_EQ(toasts(), std::vector<std::string>{"请输入正确的邮箱地址"});
  letToastsGo();
  // Fifty units at most by typing.
  form->textField()->setText(std::string(49, 'a'));
  ASSERT_TRUE(Driver::tap(form->textField()));
  Driver::typeText("b");
  Driver::typeText("c");
  EXPECT_EQ(os::utf16Length(form->textField()->text()), 50u);

  // A taken address, then an answer that never comes (404): the text, and the page free again
  // without its overlay.
  for (const auto& [answer, shown] : std::vector<std::pair<nlohmann::json, std::string>>{
           {nlohmann::json::object(), "用户名已存在"}, {{{"status", 404}}, "网络连接错误"}}) {
    if (!answer.empty()) account_->setSwitch("m/checkUsername", answer, 1);
    type(form->textField(), "player@vorta.example");
    ASSERT_TRUE(Driver::tap(form->submitButton()));
    ASSERT_TRUE(settleUntil([&] { return !toasts().empty(); }));
    Driver::advance(0.5);
    EXPECT_EQ(toasts(), std::vector<std::string>{shown});
    EXPECT_TRUE(os::ui::ProgressOverlay::overlaysOf(send->view()).empty());
    EXPECT_EQ(topPage(), send);
    letToastsGo();
  }

  type(form->textField(), mail);
  ASSERT_TRUE(Driver::tap(form->submitButton()));
  auto* details = pageOnTop<KYPerfectAccountDetailViewController>();
  ASSERT_NE(details, nullptr);
  EXPECT_TRUE(details->isEmail());
  EXPECT_TRUE(codeFor(mail).empty());
  EXPECT_EQ(details->perfectAccountDetailView()->tipsLabel()->text(),
            "您填写的邮箱是：" + mail + "其将与账号绑定，请确认后设置昵称密码。");

  // The server says the account is complete already: that is a success as well.
  account_->setSwitch("m/api/completeUserInfo", {{"code", 10010}, {"msg", "账号已完善"}}, 1);
  fill(details->perfectAccountDetailView(), "mailer", "mail-pass", "mail-pass");
  Driver::pressReturn();
  ASSERT_TRUE(settleUntil([&] { return !notices.empty(); }));
  ASSERT_TRUE(settleUntil([&] { return !toasts().empty(); }));
  EXPECT_EQ(toasts(), std::vector<std::string>{"完善成功，您以后可以用此邮箱地址登录"});
  expectUpgraded(0, mail, "mailer");
  Driver::advance(2.5);
  EXPECT_EQ(topPage(), centre);
  EXPECT_EQ(paths(), (std::vector<std::string>{"/m/checkUsername", "/m/checkUsername", "/m/checkUsername",
                                               "/m/api/completeUserInfo"}));
}

// A touch recogniser on a route page with the page as its delegate: the page lets it see every
// touch but those on a button, whose tap stays the button's.
TEST_F(UpgradePages, TheRoutePagesLetTheirRecogniserSeeEveryTouchButThoseOnAButton) {
  logIn(-1);
  root = os::ui::ViewController::make();
  container = showContainer(root);
  struct Case {
    const char* name;
    std::function<os::ui::ViewController*()> open;
    std::function<os::ui::View*(os::ui::ViewController*)> button;
  };
  const Case cases[] = {
      {"account", [&] { return open(os::make<KYPerfectSendTokenViewController>(false)); },
       [](os::ui::ViewController* p) { return static_cast<KYPerfectSendTokenViewController*>(p)->sendTokenView()->submitButton(); }},
      {"code", [&] { return open(os::make<KYPerfectInputTokenViewController>("13900000022", false)); },
       [](os::ui::ViewController* p) { return static_cast<KYPerfectInputTokenViewController*>(p)->inputTokenView()->submitButton(); }},
      {"details", [&] { return open(os::make<KYPerfectAccountDetailViewController>("13900000022", false)); },
       [](os::ui::ViewController* p) {
         return static_cast<KYPerfectAccountDetailViewController*>(p)->perfectAccountDetailView()->submitButton();
       }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    os::ui::ViewController* page = c.open();
    auto* delegate = dynamic_cast<os::ui::GestureRecognizerDelegate*>(page);
    ASSERT_NE(delegate, nullptr);
    int seen = 0;
    Ref<os::ui::TapGestureRecognizer> tap = os::ui::TapGestureRecognizer::make();
    tap->addAction([&](os::ui::GestureRecognizer&) { ++seen; });
    tap->setDelegate(delegate);
    page->view()->addGestureRecognizer(tap);
    // The button: its own tap (the empty form's refusal), the recogniser sees nothing.
    ASSERT_TRUE(Driver::tap(c.button(page)));
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(toasts().size(), 1u);
    letToastsGo();
    // Anywhere else on the page: the recogniser's.
    const os::ui::Point corner = page->view()->convertPointTo(os::ui::Point{5, page->view()->bounds().size.height - 5}, nullptr);
    Driver::tapAt(corner.x, corner.y);
    EXPECT_EQ(seen, 1);
    root->navigationController()->popViewController(false);
    Driver::advance(1);
  }
  EXPECT_TRUE(paths().empty());
}

TEST_F(UpgradePages, TheDetailsPageChecksTheNickNameAndPasswordsInOrderBeforeAskingTheServer) {
  logIn(-1);
  root = os::ui::ViewController::make();
  container = showContainer(root);
  auto* page = open(os::make<KYPerfectAccountDetailViewController>("13900000022", false));
  KYRegisterView* form = page->perfectAccountDetailView();
  // Return walks the fields; in the last one it submits (an empty form: the first rule).
  ASSERT_TRUE(Driver::tap(form->nickTextField()));
  Driver::pressReturn();
  EXPECT_TRUE(form->passwordTextField()->isFirstResponder());
  Driver::pressReturn();
  EXPECT_TRUE(form->confirmPasswordTextField()->isFirstResponder());
  Driver::pressReturn();
  EXPECT_EQ(toasts(), std::vector<std::string>{"请输入昵称"});
  letToastsGo();

  // The server refuses every completion here, so an accepted form shows the server's text.
  account_->setSwitch("m/api/completeUserInfo", {{"code", 10006}, {"msg", "服务器拒绝"}});
  const std::string server = "服务器拒绝";
  struct Case {
    std::string nick, password, confirm, shown;
  };
  const std::vector<Case> cases = {
      {"", "abcdef", "abcdef", "请输入昵称"},
      {"abc", "abcdef", "abcdef", "昵称由4到16位字符组成"},
      {"abcd", "abcdef", "abcdef", server},
      {"abcdefghijklmnop", "abcdef", "abcdef", server},
      {"abcdefghijklmnopq", "abcdef", "abcdef", "昵称由4到16位字符组成"},
      {"新玩", "abcdef", "abcdef", server},                // two characters of width 2
      {"新玩家家家家家家", "abcdef", "abcdef", server},     // 16
      {"新玩家家家家家家a", "abcdef", "abcdef", "昵称由4到16位字符组成"},
      {"player", "", "abcdef", "请输入密码"},
      {"player", "abcdef", "", "请输入密码"},
      {"player", "abcde", "abcde", "密码由6到16位字母及数字组成"},
      {"player", "abcdefghijklmnop", "abcdefghijklmnop", server},
      {"player", "abcdefghijklmnopq", "abcdefghijklmnopq", "密码由6到16位字母及数字组成"},
      {"player", "abcdef", "abc", "两次密码输入不一致"},  // the confirmation's length is not checked
      {"player", "abcdef", "abcdeg", "两次密码输入不一致"},
  };
  std::size_t sent = 0;
  for (const Case& c : cases) {
    fill(form, c.nick, c.password, c.confirm);
    ASSERT_TRUE(Driver::tap(form->submitButton()));
    if (c.shown == server) {
      ++sent;
      ASSERT_TRUE(settleUntil([&] { return accountRequests("/m/api/completeUserInfo").size() == sent; })) << c.nick;
      ASSERT_TRUE(settleUntil([&] { return !toasts().empty(); }));
      EXPECT_EQ(paramsOf(accountRequests("/m/api/completeUserInfo").back())["user_name"], c.nick);
    }
    EXPECT_EQ(toasts(), std::vector<std::string>{c.shown}) << c.nick << " " << c.password << " " << c.confirm;
    letToastsGo();
    EXPECT_EQ(accountRequests("/m/api/completeUserInfo").size(), sent);
  }
  // Without a network nothing is sent.
  {
    uctest::Offline offline;
    fill(form, "player", "abcdef", "abcdef");
    ASSERT_TRUE(Driver::tap(form->submitButton()));
    EXPECT_EQ(screens_.argumentsOf("toast"), std::vector<std::string>{"网络连接错误"});
    EXPECT_TRUE(toasts().empty());
  }
  EXPECT_EQ(accountRequests("/m/api/completeUserInfo").size(), sent);
  // A refusal leaves the page and the session as they were.
  EXPECT_EQ(top(), page);
  EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kTemporaryAccount);
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(os::ui::Driver::shownOverlays().empty());
}

}  // namespace

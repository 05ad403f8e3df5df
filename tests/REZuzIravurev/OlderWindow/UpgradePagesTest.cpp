// The older upgrade in the window of a temporary account against the account fake: the phone
// route (the SMS code asked for at once, checked without binding, then the nick name and password),
// the e-mail route straight to the nick-name page, the completion opening the my-account page that
// completes the session, and the pages' local checks and refusals.
#include "REZuzIravurev/UserCenter/Older/KYPerfectOlderPages.h"
#include "os/ui/AlertView.h"
#include "os/ui/ProgressOverlay.h"
#include "tests/REZuzIravurev/OlderWindow/OlderWindowFixture.h"

namespace {

using olderwindow::OlderWindowTest;
using os::ui::Driver;

// Also the key under which the account fake's outbox keeps the code sent to this number.
constexpr const char kNumber[] = "13912345678";

// SetUp opens the window as the temporary account, so a test starts on the upgrade's first page.
// From there it types into the page on top, taps its button and calls topAs for the page that
// should follow, while sent() shows what reached the account fake. The page pointers are plain
// ones that the box's controllers stand behind; after a completion the my-account page is the only
// controller left, so start is not used from then on.
class OlderUpgrade : public OlderWindowTest {
 protected:
  // The status bar's orientation the window opens in.
  virtual int orientation() const { return os::ui::kOrientationPortrait; }
  void SetUp() override {
    OlderWindowTest::SetUp();
    // Has to come before the overlay is built, as the box takes its size and layout from the
    // status bar at that moment. The virtual call reaches a derived fixture's answer because SetUp
    // runs after construction.
    os::ui::Application::shared().setStatusBarOrientation(orientation());
    logInAs(olderwindow::kGuest, true);
    overlay = overGame(KYSettingMainView::initWithMainView());
    box = overlay->theSettingView();
    ASSERT_NE(box, nullptr);
    start = dynamic_cast<KYPerfectInfoViewController*>(box->topViewController());
    ASSERT_NE(start, nullptr);
  }
  // Returns nothing because ASSERT_TRUE can only be used in a void function. The old text is
  // cleared first, since typing would add to it, and the tap gives the field the focus that
  // typeText writes to.
  static void type(os::ui::TextField* field, const std::string& text) {
    field->setText("");
    ASSERT_TRUE(Driver::tap(field));
    Driver::typeText(text);
  }
  template <class Page>
  Page* topAs() {
    // The result of the wait is dropped: if the page does not come, the cast at the end gives null
    // and the caller's own check reports it.
    settleUntil([&] {
      Driver::advance(0.05);
      return dynamic_cast<Page*>(box->topViewController()) != nullptr;
    });
    // A second for the change of page to finish. The top controller is looked up again afterwards,
    // as it may have changed in that time.
    Driver::advance(1);
    return dynamic_cast<Page*>(box->topViewController());
  }
  // The parameters of the requests of one path, by name.
  std::vector<nlohmann::json> sent(const std::string& path) {
    std::vector<nlohmann::json> out;
    for (const auto& request : accountRequests("/" + path)) {
      nlohmann::json params = nlohmann::json::object();
      // Turns the fake's list of key and value pairs into one object, so the entry with key
      // bind_flag and value 0 is read as params["bind_flag"]. If a key comes twice, the later
      // value stays.
      for (const auto& p : request["params"]) params[p["key"].get<std::string>()] = p["value"];
      out.push_back(params);
    }
    return out;
  }
  static std::string shownMessage(KYPerfectOlderPage* page) {
    return page->olderView()->messageView()->labelMessage()->text();
  }
  // The nick name and password, then "进入游戏平台"; the completion's answer is awaited.
  KYMYAccountViewController* complete(KYPerfectAccountViewController* details) {
    type(details->olderView()->textFieldMain(), "新玩家01");
    type(details->textFieldPassword(), "secret-77");
    // EXPECT_TRUE and not ASSERT_TRUE, because this method returns a value.
    EXPECT_TRUE(Driver::tap(details->olderView()->buttonMain()));
    auto* account = topAs<KYMYAccountViewController>();
    // Waits for the account load that the new page starts, so the session can be checked after the
    // return. With no such page the caller gets null.
    if (account) loaded(account);
    return account;
  }

  os::Ref<KYSettingMainView> overlay;
  KYSettingMainViewController* box = nullptr;
  KYPerfectInfoViewController* start = nullptr;
};

TEST_F(OlderUpgrade, APhoneNumberGetsItsCodeAtOnceAndTheCompletionCompletesTheSessionUnderTheNumber) {
  EXPECT_TRUE(box->swithchBarMain()->isHidden());
  type(start->olderView()->textFieldMain(), kNumber);
  ASSERT_TRUE(Driver::tap(start->olderView()->buttonMain()));
  auto* code = topAs<KYPerfectMobileViewController>();
  ASSERT_NE(code, nullptr);
  EXPECT_TRUE(accountRequests("/m/checkUsername").empty()) << "no availability check on this route";
  ASSERT_EQ(sent("m/api/sendPhoneCaptcha").size(), 1u);
  EXPECT_EQ(sent("m/api/sendPhoneCaptcha")[0]["mobile_number"], kNumber);
  // The count starts at 60 and topAs has already used at least a second of it, so a lower bound is
  // checked instead of an exact number.
  EXPECT_GT(code->countdownMain()->countdownNumber(), 50);
  EXPECT_EQ(code->countdownMain()->text(), std::to_string(code->countdownMain()->countdownNumber()) + "秒后重发");
  EXPECT_FALSE(code->buttonResend()->isUserInteractionEnabled());

  // An empty code sends nothing and shows nothing.
  ASSERT_TRUE(Driver::tap(code->olderView()->buttonMain()));
  settle();
  EXPECT_TRUE(sent("m/api/checkPhoneCaptcha").empty());

  type(code->olderView()->textFieldMain(), "000000");
  ASSERT_TRUE(Driver::tap(code->olderView()->buttonMain()));
  // Waits for the message as well as the request, because the request is logged before its answer
  // is shown. The count of 1 also proves that the tap with the empty field sent nothing.
  ASSERT_TRUE(settleUntil([&] { return !shownMessage(code).empty() && sent("m/api/checkPhoneCaptcha").size() == 1; }));
  settle();
  EXPECT_EQ(box->topViewController(), code) << "a wrong code keeps the page";

  // The right code is read from the fake's outbox, where it was put when the start page asked for
  // it.
  type(code->olderView()->textFieldMain(), account_->outbox()[kNumber]["code"].get<std::string>());
  ASSERT_TRUE(Driver::tap(code->olderView()->buttonMain()));
  auto* details = topAs<KYPerfectAccountViewController>();
  ASSERT_NE(details, nullptr);
  ASSERT_EQ(sent("m/api/checkPhoneCaptcha").size(), 2u);
  // Entry 0 is the wrong code and entry 1 the right one. The flag 0 has the code checked without
  // binding the number; the completion does that later.
  EXPECT_EQ(sent("m/api/checkPhoneCaptcha")[1]["bind_flag"], "0");
  EXPECT_FALSE(details->theEmail());
  EXPECT_TRUE(details->textFieldPassword()->isSecureTextEntry());

  KYMYAccountViewController* account = complete(details);
  ASSERT_NE(account, nullptr);
  const auto completion = sent("m/api/completeUserInfo");
  ASSERT_EQ(completion.size(), 1u);
  // The number was typed on the first page and has been handed on through the code page to this
  // request.
  EXPECT_EQ(completion[0]["user_account"], kNumber);
  EXPECT_EQ(completion[0]["user_name"], "新玩家01");
  EXPECT_EQ(box->viewControllers().size(), 1u) << "the my-account page is the only page";
  EXPECT_FALSE(box->swithchBarMain()->isHidden());
  EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kFullAccount);
  // The temporary session began with type -1, so 0 shows that the completion has changed it.
  EXPECT_EQ(ReZuzIravurev::getCurrentLoginType(), 0);
  EXPECT_EQ(ReZuzIravurev::userName(), std::optional<std::string>(kNumber));
  EXPECT_EQ(ReZuzIravurev::nickName(), std::optional<std::string>("新玩家01"));
  EXPECT_EQ(count(kKyCPUserImproveAccount), 1);
  EXPECT_TRUE(Driver::shownOverlays().empty());
}

TEST_F(OlderUpgrade, AnEmailAddressGoesStraightToTheNickNamePageAndNamesTheAccount) {
  type(start->olderView()->textFieldMain(), "new.player@vorta.example");
  ASSERT_TRUE(Driver::tap(start->olderView()->buttonMain()));
  auto* details = topAs<KYPerfectAccountViewController>();
  ASSERT_NE(details, nullptr);
  EXPECT_TRUE(details->theEmail());
  // Passes when nothing was requested at all, and otherwise when no code was asked for.
  EXPECT_TRUE(accountRequests().empty() || sent("m/api/sendPhoneCaptcha").empty());

  // The local checks, in their order, each leaving the page ready for another try.
  struct Row {
    const char* nick;
    const char* password;
    const char* shown;
  };
  // The lengths lie just outside the limits: 3 and 17 characters for the name, 5 and 17 for the
  // password. The bad names come with a good password and the bad passwords with a name of 4, the
  // shortest accepted, so a row breaks one rule only.
  for (const Row& row : {Row{"abc", "secret-77", "账号由4到16位字符组成"}, Row{"abcdefghijklmnopq", "secret-77", "账号由4到16位字符组成"},
                         Row{"abcd", "12345", "密码由6到16位字母及数字组成"},
                         Row{"abcd", "12345678901234567", "密码由6到16位字母及数字组成"}}) {
    SCOPED_TRACE(row.nick);
    // Leaves time for the message of the row before to pass. Two neighbouring rows expect the same
    // text, so a message left standing could hide that none was shown.
    Driver::advance(4);
    type(details->olderView()->textFieldMain(), row.nick);
    type(details->textFieldPassword(), row.password);
    ASSERT_TRUE(Driver::tap(details->olderView()->buttonMain()));
    settle();
    EXPECT_EQ(shownMessage(details), row.shown);
    EXPECT_EQ(box->topViewController(), details);
  }
  EXPECT_TRUE(sent("m/api/completeUserInfo").empty());
  // Two Chinese characters count four: the completion goes out.
  Driver::advance(4);
  type(details->olderView()->textFieldMain(), "玩家");
  type(details->textFieldPassword(), "secret-77");
  ASSERT_TRUE(Driver::tap(details->olderView()->buttonMain()));
  ASSERT_TRUE(settleUntil([&] { return sent("m/api/completeUserInfo").size() == 1; }));
  // The answer opens the my-account page, whose account load must end before the test does.
  auto* account = topAs<KYMYAccountViewController>();
  ASSERT_NE(account, nullptr);
  EXPECT_TRUE(loaded(account));
}

TEST_F(OlderUpgrade, TheCompletionNamesTheAccountByItsEmailAddress) {
  type(start->olderView()->textFieldMain(), "new.player@vorta.example");
  ASSERT_TRUE(Driver::tap(start->olderView()->buttonMain()));
  auto* details = topAs<KYPerfectAccountViewController>();
  ASSERT_NE(details, nullptr);
  KYMYAccountViewController* account = complete(details);
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kFullAccount);
  EXPECT_EQ(ReZuzIravurev::userName(), std::optional<std::string>("new.player@vorta.example"));
  os::Ref<os::Array> remembered = ReZuzIravurev::defaultPlatform().readAccountList();
  ASSERT_TRUE(remembered && remembered->count() > 0);
  // The account just completed is expected at the head of the remembered list, under the address
  // and not under the temporary user name.
  EXPECT_EQ(os::textOf(os::as<os::Dictionary>(remembered->at(0))->object("KR_Platform_UserName")), "new.player@vorta.example");
}

TEST_F(OlderUpgrade, TextThatIsNeitherANumberNorAnAddressIsRefusedWithAnAlert) {
  type(start->olderView()->textFieldMain(), "12345");
  ASSERT_TRUE(Driver::tap(start->olderView()->buttonMain()));
  Driver::advance(0.5);
  const std::vector<os::ui::AlertView*> alerts = os::ui::AlertView::visibleAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->title(), "提示");
  EXPECT_EQ(alerts[0]->message(), "请输入正确的手机号或者邮箱号");
  // Button 0 dismisses the alert, after which the start page must still be on top with nothing
  // sent.
  EXPECT_TRUE(Driver::clickAlertButton(0));
  Driver::advance(0.5);
  settle();
  EXPECT_TRUE(account_->log().empty() || sent("m/api/sendPhoneCaptcha").empty());
  EXPECT_EQ(box->topViewController(), start);
}

TEST_F(OlderUpgrade, ACodeReplyAfterThePlayerLeftTheStartPageOpensNothing) {
  type(start->olderView()->textFieldMain(), kNumber);
  ASSERT_TRUE(Driver::tap(start->olderView()->buttonMain()));
  // The player goes on before the reply is there.
  os::Ref<os::ui::ViewController> elsewhere = os::ui::ViewController::make();
  // Pushed straight after the tap, before the clock or the network has had a turn, so the reply
  // finds another page on top.
  box->pushViewController(elsewhere, false);
  ASSERT_TRUE(settleUntil([&] { return sent("m/api/sendPhoneCaptcha").size() == 1; }));
  // The wait above ends once the request is logged. This gives its reply time to arrive, without
  // which the test would pass before there was anything to ignore.
  settle();
  Driver::advance(1);
  EXPECT_EQ(box->topViewController(), elsewhere.get());
  EXPECT_EQ(box->viewControllers().size(), 2u);
}

TEST_F(OlderUpgrade, WithoutANetworkTheCompletionSendsNothingAndLeavesNoOverlay) {
  type(start->olderView()->textFieldMain(), "new.player@vorta.example");
  ASSERT_TRUE(Driver::tap(start->olderView()->buttonMain()));
  auto* details = topAs<KYPerfectAccountViewController>();
  ASSERT_NE(details, nullptr);
  // Made only after the nick-name page is open, and in force until the end of the test, so the
  // completion is the step that meets the missing network.
  uctest::Offline offline;
  type(details->olderView()->textFieldMain(), "新玩家01");
  type(details->textFieldPassword(), "secret-77");
  ASSERT_TRUE(Driver::tap(details->olderView()->buttonMain()));
  settle();
  Driver::advance(2);
  EXPECT_TRUE(sent("m/api/completeUserInfo").empty());
  EXPECT_TRUE(Driver::shownOverlays().empty());
  EXPECT_EQ(box->topViewController(), details);
  EXPECT_EQ(shownMessage(details), "网络连接错误");
  EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kTemporaryAccount);
}

TEST_F(OlderUpgrade, TheOutsideAccountButtonsOpenTheirPagesAndSwitchingAccountClosesTheWindow) {
  struct Row {
    os::ui::Button* button;
    const char* title;
  };
  uctest::Offline offline;  // the pages load nothing here; their sign-in runs in the web-view tests
  for (const Row& row : {Row{start->buttonQQ(), "QQ账号完善"}, Row{start->buttonSina(), "新浪微博账号完善"},
                         Row{start->buttonPerfect(), "凯罗诺账号完善"}}) {
    SCOPED_TRACE(row.title);
    ASSERT_TRUE(Driver::tap(row.button));
    auto* page = topAs<KYPerfectThirdViewController>();
    ASSERT_NE(page, nullptr);
    // The button's tag doubles as the type of the outside account, and the page takes it over
    // unchanged.
    EXPECT_EQ(page->typeMain(), row.button->tag());
    EXPECT_EQ(page->topViewMain()->labelTitle()->text(), row.title);
    // The lock is held while a page loads; offline no load is under way, so it is open.
    EXPECT_FALSE(page->lock());
    ASSERT_TRUE(Driver::tap(page->topViewMain()->buttonLeft()));
    Driver::advance(1);
    // Going back must lead to the same start page, as the next row taps another of its buttons.
    EXPECT_EQ(box->topViewController(), start);
  }
  // Compared with an earlier reading, so only the closing caused by the tap counts.
  const int before = closings_;
  ASSERT_TRUE(Driver::tap(start->buttonBack()));
  Driver::advance(0);
  EXPECT_EQ(closings_, before + 1);
  EXPECT_EQ(overlay->superview(), nullptr);
  EXPECT_EQ(screens_.argumentsOf("showLoginPage").size(), 1u);
}

TEST_F(OlderUpgrade, TheResendButtonWakesAtTheCountdownsEndAndAFailedResendLeavesItAsleep) {
  type(start->olderView()->textFieldMain(), kNumber);
  ASSERT_TRUE(Driver::tap(start->olderView()->buttonMain()));
  auto* code = topAs<KYPerfectMobileViewController>();
  ASSERT_NE(code, nullptr);
  os::ui::Button* resend = code->buttonResend();
  // The full 60 s, on top of the second or more that topAs has used, so the count is certainly
  // over.
  Driver::advance(60);
  EXPECT_TRUE(resend->isUserInteractionEnabled());
  EXPECT_EQ(resend->titleForState(os::ui::kControlStateNormal), std::optional<std::string>("重新发送"));
  // A resend that succeeds counts again from 60.
  ASSERT_TRUE(Driver::tap(resend));
  // Asleep from the tap itself, before any reply, so a second tap cannot ask for another code
  // meanwhile.
  EXPECT_FALSE(resend->isUserInteractionEnabled());
  ASSERT_TRUE(settleUntil([&] { return shownMessage(code) == "重新获取验证码成功"; }));
  // One request came from the start page and one from the resend.
  EXPECT_EQ(sent("m/api/sendPhoneCaptcha").size(), 2u);
  EXPECT_EQ(code->countdownMain()->countdownNumber(), 60);
  EXPECT_EQ(resend->titleForState(os::ui::kControlStateNormal), std::optional<std::string>(""));
  // One that fails leaves the button asleep, also after the count.
  Driver::advance(61);
  account_->setSwitch("m/api/sendPhoneCaptcha", {{"code", 10003}, {"msg", "发送过于频繁"}}, 1);
  ASSERT_TRUE(Driver::tap(resend));
  ASSERT_TRUE(settleUntil([&] { return shownMessage(code) == "发送过于频繁"; }));
  // A refused resend starts no new count, and it is the end of a count that wakes the button, so
  // another 61 s change nothing.
  Driver::advance(61);
  EXPECT_FALSE(resend->isUserInteractionEnabled());
  EXPECT_EQ(box->topViewController(), code);
}

}  // namespace

namespace {

// Inherits the set-up and the helpers but not the tests of OlderUpgrade, as googletest runs a test
// only for the fixture it names.
class OlderUpgradeInLandscape : public OlderUpgrade {
 protected:
  int orientation() const override { return os::ui::kOrientationLandscapeRight; }
};

TEST_F(OlderUpgradeInLandscape, TheStartPageTakesItsLandscapePlacesInTheWideBox) {
  EXPECT_TRUE(start->isHorizontal());
  EXPECT_EQ(start->view()->bounds().size, (os::ui::Size{460, 276}));
  KYPerfectView* content = start->olderView();
  // In the wide box the field and its button stand side by side with the same top and height: the
  // field ends at 296, the button starts 20 points on at 316 and ends at 445, 15 short of the
  // box's edge.
  EXPECT_EQ(content->textFieldMain()->frame(), os::ui::Rect(16, 79, 280, 44));
  EXPECT_EQ(content->buttonMain()->frame(), os::ui::Rect(316, 79, 129, 44));
  // Its lower edge is at 228 + 44 = 272, which just fits the box's height of 276. The line checked
  // below lies at 219, between the outside-account buttons and this one.
  EXPECT_EQ(start->buttonBack()->frame(), os::ui::Rect(142, 228, 175, 44));
  EXPECT_EQ(start->buttonQQ()->frame().origin.y, 163);
  EXPECT_EQ(content->line()->frame().origin.y, 219);
}

}  // namespace

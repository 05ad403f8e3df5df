// Binding a phone number or an e-mail address end to end against the account fake, with the codes
// read from its outbox: the typing limits, the countdown on the manual clock, the requests in
// order, what a success changes, the success page's way back, and changing a bound number.
#include "REZuzIravurev/UI/KYCNVLabel.h"
#include "REZuzIravurev/UI/KYCountDownButton.h"
#include "REZuzIravurev/UI/KYTypeButton.h"
#include "REZuzIravurev/UserCenter/KYBindingViewControllers.h"
#include "os/values/Utf16.h"
#include "tests/REZuzIravurev/AccountSettings/SettingsFixture.h"

namespace {

using os::Ref;
using os::ui::Driver;
using settingstest::AnswerLog;

class BindingPages : public settingstest::SettingsTest {
 protected:
  std::vector<std::string> paths() {
    std::vector<std::string> out;
    for (const auto& request : accountRequests()) out.push_back(request["path"]);
    return out;
  }
  std::string rememberedName() {
    Ref<os::Array> list = ReZuzIravurev::defaultPlatform().readAccountList();
    auto* entry = list->count() ? os::as<os::Dictionary>(list->at(0)) : nullptr;
    return entry ? os::textOf(entry->object("KR_Platform_UserName")) : "";
  }
  // Types the code the fake sent to `address` into the code page and submits it.
  void enterCode(KYBindingInputTokenPage* page, const std::string& address) {
    type(page->inputTokenView()->textField(), codeFor(address));
    ASSERT_TRUE(Driver::tap(page->inputTokenView()->submitButton()));
  }
  std::vector<nlohmann::json> bindings;
  os::Subscription mobileBound = os::NotificationCenter::defaultCenter().observe(
      KYUserBindingMobileSuccessNotice, nullptr, [this](const os::Notification& n) { bindings.push_back(n.userInfo); });
  os::Subscription mailBound = os::NotificationCenter::defaultCenter().observe(
      KYUserBindingEmailSuccessNotice, nullptr, [this](const os::Notification& n) { bindings.push_back(n.userInfo); });
};

TEST_F(BindingPages, APhoneIsBoundWithTheServersFirstCodeAfterTheCountdownAndAResend) {
  const std::string number = "13800000009";
  auto* send = open(os::make<KYBindingMobileSendTokenViewController>(parent.get(), 1, 1));
  KYSendTokenView* form = send->sendTokenView();
  EXPECT_EQ(form->topBar()->title(), "绑定手机");
  EXPECT_EQ(form->textField()->placeholder(), "请输入您的手机号码");

  // Empty, then a bad form: each refused with its text and the page free again.
  ASSERT_TRUE(Driver::tap(form->submitButton()));
  EXPECT_EQ(toasts(), std::vector<std::string>{"请输入您的手机号"});
  letToastsGo();
  type(form->textField(), "23800000009");
  ASSERT_TRUE(Driver::tap(form->submitButton()));
  EXPECT_EQ(toasts(), std::vector<std::string>{"手机号格式不正确"});
  EXPECT_FALSE(send->lock());
  letToastsGo();
  EXPECT_TRUE(paths().empty());

  // Eleven digits fill the field; a twelfth is refused, a replacement of a selection is not.
  form->textField()->setText("");
  ASSERT_TRUE(Driver::tap(form->textField()));
  for (char digit : number + "7") Driver::typeText(std::string(1, digit));
  EXPECT_EQ(form->textField()->text(), number);
  EXPECT_TRUE(send->textFieldShouldChangeCharacters(form->textField(), os::Utf16Range{10, 1}, "9"));
  ASSERT_TRUE(Driver::tap(form->submitButton()));
  auto* code = topAs<KYBindingMobileInputTokenViewController>();
  ASSERT_NE(code, nullptr);
  EXPECT_FALSE(code->unBinding());
  // Only the availability check went out: the first code is the server's own.
  EXPECT_EQ(paths(), std::vector<std::string>{"/m/checkUsername"});
  ASSERT_FALSE(codeFor(number).empty());
  EXPECT_EQ(code->inputTokenView()->tipsLabel()->text(), "验证码已发往：" + number);
  ASSERT_EQ(code->inputTokenView()->tipsLabel()->list().size(), 1u);

  KYCountDownButton* resend = code->inputTokenView()->resendButton();
  const int left = resend->countDownSeconds();
  EXPECT_GE(left, 57);
  EXPECT_EQ(resend->currentTitle(), "重新发送(" + std::to_string(left) + ")");
  EXPECT_FALSE(resend->isEnabled());
  Driver::advance(left);
  EXPECT_EQ(resend->currentTitle(), "重新发送(0)");
  EXPECT_FALSE(resend->isEnabled());
  Driver::advance(1);
  EXPECT_EQ(resend->currentTitle(), "重新发送");
  EXPECT_TRUE(resend->isEnabled());
  const std::string first = codeFor(number);
  ASSERT_TRUE(Driver::tap(resend));
  EXPECT_EQ(resend->currentTitle(), "重新发送(59)");
  EXPECT_FALSE(resend->isEnabled());
  // The fake records the request before it answers: wait for the answer's toast too.
  ASSERT_TRUE(settleUntil([&] { return accountRequests("/m/api/sendPhoneCaptcha").size() == 1; }));
  ASSERT_TRUE(settleUntil([&] { return !toasts().empty(); }));
  EXPECT_EQ(toasts(), std::vector<std::string>{"验证码发送成功"});
  letToastsGo();

  // A wrong code is refused by the server; the right one binds.
  type(code->inputTokenView()->textField(), first == "000000" ? "111111" : "000000");
  ASSERT_TRUE(Driver::tap(code->inputTokenView()->submitButton()));
  ASSERT_TRUE(settleUntil([&] { return !code->lock(); }));
  EXPECT_EQ(toasts(), std::vector<std::string>{"验证码错误"});
  letToastsGo();
  enterCode(code, number);
  auto* done = topAs<KYBindingMobileSuccessViewController>();
  ASSERT_NE(done, nullptr);
  nlohmann::json check = paramsOf(accountRequests("/m/api/checkPhoneCaptcha").back());
  EXPECT_EQ(check["bind_flag"], "1");
  EXPECT_EQ(check["mobile_number"], number);
  EXPECT_FALSE(check.contains("old_mobile_number"));
  EXPECT_EQ(ReZuzIravurev::userName(), number);
  EXPECT_EQ(rememberedName(), number);
  EXPECT_EQ(bindings, (std::vector<nlohmann::json>{{{"mobile", number}}}));

  KYBindingSuccessView* success = done->bindingSuccessView();
  EXPECT_EQ(success->accountLabel()->text(), "当前账号晨星");
  EXPECT_EQ(success->mobileLabel()->text(), "绑定手机：" + number);
  EXPECT_EQ(success->bottomTipLabel()->text(), "您可以使用此手机号码登录本账号");
  // Back does nothing; "确定" returns to the settings.
  done->kyTopBarButtonDidTapped(1);
  Driver::advance(1);
  EXPECT_EQ(top(), done);
  ASSERT_TRUE(Driver::tap(success->submitButton()));
  Driver::advance(1);
  EXPECT_EQ(top(), root.get());
}

TEST_F(BindingPages, AnAddressIsCheckedThenSentItsCodeThenBound) {
  const std::string mail = "bound.mail@vorta.example";
  auto* send = open(os::make<KYBindingEmailSendTokenViewController>(parent.get(), 3, 1));
  KYSendTokenView* form = send->sendTokenView();
  EXPECT_EQ(form->topBar()->title(), "绑定邮箱");
  type(form->textField(), "not-an-address");
  ASSERT_TRUE(Driver::tap(form->submitButton()));
  EXPECT_EQ(toasts(), std::vector<std::string>{"邮箱地址格式不正确"});
  letToastsGo();
  // A taken address: the server's text in the top window.
  account_->setSwitch("m/checkUsername", {{"code", 10008}, {"msg", "用户名已存在"}}, 1);
  type(form->textField(), mail);
  Driver::pressReturn();
  EXPECT_TRUE(send->lock());
  settleUntil([&] { return !send->lock(); });
  ASSERT_TRUE(settleUntil([&] { return !toasts().empty(); }));
  EXPECT_EQ(toasts(), std::vector<std::string>{"用户名已存在"});
  EXPECT_FALSE(send->lock());
  letToastsGo();
  ASSERT_TRUE(Driver::tap(form->submitButton()));
  auto* code = topAs<KYBindingEmailInputTokenViewController>();
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(paths(), (std::vector<std::string>{"/m/checkUsername", "/m/checkUsername", "/m/api/sendEmailCaptcha"}));
  enterCode(code, mail);
  auto* done = topAs<KYBindingEmailSuccessViewController>();
  ASSERT_NE(done, nullptr);
  nlohmann::json check = paramsOf(accountRequests("/m/api/checkEmailCaptcha").back());
  EXPECT_EQ(check["email"], mail);
  EXPECT_EQ(ReZuzIravurev::userName(), mail);
  EXPECT_EQ(bindings, (std::vector<nlohmann::json>{{{"email", mail}}}));
  EXPECT_EQ(done->bindingSuccessView()->mobileLabel()->text(), "绑定邮箱：" + mail);
}

TEST_F(BindingPages, ABoundNumberIsChangedByProvingTheOldOneFirst) {
  const std::string old = "13900000000", fresh = "13700000007";
  info->setText("mobile_number", old);
  // The settings page sends the code to the old number, then opens the code page in unbinding mode.
  Ref<AnswerLog> sink = os::make<AnswerLog>();
  parent->setDelegate(sink.get());
  parent->bangingNewMoblie(old);
  ASSERT_TRUE(answered(*sink, 1));
  auto* proof = open(os::make<KYBindingMobileInputTokenViewController>(parent.get(), 2, 2, true));
  EXPECT_EQ(proof->inputTokenView()->tipsLabel()->text(), "验证码已发往：" + old);
  enterCode(proof, old);
  auto* send = topAs<KYBindingMobileSendTokenViewController>();
  ASSERT_NE(send, nullptr);
  nlohmann::json proved = paramsOf(accountRequests("/m/api/checkPhoneCaptcha").back());
  EXPECT_EQ(proved["bind_flag"], "0");
  EXPECT_EQ(proved["mobile_number"], old);
  EXPECT_FALSE(proved.contains("old_mobile_number"));
  EXPECT_TRUE(bindings.empty());

  type(send->sendTokenView()->textField(), fresh);
  ASSERT_TRUE(Driver::tap(send->sendTokenView()->submitButton()));
  auto* code = topAs<KYBindingMobileInputTokenViewController>();
  ASSERT_NE(code, nullptr);
  enterCode(code, fresh);
  ASSERT_NE(topAs<KYBindingMobileSuccessViewController>(), nullptr);
  nlohmann::json bound = paramsOf(accountRequests("/m/api/checkPhoneCaptcha").back());
  EXPECT_EQ(bound["bind_flag"], "1");
  EXPECT_EQ(bound["mobile_number"], fresh);
  EXPECT_EQ(bound["old_mobile_number"], old);
  EXPECT_EQ(bindings, (std::vector<nlohmann::json>{{{"mobile", fresh}}}));
}

}  // namespace

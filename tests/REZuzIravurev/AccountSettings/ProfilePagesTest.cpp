// The nick-name and password pages as a player meets them: typed through the driver, their
// local checks in order with their texts, the requests the fake receives, and what a success
// changes (the facade, the remembered accounts, the shared dictionary, the forum session).
#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/UI/KYTextField.h"
#include "REZuzIravurev/UI/KYTypeButton.h"
#include "REZuzIravurev/UserCenter/KYBindingProfileViewControllers.h"
#include "os/ui/NavigationController.h"
#include "tests/REZuzIravurev/AccountSettings/SettingsFixture.h"

namespace {

using os::Ref;
using os::ui::Driver;

using ProfilePages = settingstest::SettingsTest;

TEST_F(ProfilePages, TheNickNameChecksRunInOrderAndOnlyAnAcceptedNameIsSent) {
  auto* page = open(os::make<KYBindingNicknameViewController>(parent.get()));
  EXPECT_EQ(page->sendTokenView()->textField()->text(), "晨星");
  EXPECT_NE(page->mainDataManager(), parent.get());
  EXPECT_EQ(page->mainDataManager()->accountInfoDict().get(), info.get());
  const std::string rule = "昵称应为数字、中英文，4-16位字符";
  struct Case {
    std::string typed, toast;
  } cases[] = {
      {"   ", "请输入您的新昵称"},
      {"ab c", rule},             // a space inside
      {"ab!cd", rule},            // punctuation
      {"abc", rule},              // 3 display units
      {"abcdefghijklmnopq", rule},  // 17
      {"晨a", rule},             // 3: an ideograph counts 2
      {" 晨星 ", "新昵称与原来相同"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    type(page->sendTokenView()->textField(), c.typed);
    ASSERT_TRUE(Driver::tap(page->sendTokenView()->submitButton()));
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
    letToastsGo();
    EXPECT_FALSE(page->lock());
  }
  EXPECT_TRUE(accountRequests("/m/api/changeOtherNickName").empty());

  // 4 and 16 units pass: the first is refused by the server and leaves the page ready, the second
  // is taken.
  account_->setSwitch("m/api/changeOtherNickName", {{"code", 10003}, {"msg", "昵称已被占用"}}, 1);
  type(page->sendTokenView()->textField(), "abcd");
  Driver::pressReturn();
  EXPECT_TRUE(page->lock());
  ASSERT_TRUE(settleUntil([&] { return !page->lock(); }));
  EXPECT_EQ(toasts(), std::vector<std::string>{"昵称已被占用"});
  letToastsGo();
  EXPECT_EQ(top(), page);

  int notices = 0;
  os::Subscription nick = os::NotificationCenter::defaultCenter().observe(
      KYUserNicknameChangeNotice, nullptr, [&](const os::Notification& n) {
        ++notices;
        EXPECT_EQ(n.sender, page);
        EXPECT_EQ(os::textOf(info->object("user_name")), "晨星新名abcdefgh");
      });
  type(page->sendTokenView()->textField(), " 晨星新名abcdefgh ");  // 16 units, padded
  ASSERT_TRUE(Driver::tap(page->sendTokenView()->submitButton()));
  ASSERT_TRUE(settleUntil([&] { return top() == root.get(); }));
  Driver::advance(1);
  nlohmann::json sent = accountRequests("/m/api/changeOtherNickName");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(paramsOf(sent[0])["nick_name"], "abcd");
  EXPECT_EQ(paramsOf(sent[1])["nick_name"], "晨星新名abcdefgh");
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(ReZuzIravurev::nickName(), "晨星新名abcdefgh");
  Ref<os::Array> remembered = ReZuzIravurev::defaultPlatform().readAccountList();
  ASSERT_GT(remembered->count(), 0u);
  EXPECT_EQ(os::textOf(os::as<os::Dictionary>(remembered->at(0))->object("KR_Platform_NickName")), "晨星新名abcdefgh");
  // The forum session was asked for again before the page closed.
  EXPECT_FALSE(forumRequests().empty());
}

TEST_F(ProfilePages, ThePasswordChecksRunInOrderAndASuccessClosesThePageAfterItsMessage) {
  auto* page = open(os::make<KYBindingPasswordViewController>(parent.get()));
  KYUpdatePasswordView* form = page->updatePasswordView();
  EXPECT_EQ(form->topBar()->title(), "修改密码");
  struct Case {
    std::string old, fresh, again, toast;
  } cases[] = {
      {"", "pw-27182", "pw-27182", "请输入原密码"},
      {"pw-31415", "  ", "pw-27182", "请输入新密码"},
      {"pw-31415", "pw-27182", "", "请输入新密码"},
      {"pw-31415", "pw-31415", "pw-31415", "新密码不能与原密码一样"},
      {"abc", "abc", "abc", "新密码不能与原密码一样"},  // before the length check
      {"pw-31415", "12345", "12345", "密码由6到16位组成"},
      {"pw-31415", "12345678901234567", "12345678901234567", "密码由6到16位组成"},
      {"pw-31415", "123456", "123457", "两次新密码输入不一致"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.old + "|" + c.fresh + "|" + c.again);
    type(form->oldPasswordTextField(), c.old);
    type(form->passwordTextField(), c.fresh);
    type(form->confirmPasswordTextField(), c.again);
    ASSERT_TRUE(Driver::tap(form->submitButton()));
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
    letToastsGo();
  }
  EXPECT_TRUE(accountRequests("/m/api/updatePwd").empty());

  // A wrong old password: the server's text, the page stays and takes another try.
  type(form->oldPasswordTextField(), "pw-wrong");
  type(form->passwordTextField(), "  123456  ");  // six once trimmed
  type(form->confirmPasswordTextField(), "123456");
  ASSERT_TRUE(Driver::tap(form->submitButton()));
  EXPECT_TRUE(page->lock());
  ASSERT_TRUE(settleUntil([&] { return !page->lock(); }));
  EXPECT_EQ(toasts(), std::vector<std::string>{"原密码错误"});
  letToastsGo();

  // The return key walks the fields, then submits; 16 characters pass.
  form->passwordTextField()->setText("");
  form->confirmPasswordTextField()->setText("");
  type(form->oldPasswordTextField(), "pw-31415");
  Driver::pressReturn();
  EXPECT_TRUE(form->passwordTextField()->isFirstResponder());
  Driver::typeText("1234567890123456");
  Driver::pressReturn();
  EXPECT_TRUE(form->confirmPasswordTextField()->isFirstResponder());
  Driver::typeText("1234567890123456");
  Driver::pressReturn();
  ASSERT_TRUE(settleUntil([&] { return !page->lock() && accountRequests("/m/api/updatePwd").size() == 2; }));
  EXPECT_EQ(toasts(), std::vector<std::string>{"修改成功"});
  nlohmann::json sent = accountRequests("/m/api/updatePwd");
  EXPECT_EQ(paramsOf(sent[0])["new_password"], "123456");
  EXPECT_EQ(paramsOf(sent[1])["old_password"], "pw-31415");
  EXPECT_EQ(paramsOf(sent[1])["new_password"], "1234567890123456");
  Driver::advance(1.3);
  EXPECT_EQ(top(), page);
  Driver::advance(0.3);
  EXPECT_EQ(top(), root.get());
}

}  // namespace

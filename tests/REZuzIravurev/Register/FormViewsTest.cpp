// The four forms as their controllers meet them: the texts they hand on are stripped of
// surrounding white space, "确定" closes the keyboard before the controller hears of it while
// "重新发送" leaves it open, without a delegate the buttons only close the keyboard, the back
// button reaches the delegate, and each field is made as its form says.
#include <string>
#include <vector>

#include "REZuzIravurev/Screens/KYRegisterView.h"
#include "REZuzIravurev/Screens/KYResetPasswordView.h"
#include "REZuzIravurev/Screens/KYTokenViews.h"
#include "os/input/Keyboard.h"
#include "os/ui/Driver.h"
#include "tests/REZuzIravurev/Screens/ScreenTestSupport.h"

namespace {

using os::Ref;

// Hears every form and writes down what it heard, and whether a field was editing then.
class Heard : public os::Object,
              public KYSendTokenViewDelegate,
              public KYInputTokenViewDelegate,
              public KYRegisterViewDelegate,
              public KYResetPasswordViewDelegate {
 public:
  void submitWithText(const std::string& text) override { note("text [" + text + "]"); }
  void resendToken() override { note("resend"); }
  void submitWithToken(const std::string& token) override { note("token [" + token + "]"); }
  void submitWithNick(const std::string& nick, const std::string& password, const std::string& confirm) override {
    note("nick [" + nick + "] [" + password + "] [" + confirm + "]");
  }
  void submitWithPassword(const std::string& password, const std::string& confirm) override {
    note("password [" + password + "] [" + confirm + "]");
  }
  void kyTopBarButtonDidTapped(int index) override { note("bar " + std::to_string(index)); }

  // The keyboard is asked at the moment of the call, so the suffix records the order of events. A
  // form that told its delegate before it ended editing would leave "token [123456] keyboard" and
  // break the comparison of the whole list.
  void note(const std::string& what) {
    calls.push_back(what + (os::input::Keyboard::shared().isUp() ? " keyboard" : ""));
  }
  std::vector<std::string> calls;
};

class FormViews : public screentest::ScreenTest {
 protected:
  // Puts the form in the window and lays it out before a test taps it. The Ref passed in is often
  // a temporary, so the raw pointer returned relies on the window holding the form; the tests
  // don't use it after removeFromSuperview.
  template <class Form>
  Form* shown(const Ref<Form>& form) {
    window->addSubview(form);
    os::ui::Driver::layout();
    return form.get();
  }
  // The tap gives the field the focus, and typeText then writes to whatever is editing. A failed
  // ASSERT here leaves just this helper, not the test that called it.
  void type(os::ui::TextField* field, const std::string& text) {
    ASSERT_TRUE(os::ui::Driver::tap(field));
    os::ui::Driver::typeText(text);
  }
  // Forms get this object as a raw pointer, so the fixture's Ref is what keeps it alive while they
  // are in use.
  Ref<Heard> heard = os::make<Heard>();
};

TEST_F(FormViews, EachFormHandsOnStrippedTextsAfterClosingTheKeyboard) {
  KYSendTokenView* send = shown(KYSendTokenView::kySendTokenView());
  send->setDelegate(heard.get());
  type(send->textField(), "  player@vorta.example \t ");
  ASSERT_TRUE(os::ui::Driver::tap(send->submitButton()));
  // Each form leaves the window before the next is shown, so that two of them don't lie over one
  // another when the next taps are made.
  send->removeFromSuperview();

  KYInputTokenView* input = shown(KYInputTokenView::kyInputTokenView());
  input->setDelegate(heard.get());
  type(input->textField(), " 123456  ");
  ASSERT_TRUE(os::ui::Driver::tap(input->resendButton()));  // the keyboard stays
  EXPECT_TRUE(input->textField()->isEditing());
  ASSERT_TRUE(os::ui::Driver::tap(input->submitButton()));
  input->removeFromSuperview();

  KYRegisterView* reg = shown(KYRegisterView::kyRegisterView());
  reg->setDelegate(heard.get());
  type(reg->nickTextField(), " 晨星 ");
  // Stripping works on the ends alone: " pass 1 " must arrive as "pass 1", with its inner space
  // kept.
  type(reg->passwordTextField(), " pass 1 ");
  type(reg->confirmPasswordTextField(), "pass 1  ");
  ASSERT_TRUE(os::ui::Driver::tap(reg->submitButton()));
  reg->removeFromSuperview();

  KYResetPasswordView* reset = shown(KYResetPasswordView::kyResetPasswordView());
  reset->setDelegate(heard.get());
  // The confirmation is filled before the password, so the form can't depend on the order of
  // typing. "  new " and " new" both come out as "new".
  type(reset->confirmPasswordTextField(), "  new ");
  type(reset->passwordTextField(), " new");
  ASSERT_TRUE(os::ui::Driver::tap(reset->submitButton()));

  // Comparing the full list also proves that each tap was told once and in order. The resend entry
  // alone carries the keyboard suffix; the four submits arrive with the keyboard already down.
  EXPECT_EQ(heard->calls, (std::vector<std::string>{"text [player@vorta.example]", "resend keyboard", "token [123456]",
                                                    "nick [晨星] [pass 1] [pass 1]", "password [new] [new]"}));
}

TEST_F(FormViews, WithoutADelegateTheButtonsOnlyCloseTheKeyboard) {
  KYInputTokenView* input = shown(KYInputTokenView::kyInputTokenView());
  type(input->textField(), "42");
  ASSERT_TRUE(os::ui::Driver::tap(input->resendButton()));
  EXPECT_TRUE(input->textField()->isEditing());
  ASSERT_TRUE(os::ui::Driver::tap(input->submitButton()));
  EXPECT_FALSE(input->textField()->isEditing());
  // Submitting reads the field and does not clear it.
  EXPECT_EQ(input->textField()->text(), "42");
  // A delegate set twice is told once; the back button reaches it through the top bar.
  input->setDelegate(heard.get());
  input->setDelegate(heard.get());
  ASSERT_TRUE(os::ui::Driver::tap(input->topBar()->postButton()));
  // The 1 is the index that a tap on postButton passes on. The resend and submit taps made before
  // the delegate was set are not delivered to it later.
  EXPECT_EQ(heard->calls, (std::vector<std::string>{"bar 1"}));
}

TEST_F(FormViews, ClosingTheKeyboardTellsTheFacadesListenersOnlyWhenAFieldWasEditing) {
  // The flag sits on the shared facade, which outlives this test, so it is switched on here and
  // off again at the end to keep later tests unaffected.
  ReZuzIravurev::defaultPlatform().setKYShouldPostKeyboardDismissNotification(true);
  observe({kKyKeyboardNeedDismissNotification});
  KYRegisterView* reg = shown(KYRegisterView::kyRegisterView());
  // Nothing is editing yet, so this call must post nothing although the flag is on. The same call
  // after typing "x" posts exactly one notification.
  reg->dismissKeyboard();
  EXPECT_TRUE(log.empty());
  type(reg->passwordTextField(), "x");
  reg->dismissKeyboard();
  EXPECT_FALSE(reg->passwordTextField()->isEditing());
  EXPECT_EQ(log, (std::vector<std::string>{kKyKeyboardNeedDismissNotification}));
  ReZuzIravurev::defaultPlatform().setKYShouldPostKeyboardDismissNotification(false);
}

// These forms never enter a window: what is checked here is set when the form is made, and the
// local Refs keep the forms alive.
TEST_F(FormViews, TheFieldsAreMadeAsTheirFormsSay) {
  Ref<KYSendTokenView> send = KYSendTokenView::kySendTokenView();
  EXPECT_EQ(send->textField()->placeholder(), "请输入绑定的邮箱或手机号");
  EXPECT_EQ(send->textField()->keyboardType(), KYFormView::kKeyboardEmailAddress);
  EXPECT_EQ(send->textField()->returnKeyType(), KYFormView::kReturnKeyDone);
  EXPECT_EQ(send->submitButton()->currentTitle(), "确定");
  EXPECT_TRUE(send->topBar()->isBackbutton());
  // A controller's placeholder leaves the rest as it was.
  send->textField()->setPlaceholder("请输入您的邮箱地址或手机号");
  EXPECT_EQ(send->textField()->keyboardType(), KYFormView::kKeyboardEmailAddress);

  Ref<KYInputTokenView> input = KYInputTokenView::kyInputTokenView();
  EXPECT_EQ(input->textField()->placeholder(), "请输入验证码");
  EXPECT_EQ(input->textField()->keyboardType(), KYFormView::kKeyboardNumbersAndPunctuation);
  EXPECT_EQ(input->tipsLabel()->text(), "");
  EXPECT_FALSE(input->resendButton()->isCounting());
  EXPECT_EQ(input->resendButton()->superview(), input->submitButtonsArea());

  // One row for each password or nick name field of the two longer forms. The return key is Next
  // while another field follows and Done on the last field of a form.
  struct FieldRow {
    os::ui::TextField* field;
    const char* placeholder;
    bool secure;
    int returnKey;
  };
  Ref<KYRegisterView> reg = KYRegisterView::kyRegisterView();
  Ref<KYResetPasswordView> reset = KYResetPasswordView::kyResetPasswordView();
  const FieldRow rows[] = {
      {reg->nickTextField(), "昵称", false, KYFormView::kReturnKeyNext},
      {reg->passwordTextField(), "输入密码", true, KYFormView::kReturnKeyNext},
      {reg->confirmPasswordTextField(), "再次输入密码", true, KYFormView::kReturnKeyDone},
      {reset->passwordTextField(), "输入新密码", true, KYFormView::kReturnKeyNext},
      {reset->confirmPasswordTextField(), "再次输入新密码", true, KYFormView::kReturnKeyDone},
  };
  for (const FieldRow& row : rows) {
    // Names the row by its placeholder when a check inside the loop fails.
    SCOPED_TRACE(row.placeholder);
    EXPECT_EQ(row.field->placeholder(), row.placeholder);
    EXPECT_EQ(row.field->isSecureTextEntry(), row.secure);
    EXPECT_EQ(row.field->returnKeyType(), row.returnKey);
  }
  // The next three checks fix the nesting of the registration form: the fields lie in
  // textFieldArea, which lies in the scroll view beside the submit button. The reset form has no
  // such layer, so its textFieldArea hangs directly on the form.
  EXPECT_EQ(reg->nickTextField()->superview(), reg->textFieldArea());
  EXPECT_EQ(reg->textFieldArea()->superview(), reg->scrollView());
  EXPECT_EQ(reg->submitButton()->superview(), reg->scrollView());
  EXPECT_EQ(reg->submitButton()->currentTitle(), "进入游戏平台");
  EXPECT_TRUE(reg->textFieldArea()->isUserInteractionEnabled());
  EXPECT_EQ(reset->textFieldArea()->superview(), reset.get());
}

}  // namespace

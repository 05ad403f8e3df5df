// The registration and password-reset screens over the running game: the code-sending form, the
// code-input form with the destination in the keyword colour and the resend button greyed while it
// counts, the registration form and the new-password form.
#include "REZuzIravurev/Screens/KYForgetPWViewControllers.h"
#include "REZuzIravurev/Screens/KYRegisterViewControllers.h"
#include "tests/REZuzIravurev/Screenshots/ScreenshotSupport.h"

namespace {

using os::Ref;
using os::ui::Point;
using os::ui::Rect;
using shottest::Probe;

class FormShots : public shottest::ScreenshotTest {};

TEST_P(FormShots, SendCode) {
  Ref<KYRegisterSendTokenViewController> page = os::make<KYRegisterSendTokenViewController>();
  Ref<KYSDKRootViewController> container = show(page);
  std::vector<std::uint8_t> shot = shoot("SendCode");
  KYSendTokenView* form = page->registerSendTokenView();
  expectProbes(shot, {{form->textField(), Point{140, 5}, "common_single_input.png"},
                      {form->submitButton(), Point{10, 25}, "common_button_redbackground.png"}});
  expectGameBehind(shot, *container);
}

TEST_P(FormShots, CodeInput) {
  Ref<KYRegisterInputTokenViewController> page = os::make<KYRegisterInputTokenViewController>("13900139000");
  Ref<KYSDKRootViewController> container = show(page);
  std::vector<std::uint8_t> shot = shoot("CodeInput");
  KYInputTokenView* form = page->inputTokenView();
  expectProbes(shot, {{form->textField(), Point{140, 5}, "common_single_input.png"},
                      {form->resendButton(), Point{4, 5}, "common_button_graybackground.png"},
                      {form->submitButton(), Point{10, 25}, "common_button_redbackground.png"}});
  // The tips: "验证码已发往：" in black, the number after it in red.
  const KYCNVLabel* tips = form->tipsLabel();
  const double split = 7 * 13;  // seven ideographs of the 13-point font
  EXPECT_GT(count(shot, tips, Rect(0, 0, split - 2, 25), {0, 0, 0, 255}), 10);
  EXPECT_EQ(count(shot, tips, Rect(0, 0, split - 2, 25), {255, 0, 0, 255}), 0);
  EXPECT_GT(count(shot, tips, Rect(split + 2, 0, 80, 25), {255, 0, 0, 255}), 10);
  expectGameBehind(shot, *container);
}

TEST_P(FormShots, Registration) {
  Ref<KYRegisterViewController> page = os::make<KYRegisterViewController>("13900139000");
  Ref<KYSDKRootViewController> container = show(page);
  KYRegisterView* form = page->registerView();
  // Scrolled to its end: in landscape the button comes into view.
  os::ui::ScrollView* scroll = form->scrollView();
  scroll->setContentOffset(Point{0, std::max(0.0, scroll->contentSize().height - scroll->frame().size.height)});
  std::vector<std::uint8_t> shot = shoot("Registration");
  expectProbes(shot, {{form->textFieldArea(), Point{5, 75}, "common_triple_input.png"},
                      {form->submitButton(), Point{10, 25}, "common_button_redbackground.png"}});
  expectGameBehind(shot, *container);
}

TEST_P(FormShots, Reset) {
  Ref<KYForgetPWResetPasswordViewController> page = os::make<KYForgetPWResetPasswordViewController>("13900139000");
  Ref<KYSDKRootViewController> container = show(page);
  std::vector<std::uint8_t> shot = shoot("Reset");
  KYResetPasswordView* form = page->resetPasswordView();
  expectProbes(shot, {{form->textFieldArea(), Point{5, 50}, "common_double_input.png"},
                      {form->submitButton(), Point{10, 25}, "common_button_redbackground.png"}});
  expectGameBehind(shot, *container);
}

INSTANTIATE_TEST_SUITE_P(Devices, FormShots, ::testing::ValuesIn(screentest::kDeviceRows), screentest::rowName);

}  // namespace

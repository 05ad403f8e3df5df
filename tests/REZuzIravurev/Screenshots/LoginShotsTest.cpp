// The sign-in screens over the running game: the first login, the account list with its
// drop-down open, the account login form and the temporary-account retrieval.
#include "REZuzIravurev/Screens/Login/KYLoginExtViewController.h"
#include "REZuzIravurev/Screens/Login/KYLoginViewController.h"
#include "REZuzIravurev/Screens/Login/KYRetrieveTempAccountViewController.h"
#include "os/ui/PopoverView.h"
#include "tests/REZuzIravurev/Screenshots/ScreenshotSupport.h"

namespace {

using os::Ref;
using os::ui::Point;

// Opens each sign-in page in a container over the running game, reads the frame back and checks
// chosen points against the bundle images drawn there, then the dimmed game around the page. The
// page must be shown before its views are probed, because the probes convert view points to screen
// pixels. Two of the tests also compare the whole form with a stored reference, which happens only
// in the portrait rows.
class LoginShots : public shottest::ScreenshotTest {};

TEST_P(LoginShots, FirstLogin) {
  // With no account entries the page builds its first-login view.
  Ref<KYLoginViewController> page = os::make<KYLoginViewController>(nullptr);
  Ref<KYSDKRootViewController> container = show(page);
  std::vector<std::uint8_t> shot = shoot("FirstLogin");
  KYFirstLoginView* entry = page->firstLoginView();
  ASSERT_NE(entry, nullptr);
  // The final 2 demands both buttons on the screen in every row; by default a probe that falls off
  // the screen is skipped and one hit is enough.
  expectProbes(shot, {{entry->fastLoginButton(), Point{4, 5}, "common_button_redbackground.png"},
                      {entry->pelkoLoginButton(), Point{4, 5}, "common_button_brownbackground.png"}},
               2);
  expectGameBehind(shot, *container);
  expectAsReference(shot, "LoginPage", entry);
}

TEST_P(LoginShots, AccountListWithItsDropDownOpen) {
  Ref<os::Array> entries = os::Array::make();
  // A single stored account is enough for the page to build the account list in place of the
  // first-login view.
  Ref<os::Dictionary> entry = os::Dictionary::make();
  for (auto [key, value] : {std::pair{"userType", "0"}, {"nickName", "晨星"}, {"userName", "player@vorta.example"},
                            {"userId", "31415"}})
    entry->setText(key, value);
  entries->add(entry);
  Ref<KYLoginViewController> page = os::make<KYLoginViewController>(entries);
  Ref<KYSDKRootViewController> container = show(page);
  KYAccountListLoginView* list = page->accountListLoginView();
  ASSERT_NE(list, nullptr);
  list->accountSelectView()->showPopover();
  // Half a second at 60 frames a second, so the list is open before the frame is read.
  frames(30);
  EXPECT_FALSE(os::ui::Driver::shownPopovers().empty());
  std::vector<std::uint8_t> shot = shoot("AccountList");
  // The nickname has to turn up twice: a closed list would leave only the one in the field.
  int names = 0;
  for (const std::string& text : os::ui::Driver::shownTexts()) names += text == "晨星";
  EXPECT_GE(names, 2);  // in the field and in the open list
  // The drop-down's field on its input frame; the open list lies over the login button.
  expectProbes(shot, {{list->accountSelectView(), Point{120, 4}, "common_single_input.png"}});
  expectGameBehind(shot, *container);
}

TEST_P(LoginShots, AccountLogin) {
  Ref<KYLoginExtViewController> page = os::make<KYLoginExtViewController>();
  Ref<KYSDKRootViewController> container = show(page);
  std::vector<std::uint8_t> shot = shoot("AccountLogin");
  KYLoginExtView* form = page->loginExtView();
  // Two of the three probes must be on the screen, so one may lie beyond its edge in a given row.
  // Each probe covers eight points square: around (5, 50) that is x 1 to 9 and y 46 to 54.
  expectProbes(shot, {{form->textFieldArea(), Point{5, 50}, "common_double_input.png"},
                      {form->loginButton(), Point{4, 5}, "common_button_redbackground.png"},
                      {form->registerButton(), Point{4, 5}, "common_button_brownbackground.png"}},
               2);
  expectGameBehind(shot, *container);
  expectAsReference(shot, "AccountForm", form);
}

TEST_P(LoginShots, Retrieval) {
  Ref<KYRetrieveTempAccountViewController> page = os::make<KYRetrieveTempAccountViewController>();
  Ref<KYSDKRootViewController> container = show(page);
  std::vector<std::uint8_t> shot = shoot("Retrieval");
  KYRetrieveTempAccountView* form = page->retrieveTempAccountView();
  // Here one visible probe suffices, but each one that is on the screen must still match its
  // image.
  expectProbes(shot, {{form->textFieldArea(), Point{5, 50}, "common_double_input.png"},
                      {form->submitButton(), Point{4, 5}, "common_button_redbackground.png"}});
  expectGameBehind(shot, *container);
}

// Four tests over four rows make sixteen runs, and the row's name also ends the picture's file
// name, as in Screenshots.Retrieval.PadPortrait.png.
INSTANTIATE_TEST_SUITE_P(Devices, LoginShots, ::testing::ValuesIn(screentest::kDeviceRows), screentest::rowName);

}  // namespace

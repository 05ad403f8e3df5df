// The login page as the facade opens it, driven against the loopback account server: a
// remembered account's token checked and the login completed, refused or failed; re-authentication
// to the account form or the outside-account page; the quick start with its recovery alert, the
// picture in the album, the toast, the frozen page and the close; deletion down to the first-login
// view; and the buttons that lead on.
#include <gtest/gtest.h>

#include "REZuzIravurev/KYScreens.h"
#include "REZuzIravurev/Screens/Login/KYLoginExtViewController.h"
#include "REZuzIravurev/Screens/Login/KYThirdPartyLoginViewController.h"
#include "os/device/PhotoAlbum.h"
#include "os/ui/Image.h"
#include "tests/REZuzIravurev/Login/LoginTestSupport.h"

namespace {

using logintest::entries;
using logintest::entry;
using os::Ref;
using os::ui::Driver;

// Drives the page with taps and checks what comes of them: the page on top, the requests in the
// fake server's log, the toasts and alerts, and the login notifications collected by the base
// fixture. Two kinds of time are at work: Driver::advance moves the manual clock that freezes and
// toasts run on, while runUntil turns the main loop until server replies arrive. Tests that open
// the page inside a loop dismiss it where it stays and wait for closed() before the next pass, so
// that no pass sees an older container. The page reads facade state such as the user id, so that
// state has to be set or cleared before a tap.
class LoginPage : public logintest::LoginScreenTest {
 protected:
  // A null list leads to the first-login view, a list with entries to the account list. The ASSERT
  // ends this helper only, not the test that called it, so the caller runs on to its next line
  // after a failure here.
  void open(const Ref<os::Array>& list) {
    KYScreens::current().showLoginPage(list);
    Driver::advance(0);
    Driver::layout();
    ASSERT_NE(loginPage(), nullptr);
  }
  // Remembers the full account on this device as a login would (type `type`).
  void rememberFullAccount(int type) {
    // The session values have to be in place before the two saving calls below, which take only
    // the user id as an argument and the rest from the facade.
    ReZuzIravurev::setUserId(std::string(logintest::kFullUserId));
    ReZuzIravurev::setUserName(std::string(logintest::kAccount));
    ReZuzIravurev::setNickname(std::string("晨星"));
    ReZuzIravurev::setSessionId(std::string(logintest::kFullToken));
    ReZuzIravurev::setCurrentLoginType(type);
    ReZuzIravurev::defaultPlatform().updateAccountList();
    ReZuzIravurev::defaultPlatform().saveUserInfo(logintest::kFullUserId);
    // Clears the session again but leaves the device's record. With the user id still set,
    // choosing this account would count as choosing the one already logged in and close the page
    // without a request.
    ReZuzIravurev::setUserId(std::nullopt);
    ReZuzIravurev::setSessionId(std::nullopt);
  }
  // Runs until the container has gone (its removal is queued).
  bool closed() {
    // Advancing by 0 on each turn lets the queued removal run without letting any timed delay
    // elapse, so a test can use this to show that a close did not wait. Returns false if the
    // container is still there when runUntil gives up.
    return runUntil([] {
      Driver::advance(0);
      return KYSDKRootViewController::currentSDKRootViewController() == nullptr;
    });
  }
  // Counts every showing overlay on the window, with or without text, whereas loadingShown accepts
  // only one with an empty label.
  bool overlayOnWindow() const {
    for (os::ui::ProgressOverlay* o : os::ui::ProgressOverlay::overlaysOf(window.get()))
      if (o->isShowing()) return true;
    return false;
  }
};

TEST_F(LoginPage, OpensInAContainerWithoutItsDismissButtonOverTheGame) {
  open(nullptr);
  KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController();
  EXPECT_TRUE(container->hideDismissButton());
  EXPECT_TRUE(container->dismissButton()->isHidden());
  EXPECT_NE(loginPage()->firstLoginView(), nullptr);
  EXPECT_EQ(loginPage()->accountListLoginView(), nullptr);
  EXPECT_TRUE(loginPage()->firstLoginView()->dismissButton()->isHidden()) << "unless the facade shows it";
  // The game's gestures are off while the container is up; the close button test checks that they
  // come back afterwards.
  EXPECT_FALSE(gameGesturesOn());
}

TEST_F(LoginPage, ARememberedAccountsTokenIsCheckedAndTheLoginCompletesOrFails) {
  // An empty validateSwitch leaves the fake to judge the token itself. The paths are compared in
  // full only for the cases that log in; the failing ones check each request instead, because
  // their number varies with the retry.
  struct Case {
    const char* name;
    std::optional<nlohmann::json> validateSwitch;
    std::string token;
    std::vector<std::string> paths;
    bool loggedIn;
    const char* toast;
  };
  const Case cases[] = {
      {"accepted", std::nullopt, logintest::kToken, {"/m/api/validate", "/m/api/getUserInfo", "/m/api/remind"}, true,
       nullptr},
      // The check's reply carries the session itself: the login is complete, with no profile
      // asked for and no second login.
      {"accepted with a session",
       nlohmann::json{{"json", {{"code", 0}, {"access_token", logintest::kToken}, {"user_id", 27183}}}},
       logintest::kToken, {"/m/api/validate", "/m/api/remind"}, true, nullptr},
      {"transport failure", nlohmann::json{{"drop", true}}, logintest::kToken, {"/m/api/validate"}, false,
       "请求失败，请重试"},
      // A check that ends without a verdict accepted nothing: the page says so and stays.
      {"not found", nlohmann::json{{"status", 404}, {"body", ""}}, logintest::kToken, {"/m/api/validate"}, false,
       "请求失败，请重试"},
      {"out-of-range code", nlohmann::json{{"json", {{"code", 20001}, {"msg", "维护中"}}}}, logintest::kToken,
       {"/m/api/validate"}, false, "请求失败，请重试"},
      {"no object", nlohmann::json{{"json", nlohmann::json::array()}}, logintest::kToken, {"/m/api/validate"}, false,
       "请求失败，请重试"},
      {"a null code", nlohmann::json{{"json", {{"code", nullptr}}}}, logintest::kToken, {"/m/api/validate"}, false,
       "请求失败，请重试"},
      {"no code", nlohmann::json{{"json", {{"msg", "busy"}}}}, logintest::kToken, {"/m/api/validate"}, false,
       "请求失败，请重试"},
  };
  for (const Case& c : cases) {
    // The request log must start empty, since the waits and comparisons below count its paths from
    // the first one.
    server->reset();
    logins.clear();
    pages.prompts = 0;  // the last case's prompt has come (it was waited for)
    if (c.validateSwitch) server->setSwitch("m/api/validate", *c.validateSwitch);
    open(entries({entry("阿青", 0, "aqing", logintest::kUserId, c.token)}));
    ASSERT_TRUE(Driver::tap(Driver::findByText("登录"))) << c.name;
    if (c.loggedIn) {
      // Waits for the notification and for the full number of requests, three for a plain
      // acceptance and two when the check carries the session. Waiting for the notification alone
      // could read the log before the remind request is in it.
      ASSERT_TRUE(runUntil([&] { return !logins.empty() && paths().size() == c.paths.size(); })) << c.name;
      EXPECT_TRUE(closed()) << c.name;
      EXPECT_EQ(logins.size(), 1u) << c.name;
      EXPECT_EQ(logins.back().userInfo["uid"], logintest::kUserId);
      EXPECT_EQ(ReZuzIravurev::loginUin(), std::string(logintest::kUserId));
      EXPECT_EQ(ReZuzIravurev::sessionId(), std::string(logintest::kToken)) << c.name;
      EXPECT_FALSE(toastShown("请求失败，请重试")) << c.name;
      // The prompt has to arrive within this case: the next pass empties the log and zeroes the
      // counter, and a late prompt would then be counted against the wrong login.
      EXPECT_TRUE(waitForPrompt());
      EXPECT_EQ(pages.prompts, 1) << c.name;
    } else {
      // The test for a logged path rules out the moment before anything was sent, when no overlay
      // need be showing either.
      ASSERT_TRUE(runUntil([&] { return !overlayOnWindow() && !paths().empty(); })) << c.name;
      // Lets work that is still queued run, so that a close wrongly set off by the reply would
      // show in the next check.
      os::RunLoop::main().runUntilIdle();
      EXPECT_NE(loginPage(), nullptr) << c.name << ": the page stays";
      EXPECT_TRUE(loginPage()->view()->isUserInteractionEnabled());
      if (c.toast) {
        EXPECT_TRUE(toastShown(c.toast)) << c.name;
      }
      // Only the check went out (a dropped connection is tried twice).
      for (const std::string& path : paths()) EXPECT_EQ(path, "/m/api/validate") << c.name;
      // Still usable once the toast has gone: the next tap sends again (and fails alike).
      Driver::advance(2.5);
      // The next wait asks for more than this count rather than for one more, because a dropped
      // connection adds two requests to the log.
      const std::size_t sent = paths().size();
      ASSERT_TRUE(Driver::tap(Driver::findByText("登录"))) << c.name;
      ASSERT_TRUE(runUntil([&] { return paths().size() > sent && !overlayOnWindow(); })) << c.name;
      os::RunLoop::main().runUntilIdle();
      EXPECT_NE(loginPage(), nullptr) << c.name;
      // A failed check leaves the page open, so the case has to take the container down itself
      // before the next one opens.
      KYSDKRootViewController::currentSDKRootViewController()->dismiss();
      EXPECT_TRUE(closed());
      // The second attempt raised a toast as well. It must be gone before the next case, which
      // looks for the same text and would otherwise pass on the old one.
      Driver::advance(3);
      continue;
    }
    // Reached by the logged-in cases only, as the failing ones have already continued. The order
    // counts here as well as the number.
    EXPECT_EQ(paths(), c.paths) << c.name;
    Driver::advance(3);
    // All cases use the same user id. If it stayed set, the next tap would find the account
    // already logged in and close without sending the check.
    ReZuzIravurev::setUserId(std::nullopt);
  }
}

TEST_F(LoginPage, ARejectedTokenReauthenticatesWithTheRememberedNameAndType) {
  // Type 0 is answered by the account form on the container's own stack, type 3 by the
  // outside-account page presented over the game.
  for (int type : {0, 3}) {
    rememberFullAccount(type);
    // The fake knows no such token, so the check ends in a real refusal. That is what leads to
    // re-authentication; a check without a verdict keeps the page and shows a toast, as the test
    // above has it.
    open(entries({entry("晨星", type, logintest::kAccount, logintest::kFullUserId, std::string("tok-stale"))}));
    ASSERT_TRUE(Driver::tap(Driver::findByText("登录")));
    if (type == 0) {
      ASSERT_TRUE(runUntil([&] { return dynamic_cast<KYLoginExtViewController*>(topPage()) != nullptr; }));
      auto* form = static_cast<KYLoginExtViewController*>(topPage());
      Driver::advance(1);
      EXPECT_EQ(form->loginExtView()->accountTextField()->text(), logintest::kAccount);
      // Only the name is carried over; the password has to be typed again.
      EXPECT_EQ(form->loginExtView()->passwordTextField()->text(), "");
    } else {
      ASSERT_TRUE(runUntil([&] { return game->presentedViewController() != nullptr; }));
      auto* outside = dynamic_cast<KYThirdPartyLoginViewController*>(game->presentedViewController());
      ASSERT_NE(outside, nullptr);
      EXPECT_EQ(outside->type(), 3);
      // The outside page hangs on the game's controller and not on the container's stack, so it is
      // dismissed separately.
      game->dismissViewController(false);
    }
    EXPECT_TRUE(logins.empty());
    KYSDKRootViewController::currentSDKRootViewController()->dismiss();
    EXPECT_TRUE(closed());
  }
}

// A remembered account without a token leads by its type as another app of the platform wrote it:
// read saturated to 32 bits, a type beyond the 32-bit range is an outside kind past the known ones
// (never the temporary account's -1, which would start a quick start for a full account).
TEST_F(LoginPage, ARememberedTypeBeyondThirtyTwoBitsLeadsAsTheTypesPastTheKnownOnesDo) {
  // The numbers show why truncation would be wrong. 4294967295 cut to 32 bits is -1, the temporary
  // account, but saturated it is 2147483647. -4294967295 cut to 32 bits is 1, the QQ page, but
  // saturated it is the lowest int, which leads to the account form. The twenty-digit value does
  // not fit 64 bits either and still ends at 2147483647.
  struct Case {
    const char* type;
    int outside;  // the outside-account page of this type; 0: the account form
  } cases[] = {{"7", 7}, {"4294967295", 2147483647}, {"99999999999999999999", 2147483647}, {"0", 0},
               {"-4294967295", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    server->reset();
    // No token is passed, so there is nothing to check with the server and the type alone decides
    // where the tap leads.
    Ref<os::Dictionary> account = entry("晨星", 0, logintest::kAccount, logintest::kFullUserId);
    // Written over the entry as text because entry() takes the type as an int, which cannot hold
    // the larger values.
    account->setText("userType", c.type);
    open(entries({account}));
    ASSERT_TRUE(Driver::tap(Driver::findByText("登录")));
    Driver::advance(1);
    if (c.outside) {
      ASSERT_TRUE(runUntil([&] { return game->presentedViewController() != nullptr; }));
      auto* outside = dynamic_cast<KYThirdPartyLoginViewController*>(game->presentedViewController());
      ASSERT_NE(outside, nullptr);
      EXPECT_EQ(outside->type(), c.outside);
      game->dismissViewController(false);
    } else {
      ASSERT_TRUE(runUntil([&] { return dynamic_cast<KYLoginExtViewController*>(topPage()) != nullptr; }));
      EXPECT_EQ(static_cast<KYLoginExtViewController*>(topPage())->loginExtView()->accountTextField()->text(),
                logintest::kAccount);
    }
    // Gives a request that was wrongly started the chance to show before the log is read.
    os::RunLoop::main().runUntilIdle();
    // No quick start: nothing was asked of the account server.
    EXPECT_TRUE(paths().empty());
    EXPECT_TRUE(logins.empty());
    KYSDKRootViewController::currentSDKRootViewController()->dismiss();
    EXPECT_TRUE(closed());
    Driver::advance(1);
  }
}

TEST_F(LoginPage, ChoosingTheAccountAlreadyLoggedInClosesWithoutARequest) {
  // Only the user id is set, and it matches the entry's. The entry also holds a token the server
  // accepts, so without this match a check would go out and the log would not be empty.
  ReZuzIravurev::setUserId(std::string(logintest::kUserId));
  open(entries({entry("阿青", 0, "aqing", logintest::kUserId, std::string(logintest::kToken))}));
  ASSERT_TRUE(Driver::tap(Driver::findByText("登录")));
  EXPECT_TRUE(closed());
  EXPECT_TRUE(paths().empty());
}

TEST_F(LoginPage, WithoutNetworkNothingIsSent) {
  open(entries({entry("阿青", 0, "aqing", logintest::kUserId, std::string(logintest::kToken))}));
  // The network goes away only after the page is open, so the state is consulted at the tap and
  // not just on opening.
  setOffline(true);
  ASSERT_TRUE(Driver::tap(Driver::findByText("登录")));
  os::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(toastShown("网络连接错误"));
  EXPECT_NE(loginPage(), nullptr);
  // Reachability is shared by the whole process: dropping the setting is not enough, it must also
  // be refreshed, which setOffline does, or later tests could start offline.
  setOffline(false);
  EXPECT_TRUE(paths().empty());
}

TEST_F(LoginPage, TheQuickStartSavesTheRecoveryPictureThenFreezesAndCloses) {
  for (bool saveFails : {false, true}) {
    deviceId.reset();
    // Each pass plays a new device. A device that already has its temporary account gets no
    // recovery code back, and without a code there is no alert to answer.
    deviceId.emplace("device.sharedDeviceId", saveFails ? "DEVICE-B" : "DEVICE-A");
    logins.clear();
    // The album keeps the first pass's picture, so the check further down compares against this
    // count: one more after a saved picture, the same number after a failed save.
    const std::size_t before = os::device::PhotoAlbum::list().size();
    open(nullptr);
    ASSERT_TRUE(Driver::tap(Driver::findByText("快速开始")));
    ASSERT_TRUE(runUntil([&] { return newestAlert() != nullptr; }));
    os::ui::AlertView* alert = newestAlert();
    EXPECT_EQ(alert->title(), "将以试玩账号进入游戏");
    EXPECT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "OK");
    // The login is reported while the alert is still up; it does not wait for the picture to be
    // saved.
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), 1);
    EXPECT_TRUE(loginPage()->guestUserInfo()->contains("recoveryCode"));
    // Armed just before the tap on OK, so the failure falls on the recovery picture and not on
    // some other save.
    if (saveFails) os::device::PhotoAlbum::failNextSave();
    ASSERT_TRUE(Driver::clickAlertButton(0));
    ASSERT_TRUE(runUntil([&] { return !toasts().empty(); }));
    EXPECT_TRUE(toastShown(saveFails ? "恢复码图片保存失败!" : "恢复码图片保存成功!"));
    EXPECT_EQ(os::device::PhotoAlbum::list().size(), before + (saveFails ? 0 : 1));
    EXPECT_EQ(loginPage()->guestUserInfo()->count(), 0u) << "the code is not kept after the save";
    // Frozen for 1.9 s, then closed.
    EXPECT_FALSE(loginPage()->view()->isUserInteractionEnabled());
    // 1.8 s falls just short of the 1.9 s freeze, and the 0.1 s further down completes it. The
    // container must therefore still be there now and go only after the second step.
    Driver::advance(1.8);
    EXPECT_NE(KYSDKRootViewController::currentSDKRootViewController(), nullptr);
    // The button can still be found, but the tap has no effect because the page's view takes no
    // interaction during the freeze.
    EXPECT_FALSE(Driver::tap(Driver::findByText("登录已有的塔沃游戏账号")));
    Driver::advance(0.1);
    EXPECT_TRUE(closed());
    // The log is not reset between passes. The last path is still this pass's own, because its
    // temporary login was logged after the earlier pass's remind.
    ASSERT_TRUE(runUntil([&] { return paths().back() == "/m/api/remind"; }));
    // Lets the toast run out; the second pass waits for any toast at all and would otherwise stop
    // at this one.
    Driver::advance(6);
  }
}

TEST_F(LoginPage, AQuickStartWithoutARecoveryCodeClosesAtOnce) {
  // The device's temporary account exists already: no recovery code comes back.
  open(nullptr);
  ASSERT_TRUE(Driver::tap(Driver::findByText("快速开始")));
  ASSERT_TRUE(runUntil([&] { return newestAlert() != nullptr; }));
  // -1 is no button's index, the only button being 0, so the alert goes without the picture being
  // saved and the page has to be dismissed by hand.
  newestAlert()->dismissWithClickedButtonIndex(-1, false);
  KYSDKRootViewController::currentSDKRootViewController()->dismiss();
  ASSERT_TRUE(closed());
  Driver::advance(3);
  open(nullptr);
  ASSERT_TRUE(Driver::tap(Driver::findByText("快速开始")));
  // closed() moves the clock by 0 only, so the page goes without the 1.9 s freeze that follows a
  // saved picture.
  EXPECT_TRUE(closed());
  EXPECT_EQ(newestAlert(), nullptr);
}

TEST_F(LoginPage, ATemporaryEntryWithoutATokenStartsAQuickStartWithoutTheAlert) {
  // Type -1 marks the temporary account. Without a token there is nothing to validate, and the tap
  // goes straight to a temporary login, not to the account form a type 0 entry would get.
  open(entries({entry("试玩", -1, "ky1", "900001")}));
  ASSERT_TRUE(Driver::tap(Driver::findByText("登录")));
  EXPECT_TRUE(closed());
  EXPECT_EQ(paths().front(), "/m/api/tempLogin");
  EXPECT_EQ(newestAlert(), nullptr) << "the first quick start's code is not offered without the flag";
  EXPECT_EQ(logins.size(), 1u);
}

TEST_F(LoginPage, DeletingTheLastAccountSwitchesToTheFirstLoginViewInPlace) {
  rememberFullAccount(0);
  ASSERT_EQ(ReZuzIravurev::defaultPlatform().readAccountList()->count(), 1u);
  // The page works on the list it is handed, while the device keeps its own record. The deletion
  // has to empty both, which is why nickNames and readAccountList are each checked at the end.
  open(entries({entry("晨星", 0, logintest::kAccount, logintest::kFullUserId)}));
  KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController();
  KYAccountListLoginView* list = loginPage()->accountListLoginView();
  ASSERT_TRUE(Driver::tap(list->accountSelectView()));
  // The tap unfolds the account list; time and a layout pass come before its first row is looked
  // up and tapped.
  Driver::advance(0.3);
  Driver::layout();
  ASSERT_TRUE(Driver::tap(list->accountSelectView()->accountListTableView()->cellForRow({0, 0})->accessoryView()));
  // Index 1 is the button that confirms the deletion.
  ASSERT_TRUE(Driver::clickAlertButton(1));
  Driver::advance(0.5);
  // The same container object is still current, so the view was exchanged inside the open page and
  // the page was not closed and opened again.
  EXPECT_EQ(KYSDKRootViewController::currentSDKRootViewController(), container);
  EXPECT_EQ(loginPage()->accountListLoginView(), nullptr);
  ASSERT_NE(loginPage()->firstLoginView(), nullptr);
  EXPECT_EQ(loginPage()->firstLoginView()->superview(), loginPage()->view());
  EXPECT_EQ(loginPage()->nickNames()->count(), 0u);
  EXPECT_EQ(ReZuzIravurev::defaultPlatform().readAccountList()->count(), 0u) << "the device's record is gone";
  EXPECT_NE(Driver::findByText("快速开始"), nullptr);
}

TEST_F(LoginPage, TheViewsCloseButtonDismissesAndReportsNothing) {
  // Set before the page opens, as the button is hidden by default. TearDown sets it back to false.
  ReZuzIravurev::setKyLoginCloseButton(true);
  observe({kKyCPLoginNotification, kKyCPLeaveSettingNotification});
  open(entries({entry("阿青", 0, "aqing", logintest::kUserId)}));
  KYButton* close = loginPage()->accountListLoginView()->dismissButton();
  ASSERT_FALSE(close->isHidden());
  ASSERT_TRUE(Driver::tap(close));
  EXPECT_TRUE(closed());
  // Neither of the two observed notifications may come: closing is not a login, and the game is
  // not told that the player left.
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(gameGesturesOn());
}

TEST_F(LoginPage, ThePlatformAndOutsideButtonsLeadToTheirPages) {
  open(nullptr);
  ASSERT_TRUE(Driver::tap(Driver::findByText("登录已有的塔沃游戏账号")));
  Driver::advance(1);
  auto* form = dynamic_cast<KYLoginExtViewController*>(topPage());
  ASSERT_NE(form, nullptr);
  // Opened from the button, the form carries no account name, unlike the form reached through
  // re-authentication.
  EXPECT_FALSE(form->account().has_value());
  form->back();
  Driver::advance(1);
  EXPECT_EQ(topPage(), loginPage());
  for (auto [title, type] : std::vector<std::pair<const char*, int>>{{"QQ", 1}, {"新浪微博", 2}, {"凯罗诺", 3}}) {
    ASSERT_TRUE(Driver::tap(Driver::findByText(title))) << title;
    Driver::advance(1);
    auto* outside = dynamic_cast<KYThirdPartyLoginViewController*>(game->presentedViewController());
    ASSERT_NE(outside, nullptr) << title;
    EXPECT_EQ(outside->type(), type);
    // Calls the cancel callback directly, standing in for the outside page's close button. The
    // login page stays open beneath, so all three titles are tapped on the same page without
    // opening it again.
    outside->thirdPartyLoginDidCancel(outside->thirdPartyLoginView());
    Driver::advance(1);
    EXPECT_EQ(game->presentedViewController(), nullptr) << "the close button returns to the login page";
    EXPECT_NE(loginPage(), nullptr);
  }
}

}  // namespace

namespace {

TEST_F(LoginPage, TheFacadesLoginOpensTheFirstLoginOrTheRememberedAccounts) {
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  EXPECT_EQ(facade.KyLogin(0), 0);
  Driver::advance(0);
  ASSERT_NE(loginPage(), nullptr);
  EXPECT_NE(loginPage()->firstLoginView(), nullptr);
  KYSDKRootViewController::currentSDKRootViewController()->dismiss();
  ASSERT_TRUE(closed());
  // After a logout the remembered accounts are offered, each with its nick name.
  rememberFullAccount(0);
  ReZuzIravurev::setCurrentLoginState(2);
  // rememberFullAccount cleared the user id, so it is set again, along with the login state, to
  // give the logout a session to end.
  ReZuzIravurev::setUserId(std::string(logintest::kFullUserId));
  EXPECT_EQ(facade.KyLogout(0), 0);
  EXPECT_EQ(facade.KyLogin(0), 0);
  Driver::advance(0);
  Driver::layout();
  ASSERT_NE(loginPage(), nullptr);
  ASSERT_NE(loginPage()->accountListLoginView(), nullptr);
  // No list is passed in this time: the nick name comes from the device's own record, which the
  // logout must leave in place.
  EXPECT_EQ(loginPage()->accountListLoginView()->accountSelectView()->text(), "晨星");
  EXPECT_TRUE(paths().empty());
}

}  // namespace

namespace {

TEST_F(LoginPage, TheFacadesReauthenticationOpensTheFormOrTheOutsidePageOnTheContainer) {
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  // Type 0 puts the account form on top of the login page in the container, with the name already
  // filled in.
  facade.reAuth(logintest::kAccount, 0);
  Driver::advance(1);
  ASSERT_NE(loginPage(), nullptr) << "the account manager first";
  auto* form = dynamic_cast<KYLoginExtViewController*>(topPage());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->loginExtView()->accountTextField()->text(), logintest::kAccount);
  KYSDKRootViewController::currentSDKRootViewController()->dismiss();
  ASSERT_TRUE(closed());

  facade.reAuth("", 2);
  Driver::advance(1);
  KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController();
  ASSERT_NE(container, nullptr);
  auto* outside = dynamic_cast<KYThirdPartyLoginViewController*>(game->presentedViewController());
  ASSERT_NE(outside, nullptr) << "over the game, not in the container";
  EXPECT_EQ(outside->type(), 2);
  // The container's own stack is left at the login page, since the outside page is presented by
  // the game's controller.
  EXPECT_EQ(topPage(), loginPage());
  game->dismissViewController(false);

  // A container that is not current is shown first.
  Ref<KYSDKRootViewController> other = os::make<KYSDKRootViewController>(os::ui::ViewController::make());
  other->showWithTarVoLoginWithAccount("someone");
  Driver::advance(1);
  // Showing it makes it the current container in place of the earlier one. Its root is a plain
  // controller, so loginPage() would return null here and the form is looked up through the
  // container's own stack.
  EXPECT_EQ(KYSDKRootViewController::currentSDKRootViewController(), other.get());
  EXPECT_NE(dynamic_cast<KYLoginExtViewController*>(other->contentController()->topViewController()), nullptr);
}

}  // namespace

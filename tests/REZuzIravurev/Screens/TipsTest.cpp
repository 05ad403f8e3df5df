// The login tips on the game's screen through the facade's prompt entry and the driver on the
// manual clock: which tip the flags and the login state choose, their texts, where they centre,
// their 5 s life and fades, the temporary-account tip's tap, and the logging-in tip's cancel.
#include "REZuzIravurev/Screens/KYLoginTipViews.h"
#include "REZuzIravurev/Screens/KYPlatformPages.h"
#include "REZuzIravurev/Screens/KYSDKRootViewController.h"
#include "REZuzIravurev/UserCenter/KYUserCenterViewController.h"
#include "os/ui/Application.h"
#include "tests/REZuzIravurev/Screens/ScreenTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using os::Ref;

class Tips : public screentest::ScreenTest {
 protected:
  void TearDown() override {
    ReZuzIravurev::setKyToastHide(false);
    ReZuzIravurev::setCurrentLoginState(0);
    ReZuzIravurev::setNickname(std::nullopt);
    screentest::ScreenTest::TearDown();
  }
  // The tips of that kind on the game's view.
  template <class Tip>
  std::vector<Tip*> shown() const {
    std::vector<Tip*> out;
    for (const auto& v : game->view()->subviews())
      if (auto* tip = dynamic_cast<Tip*>(v.get())) out.push_back(tip);
    return out;
  }
  static void logIn(int state, std::optional<std::string> nick) {
    ReZuzIravurev::setCurrentLoginState(state);
    ReZuzIravurev::setNickname(std::move(nick));
  }
  int prompt(bool flag) { return ReZuzIravurev::defaultPlatform().KyShowUserPrompt(0, flag); }

  vorta::test::ScopedAppHome home;
  vorta::test::ScopedLogCapture logs;
  KYPlatformPages pages;
};

TEST_F(Tips, ThePromptChoosesItsTipByFlagLoginStateAndTheHideSetting) {
  struct Case {
    int state;
    bool flag, hide;
    int result, welcome, temporary;
  } cases[] = {
      {1, true, false, 0, 0, 1},   // after a temporary-account login, with the flag
      {1, false, false, 0, 1, 0},  // without the flag: the welcome tip
      {2, true, false, 0, 1, 0},   // a full account: the welcome tip whatever the flag
      {2, false, true, 0, 0, 0},   // toasts hidden: nothing
      {0, true, false, -11, 0, 0}, // logged out: the account manager instead
  };
  for (const Case& c : cases) {
    logIn(c.state, std::string("阿明"));
    ReZuzIravurev::setKyToastHide(c.hide);
    logs.clear();
    EXPECT_EQ(prompt(c.flag), c.result) << c.state << c.flag;
    EXPECT_EQ(shown<KYLoginSuccessTipView>().size(), std::size_t(c.welcome)) << c.state << c.flag;
    EXPECT_EQ(shown<KYTempAccountLoginSuccessTipView>().size(), std::size_t(c.temporary)) << c.state << c.flag;
    // Logged out: the login page opens in a container of its own.
    KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController();
    EXPECT_EQ(container != nullptr, c.result == -11);
    if (container) container->dismiss();
    os::ui::Driver::advance(6);  // every tip is gone again
    EXPECT_TRUE(shown<KYLoginSuccessTipView>().empty());
    EXPECT_TRUE(shown<KYTempAccountLoginSuccessTipView>().empty());
  }
}

TEST_F(Tips, TheWelcomeTipReadsTheNickNameOrOnlyTheGreeting) {
  Ref<KYLoginSuccessTipView> named = KYLoginSuccessTipView::showOnTopWithNick(std::string("阿明"), true);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->textLabel()->text(), "阿明，欢迎回来...");
  EXPECT_EQ(named->frame(), os::ui::Rect(10, 10, 300, 80));
  Ref<KYLoginSuccessTipView> plain = KYLoginSuccessTipView::showOnTopWithNick(std::nullopt, true);
  EXPECT_EQ(plain->textLabel()->text(), "欢迎回来...");
  EXPECT_EQ(named->logoImageView()->image()->name(), "ReZuzIravurev_Resources_3.bundle/login_logo_big_iphone.png");
}

TEST_F(Tips, InLandscapeTheTipsCentreOnTheLandscapeWidth) {
  os::ui::Application::shared().setStatusBarOrientation(3);
  // The application frame is 300 x 480 in portrait terms: its height is the landscape width.
  Ref<KYLoginSuccessTipView> welcome = KYLoginSuccessTipView::showOnTopWithNick(std::string("a"), false);
  Ref<KYTempAccountLoginSuccessTipView> temporary = KYTempAccountLoginSuccessTipView::showOnTopAnimated(false);
  EXPECT_EQ(welcome->center(), (os::ui::Point{240, 50}));
  EXPECT_EQ(temporary->center(), (os::ui::Point{240, 47.5}));
  os::ui::Application::shared().setStatusBarOrientation(1);
  Ref<KYLoginSuccessTipView> portrait = KYLoginSuccessTipView::showOnTopWithNick(std::string("a"), false);
  EXPECT_EQ(portrait->center(), (os::ui::Point{160, 50}));
}

TEST_F(Tips, ATipFadesInWhateverTheFlagAndLeavesAfterFiveSecondsWithOrWithoutAFade) {
  Ref<KYLoginSuccessTipView> quiet = KYLoginSuccessTipView::showOnTopWithNick(std::string("a"), false);
  Ref<KYLoginSuccessTipView> faded = KYLoginSuccessTipView::showOnTopWithNick(std::string("b"), true);
  os::ui::Driver::advance(0.25);
  EXPECT_GT(quiet->presentationAlpha(), 0.05);
  EXPECT_LT(quiet->presentationAlpha(), 0.95);
  os::ui::Driver::advance(4.5);  // 4.75 s
  EXPECT_EQ(quiet->presentationAlpha(), 1);
  ASSERT_NE(quiet->superview(), nullptr);
  os::ui::Driver::advance(0.25);  // 5 s: the quiet one vanishes at once, the other starts fading
  EXPECT_EQ(quiet->superview(), nullptr);
  ASSERT_NE(faded->superview(), nullptr);
  os::ui::Driver::advance(0.25);
  EXPECT_LT(faded->presentationAlpha(), 0.95);
  ASSERT_NE(faded->superview(), nullptr);
  os::ui::Driver::advance(0.3);
  EXPECT_EQ(faded->superview(), nullptr);
}

TEST_F(Tips, WithoutARootControllerNoTipIsShown) {
  window->setRootViewController(nullptr);
  EXPECT_EQ(KYLoginSuccessTipView::showOnTopWithNick(std::string("a"), true), nullptr);
  EXPECT_EQ(KYTempAccountLoginSuccessTipView::showOnTopAnimated(true), nullptr);
}

TEST_F(Tips, TappingTheTemporaryAccountTipOpensTheUserCentre) {
  logIn(1, std::nullopt);
  ReZuzIravurev::setCurrentLoginType(-1);
  Ref<KYTempAccountLoginSuccessTipView> tip = KYTempAccountLoginSuccessTipView::showOnTopAnimated(true);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->leftTipLabel()->text(), "当前账号为试玩账号，");
  EXPECT_EQ(tip->rightTipLabel()->text(), "请完善账号");
  EXPECT_EQ(tip->frame(), os::ui::Rect(7, 10, 306, 75));
  os::ui::Driver::advance(0.5);
  ASSERT_TRUE(os::ui::Driver::tap(tip.get()));
  os::ui::Driver::advance(0);
  KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController();
  ASSERT_NE(container, nullptr);
  auto* centre = dynamic_cast<KYUserCenterViewController*>(container->rootViewController());
  ASSERT_NE(centre, nullptr);
  EXPECT_EQ(centre->userCenterType(), 0);
  EXPECT_EQ(centre->loginType(), -1);
  EXPECT_FALSE(container->dismissButton()->isHidden());
  // The tip stays until its timer removes it.
  EXPECT_NE(tip->superview(), nullptr);
}

class CancelRecorder : public os::Object, public KYLoginLoadingTipViewDelegate {
 public:
  void loginDidTriggerCancel(KYLoginLoadingTipView* tip) override { cancelled.push_back(tip); }
  std::vector<KYLoginLoadingTipView*> cancelled;
};

TEST_F(Tips, TheLoggingInTipsTextAndCancelButton) {
  Ref<KYLoginLoadingTipView> tip = os::make<KYLoginLoadingTipView>(std::string("阿明"), true, nullptr);
  EXPECT_EQ(tip->textLabel()->text(), "试玩账号 正在登录...");
  tip->setNick(std::string(""), false);
  EXPECT_EQ(tip->textLabel()->text(), "正在登录...");
  tip->setNick(std::string("阿明"), false);
  EXPECT_EQ(tip->textLabel()->text(), "阿明 正在登录...");
  tip->showInView(window.get(), false);
  EXPECT_EQ(tip->frame(), os::ui::Rect(10, 200, 300, 80));
  ASSERT_TRUE(os::ui::Driver::tap(tip->cancelButton()));  // no delegate: nothing
  Ref<CancelRecorder> recorder = os::make<CancelRecorder>();
  tip->setDelegate(recorder.get());
  ASSERT_TRUE(os::ui::Driver::tap(tip->cancelButton()));
  EXPECT_EQ(recorder->cancelled, (std::vector<KYLoginLoadingTipView*>{tip.get()}));
  tip->hideAnimated(true);
  os::ui::Driver::advance(0.5);
  EXPECT_EQ(tip->superview(), nullptr);
}

}  // namespace

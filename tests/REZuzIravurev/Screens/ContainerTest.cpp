// The screen container through the driver on the manual clock: its frames for each device and
// orientation, replacing and re-showing, its two closing paths with what the game hears and when
// its gestures come back, the dismiss button's flag and the logging-in tip in place of the page.
#include "REZuzIravurev/Screens/KYLoginTipViews.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/values/Object.h"
#include "tests/REZuzIravurev/Screens/ScreenTestSupport.h"

namespace {

using os::Ref;
using os::ui::Rect;
using screentest::DeviceRow;

class ContainerRows : public screentest::ScreenTest, public ::testing::WithParamInterface<DeviceRow> {
 protected:
  void SetUp() override {
    useDevice(GetParam().pad);
    screentest::ScreenTest::SetUp();
    ReZuzIravurev::defaultPlatform().KySetScreenOrientation(GetParam().orientation);
  }
};

struct Frames {
  Rect view, content, dismiss;
};

Frames expectedFrames(const DeviceRow& row) {
  // W x H: 320 x 480 on the phone, 768 x 1024 on the tablet (portrait bounds).
  if (!row.pad)
    return row.orientation == 1 ? Frames{Rect(0, 0, 320, 480), Rect(10, 17, 300, 446), Rect(274, 11, 42, 42)}
                                : Frames{Rect(0, 0, 480, 320), Rect(17, 10, 446, 300), Rect(427, 3, 42, 42)};
  return row.orientation == 1 ? Frames{Rect(0, 0, 768, 1024), Rect(59, 237, 650, 550), Rect(681, 223, 42, 42)}
                              : Frames{Rect(0, 0, 1024, 768), Rect(187, 109, 650, 550), Rect(810, 95, 42, 42)};
}

TEST_P(ContainerRows, LiesOverTheGameWithItsContentAreaAndDismissButtonWhereTheTableSays) {
  Ref<os::ui::ViewController> page = os::ui::ViewController::make();
  Ref<KYSDKRootViewController> container = showContainer(page);
  const Frames want = expectedFrames(GetParam());
  EXPECT_EQ(container->view()->frame(), want.view);
  EXPECT_EQ(container->hitTestView()->frame(), Rect(0, 0, want.view.size.width, want.view.size.height));
  EXPECT_EQ(container->contentController()->view()->frame(), want.content);
  EXPECT_EQ(container->dismissButton()->frame(), want.dismiss);
  EXPECT_EQ(container->dismissButton()->imageForState(os::ui::kControlStateNormal)->name(), "ReZuzIravurev_Resources_3.bundle/common_dismissbutton.png");
  // The backdrop is black at half alpha, the content area rounded and clipping; the page is the
  // root of the content's stack; the container is the game view's top subview and current.
  EXPECT_EQ(container->view()->backgroundColor(), os::ui::Color::rgba(0, 0, 0, 0.5));
  EXPECT_TRUE(container->contentController()->view()->clipsToBounds());
  EXPECT_EQ(container->contentController()->topViewController(), page.get());
  EXPECT_EQ(game->view()->subviews().back().get(), container->view());
  EXPECT_EQ(KYSDKRootViewController::currentSDKRootViewController(), container.get());
  EXPECT_FALSE(gameGesturesOn());
  // iPad: the keyboard lifts the page by 406 in both orientations; the phone's by orientation.
  EXPECT_EQ(KYBaseViewController::getKeyboardMaxHeight(),
            GetParam().pad ? 406 : (GetParam().orientation == 1 ? 252 : 198));
}

INSTANTIATE_TEST_SUITE_P(Devices, ContainerRows, ::testing::ValuesIn(screentest::kDeviceRows), screentest::rowName);

class Container : public screentest::ScreenTest {};

TEST_F(Container, ANewContainerReplacesTheCurrentOneAndKeepsTheGamesGesturesOff) {
  Ref<KYSDKRootViewController> first = showContainer();
  os::Weak<KYSDKRootViewController> firstAlive(first);
  first.reset();
  Ref<KYSDKRootViewController> second = showContainer();
  EXPECT_EQ(KYSDKRootViewController::currentSDKRootViewController(), second.get());
  // The replaced container's deferred dismissal removed it and let go of it; the new one keeps
  // the game's gestures off.
  EXPECT_TRUE(firstAlive.expired());
  EXPECT_EQ(game->view()->subviews().back().get(), second->view());
  EXPECT_FALSE(gameGesturesOn());

  // Showing the current container again changes nothing.
  second->show();
  os::ui::Driver::advance(1);
  EXPECT_EQ(KYSDKRootViewController::currentSDKRootViewController(), second.get());
  EXPECT_EQ(second->view()->superview(), game->view());
}

TEST_F(Container, TheDismissButtonTellsTheGameBeforeTheContainerGoes) {
  Ref<KYSDKRootViewController> container = showContainer();
  std::vector<std::string> seen;
  os::Subscription login = os::NotificationCenter::defaultCenter().observe(
      kKyCPLoginNotification, nullptr, [&](const os::Notification& n) {
        seen.push_back("login " + n.userInfo.dump() + (container->view()->superview() ? " shown" : " gone"));
      });
  ASSERT_TRUE(os::ui::Driver::tap(container->dismissButton()));
  EXPECT_EQ(seen, (std::vector<std::string>{R"(login {"error_code":-12} shown)"}));
  os::ui::Driver::advance(0);
  EXPECT_EQ(container->view()->superview(), nullptr);
  EXPECT_EQ(KYSDKRootViewController::currentSDKRootViewController(), nullptr);
  EXPECT_TRUE(gameGesturesOn());
}

TEST_F(Container, TheCloseNoticePostsTheLeaveNoticeOnceThenRemovesTheContainer) {
  Ref<KYSDKRootViewController> container = showContainer();
  std::vector<std::string> seen;
  os::Subscription leave = os::NotificationCenter::defaultCenter().observe(
      kKyCPLeaveSettingNotification, nullptr,
      [&](const os::Notification&) { seen.push_back(container->view()->superview() ? "leave shown" : "leave gone"); });
  EXPECT_EQ(ReZuzIravurev::defaultPlatform().KySendCloseSettingView(), 0);
  EXPECT_TRUE(seen.empty());  // from the main queue
  os::ui::Driver::advance(0);
  os::ui::Driver::advance(0);
  EXPECT_EQ(seen, (std::vector<std::string>{"leave shown"}));
  EXPECT_EQ(container->view()->superview(), nullptr);
  EXPECT_EQ(KYSDKRootViewController::currentSDKRootViewController(), nullptr);
  EXPECT_TRUE(gameGesturesOn());
}

TEST_F(Container, ClosingWithoutAContainerStillTellsTheGame) {
  int posts = 0;
  os::Subscription login = os::NotificationCenter::defaultCenter().observe(
      kKyCPLoginNotification, nullptr, [&](const os::Notification& n) { posts += n.userInfo["error_code"] == -12; });
  Ref<KYBaseViewController> page = os::make<KYBaseViewController>();
  page->closeWithNotfication();
  EXPECT_EQ(posts, 1);
}

TEST_F(Container, TheDismissButtonFollowsItsFlag) {
  Ref<KYSDKRootViewController> container = os::make<KYSDKRootViewController>(os::ui::ViewController::make());
  EXPECT_FALSE(container->dismissButton()->isHidden());
  container->setHideDismissButton(true);
  EXPECT_TRUE(container->dismissButton()->isHidden());
  container->setHideDismissButton(true);
  EXPECT_TRUE(container->hideDismissButton());
  EXPECT_TRUE(container->dismissButton()->isHidden());
  container->setHideDismissButton(false);
  EXPECT_FALSE(container->dismissButton()->isHidden());
  EXPECT_EQ(container->dismissButtonPositionType(), 0);
}

TEST_F(Container, TheLoggingInTipShowsInPlaceOfThePageAndIsUsedAgain) {
  Ref<KYSDKRootViewController> container = os::make<KYSDKRootViewController>(os::ui::ViewController::make());
  // Shown first when not current.
  container->showLoginLoadingTipViewWithNick(std::string("阿明"), false);
  EXPECT_EQ(KYSDKRootViewController::currentSDKRootViewController(), container.get());
  KYLoginLoadingTipView* tip = container->loginLoadingTipView();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(container->contentController()->view()->isHidden());
  EXPECT_EQ(tip->superview(), container->view());
  EXPECT_EQ(tip->textLabel()->text(), "阿明 正在登录...");
  EXPECT_EQ(tip->center(), (os::ui::Point{160, 240}));
  EXPECT_EQ(tip->alpha(), 1);  // the model value; it fades in over 0.5 s
  container->hideLoginLoadingTipView();
  EXPECT_FALSE(container->contentController()->view()->isHidden());
  EXPECT_EQ(tip->superview(), nullptr);
  container->showLoginLoadingTipViewWithNick(std::nullopt, true);
  EXPECT_EQ(container->loginLoadingTipView(), tip);
  EXPECT_EQ(tip->textLabel()->text(), "试玩账号 正在登录...");
}

}  // namespace

// The older settings window over the game: its three modes and how each closes, the box's size
// and parts for the status bar's orientation, the tab switch with the forum's page, the overlay's
// turns, and the welcome banner with its reminder box.
#include <numbers>

#include "os/ui/Canvas.h"
#include "os/ui/Screen.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzOlderPages.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzPostsViewController.h"
#include "REZuzIravurev/Forum/Older/KYDisuzThreadViewController.h"
#include "REZuzIravurev/Screens/KYPayBasicViewController.h"
#include "REZuzIravurev/UserCenter/Older/KYPerfectOlderPages.h"
#include "tests/REZuzIravurev/OlderWindow/OlderWindowFixture.h"

namespace {

using olderwindow::OlderWindowTest;
using os::ui::Rect;
using os::ui::Transform;

// The session decides what initWithMainView opens, so a test calls logInAs before it builds an
// overlay: no login gives a window that closes by itself, a full account the my-account page, a
// temporary one the upgrade. overGame then puts the overlay on the key window, and Driver::advance
// moves the clock on to the closing times the tests check. Whether the game was told is read from
// the fixture's count of kKyCPLeaveSettingNotification, which separates a quiet close from the
// others.
class OlderSettingsWindow : public OlderWindowTest {
 protected:
  // A page standing for one another part of the kit provides.
  static os::Ref<os::ui::ViewController> standIn(int tag) {
    // A plain ViewController has no type of its own to cast to, so the tag on its view is what a
    // test recognises it by.
    os::Ref<os::ui::ViewController> page = os::ui::ViewController::make();
    page->view()->setTag(tag);
    return page;
  }
  // Compares the four turning and scaling terms and leaves the translation out. The tolerance is
  // needed because the cosine of pi / 2 in doubles is about 6e-17, not 0. Angles a full turn apart
  // compare equal.
  static bool near(const Transform& a, const Transform& b) {
    return std::abs(a.a - b.a) < 1e-9 && std::abs(a.b - b.b) < 1e-9 && std::abs(a.c - b.c) < 1e-9 &&
           std::abs(a.d - b.d) < 1e-9;
  }
  // Advancing by 0 gives the overlay its chance to react to the new orientation before the caller
  // reads its transform, without bringing any timer nearer.
  static void turnStatusBar(int orientation) {
    os::ui::Application::shared().setStatusBarOrientation(orientation);
    os::ui::Driver::advance(0);
  }
};

TEST_F(OlderSettingsWindow, WithoutALoginTheAccountCentreClosesAfterAMomentTellingTheGame) {
  os::Ref<KYSettingMainView> centre = overGame(KYSettingMainView::initWithMainView());
  // Still open at 0.25 s and gone at 0.35 s, so the closing delay is pinned between the two.
  os::ui::Driver::advance(0.25);
  EXPECT_EQ(centre->superview(), window.get());
  os::ui::Driver::advance(0.1);
  EXPECT_EQ(centre->superview(), nullptr);
  EXPECT_EQ(count(kKyCPLeaveSettingNotification), 1);
  // The purchase window closes as quietly.
  os::Ref<KYSettingMainView> pay = overGame(KYSettingMainView::initWithPayInfo(KyBuyInfo::make()));
  // There is still no login here. The count below stays at the 1 left by the account centre, which
  // shows that the purchase window posted nothing.
  os::ui::Driver::advance(0.35);
  EXPECT_EQ(pay->superview(), nullptr);
  EXPECT_EQ(count(kKyCPLeaveSettingNotification), 1);
}

TEST_F(OlderSettingsWindow, TheFullAccountsWindowLaysItsBoxOutAndItsCloseButtonClosesQuietly) {
  logInAs(olderwindow::kFull, false);
  KYSettingMainViewController::pages().forum = [] { return standIn(7001); };
  os::Ref<KYSettingMainView> overlay = overGame(KYSettingMainView::initWithMainView());
  const Rect app = os::ui::Screen::applicationFrame();
  EXPECT_EQ(overlay->tag(), KYSettingWindowTag);
  EXPECT_EQ(overlay->mainViewFrame(), Rect(0, 0, app.size.width, app.size.height));
  EXPECT_EQ(overlay->satbar(), KYSettingMainView::kPortrait);
  KYSettingMainViewController* box = overlay->theSettingView();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isHorizontal());
  // The 14 is half the height of the logo strip, so box and logo are centred together. In a frame
  // of 320 by 480 the box is at x = 9 and y = 21 + 14 = 35; the logo then starts 7 points from the
  // top and the box ends at 473, 7 points from the bottom.
  const Rect boxFrame((app.size.width - 302) / 2, (app.size.height - 438) / 2 + 14, 302, 438);
  EXPECT_EQ(box->view()->frame(), boxFrame);
  // In the box's own coordinates: the negative y puts the strip on top of the box with its lower
  // edge touching it, and 9 points stay free on both sides (9 + 284 + 9 = 302).
  EXPECT_EQ(box->imageViewLogo()->frame(), Rect(9, -28, 284, 28));
  ASSERT_NE(box->swithchBarMain(), nullptr);
  EXPECT_FALSE(box->swithchBarMain()->isHidden());
  // The bar leaves one point of the box free at the left, right and bottom: 1 + 300 + 1 = 302 and
  // 382 + 55 + 1 = 438.
  EXPECT_EQ(box->swithchBarMain()->frame(), Rect(1, 382, 300, 55));
  EXPECT_EQ(box->swithchBarMain()->buttons().size(), 2u);
  ASSERT_NE(dynamic_cast<KYMYAccountViewController*>(box->topViewController()), nullptr);

  os::ui::View* close = overlay->viewWithTag(KYSettingMainView::kCloseButtonTag);
  ASSERT_NE(close, nullptr);
  // These are overlay coordinates. The button's right edge is 8 points inside the box's, its top
  // is level with the top of the logo strip, and its 30 points reach 2 points into the box.
  EXPECT_EQ(close->frame(), Rect(boxFrame.maxX() - 38, boxFrame.minY() - 28, 30, 30));
  os::ui::View* message = overlay->viewWithTag(KYSettingMainView::kMessageViewTag);
  ASSERT_NE(message, nullptr);
  // Centred across, but not down: the offset is taken from 120 while the view is 87 high, so its
  // middle lies 16.5 points above the middle of the frame.
  EXPECT_EQ(message->frame(), Rect((app.size.width - 162) / 2, (app.size.height - 120) / 2, 162, 87));
  // The older forum pages find the window by its tag.
  EXPECT_EQ(window->viewWithTag(KYSettingWindowTag), overlay.get());

  // The forum tab and back.
  ASSERT_TRUE(os::ui::Driver::tap(box->swithchBarMain()->buttons()[1].get()));
  EXPECT_EQ(box->topViewController()->view()->tag(), 7001);
  EXPECT_EQ(box->selectIndex(), 1);
  ASSERT_TRUE(os::ui::Driver::tap(box->swithchBarMain()->buttons()[0].get()));
  ASSERT_NE(dynamic_cast<KYMYAccountViewController*>(box->topViewController()), nullptr);
  // Coming back replaces the forum page instead of stacking the account page over it, so switching
  // tabs does not make the controller stack grow.
  EXPECT_EQ(box->viewControllers().size(), 1u);

  ASSERT_TRUE(os::ui::Driver::tap(close));
  os::ui::Driver::advance(0.5);
  EXPECT_EQ(overlay->superview(), nullptr);
  EXPECT_EQ(count(kKyCPLeaveSettingNotification), 0);
}

TEST_F(OlderSettingsWindow, ThePaymentPageItEmbedsClosesTheWindowWhenItCloses) {
  logInAs(olderwindow::kFull, false);
  os::Ref<KyBuyInfo> purchase = KyBuyInfo::make();
  purchase->setCooOrderSerial(std::string("ORD-7"));
  purchase->setProductPrice(600);
  os::Ref<KYSettingMainView> overlay = overGame(KYSettingMainView::initWithPayInfo(purchase));
  KYSettingMainViewController* box = overlay->theSettingView();
  ASSERT_NE(box, nullptr);
  auto* page = dynamic_cast<KYPayBasicViewController*>(box->topViewController());
  ASSERT_NE(page, nullptr);
  // The page is shown inside the window, not presented: its close is the window's, as quiet as
  // the window's own close button.
  EXPECT_EQ(page->presentingViewController(), nullptr);
  // Calls the page's own cancel handler for its payment view. With nobody presenting the page
  // there is nothing to dismiss, so the page has to reach the window to close it.
  page->thirdPartyLoginDidCancel(page->payView());
  os::ui::Driver::advance(0.5);
  EXPECT_EQ(overlay->superview(), nullptr);
  EXPECT_EQ(count(kKyCPLeaveSettingNotification), 0);
}

// What the client installs at start-up gives the window's forum tab the older post list, and the
// older pages' switch-bar slot reaches the window's bar.
TEST_F(OlderSettingsWindow, TheInstalledOlderForumIsTheWindowsForumTab) {
  // Fills slots shared by the whole process, before the window is built and its forum tab tapped.
  // The end of this test empties them again.
  KYDiscuzOlderPages::install();
  logInAs(olderwindow::kFull, false);
  os::Ref<KYSettingMainView> overlay = overGame(KYSettingMainView::initWithMainView());
  KYSettingMainViewController* box = overlay->theSettingView();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(os::ui::Driver::tap(box->swithchBarMain()->buttons()[1].get()));
  EXPECT_NE(dynamic_cast<KYDiscuzPostsViewController*>(box->topViewController()), nullptr);
  ASSERT_TRUE(KYDiscuzOlderPages::shared().switchBar);
  // The slot takes the box and whether the bar is to be shown: false hides it, true brings it
  // back.
  KYDiscuzOlderPages::shared().switchBar(*box, false);
  EXPECT_TRUE(box->swithchBarMain()->isHidden());
  KYDiscuzOlderPages::shared().switchBar(*box, true);
  EXPECT_FALSE(box->swithchBarMain()->isHidden());
  EXPECT_TRUE(KYDiscuzOlderPages::shared().thread);
  EXPECT_TRUE(KYDiscuzOlderPages::shared().newPost);
  // Settles before the slots are emptied, so that work begun by the opened post list does not meet
  // them empty.
  settle();
  // The window fixture's TearDown resets KYSettingMainViewController::pages() but names neither of
  // these two, so the test puts them back itself.
  KYDiscuzOlderPages::shared() = KYDiscuzOlderPages();
  KYDisuzThreadViewController::personalPage() = nullptr;
}

TEST_F(OlderSettingsWindow, ATemporaryAccountGetsTheUpgradeWithoutTheSwitchBarAndTheCloseRequestTellsTheGame) {
  logInAs(olderwindow::kGuest, true);
  os::Ref<KYSettingMainView> overlay = overGame(KYSettingMainView::initWithMainView());
  KYSettingMainViewController* box = overlay->theSettingView();
  ASSERT_NE(box, nullptr);
  EXPECT_NE(dynamic_cast<KYPerfectInfoViewController*>(box->topViewController()), nullptr);
  EXPECT_TRUE(box->swithchBarMain()->isHidden());
  // The overlay is reached by the notification's name alone. Unlike its close button, this way out
  // tells the game, and it needs no time on the clock.
  os::NotificationCenter::defaultCenter().post(KYCloseSettingViewNotice);
  os::ui::Driver::advance(0);
  EXPECT_EQ(overlay->superview(), nullptr);
  EXPECT_EQ(count(kKyCPLeaveSettingNotification), 1);
}

TEST_F(OlderSettingsWindow, TheBoxTakesItsSizeFromTheDeviceAndTheStatusBar) {
  struct Row {
    int orientation;
    os::ui::Size box;
    bool horizontal;
    double turn;
  };
  logInAs(olderwindow::kFull, false);
  // The turn is the angle the overlay is expected to have. Landscape left is written as three
  // quarters of a turn, which gives the same matrix terms as a quarter turn back.
  for (const Row& row : {Row{os::ui::kOrientationPortrait, {302, 438}, false, 0},
                         Row{os::ui::kOrientationPortraitUpsideDown, {302, 438}, false, std::numbers::pi},
                         Row{os::ui::kOrientationLandscapeRight, {460, 276}, true, std::numbers::pi / 2},
                         Row{os::ui::kOrientationLandscapeLeft, {460, 276}, true, std::numbers::pi * 3 / 2}}) {
    SCOPED_TRACE(row.orientation);
    // The orientation is set before the overlay is built because the box takes its size on
    // creation. An open overlay does not change between portrait and landscape, so every row needs
    // a new one.
    turnStatusBar(row.orientation);
    os::Ref<KYSettingMainView> overlay = overGame(KYSettingMainView::initWithMainView());
    KYSettingMainViewController* box = overlay->theSettingView();
    EXPECT_EQ(box->view()->bounds().size, row.box);
    EXPECT_EQ(box->isHorizontal(), row.horizontal);
    EXPECT_TRUE(near(overlay->transform(), Transform::rotation(row.turn)));
    auto* page = dynamic_cast<KYMYAccountViewController*>(box->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->view()->bounds().size, row.box);
    // For the portrait box this is y = 438 - 56 = 382 and a width of 300; for the landscape box y
    // = 276 - 56 = 220 and a width of 458.
    EXPECT_EQ(box->swithchBarMain()->frame(), Rect(1, row.box.height - 56, row.box.width - 2, 55));
    // The frame: the title strip across the top, the borders below it.
    const std::vector<os::Ref<os::ui::View>>& pieces = box->boxFrameViews();
    // The count guards the indexing below. The side border starts under the 46-point title strip,
    // so it is 392 high in portrait and 230 in landscape, and the bottom border crosses its last 3
    // points.
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[1]->frame(), Rect(0, 0, row.box.width, 46));
    EXPECT_EQ(pieces[3]->frame(), Rect(row.box.width - 3, 46, 3, row.box.height - 46));
    EXPECT_EQ(pieces[4]->frame(), Rect(0, row.box.height - 3, row.box.width, 3));
    // Taken off so that the next row's overlay is the only one on the window.
    overlay->removeFromSuperview();
  }
}

TEST_F(OlderSettingsWindow, APortraitOverlayTurnsBetweenThePortraitsOnlyAndALandscapeOneBetweenTheLandscapes) {
  logInAs(olderwindow::kFull, false);
  os::Ref<KYSettingMainView> portrait = overGame(KYSettingMainView::initWithMainView());
  turnStatusBar(os::ui::kOrientationPortraitUpsideDown);
  EXPECT_TRUE(near(portrait->transform(), Transform::rotation(std::numbers::pi)));
  turnStatusBar(os::ui::kOrientationPortrait);
  EXPECT_TRUE(near(portrait->transform(), Transform::identity()));
  // An overlay opened in portrait ignores a landscape status bar and keeps the turn it had, here
  // none.
  turnStatusBar(os::ui::kOrientationLandscapeLeft);
  EXPECT_TRUE(near(portrait->transform(), Transform::identity()));
  portrait->removeFromSuperview();

  // The status bar is still landscape left from the step above, and that is what makes this second
  // overlay a landscape one.
  os::Ref<KYSettingMainView> landscape = overGame(KYSettingMainView::initWithMainView());
  EXPECT_EQ(landscape->satbar(), KYSettingMainView::kLandscape);
  turnStatusBar(os::ui::kOrientationLandscapeRight);
  EXPECT_TRUE(near(landscape->transform(), Transform::rotation(std::numbers::pi / 2)));
  // The same rule the other way round: portrait is ignored, so the quarter turn of landscape right
  // stays.
  turnStatusBar(os::ui::kOrientationPortrait);
  EXPECT_TRUE(near(landscape->transform(), Transform::rotation(std::numbers::pi / 2)));
}

TEST_F(OlderSettingsWindow, TheWelcomeBannerCutsALongNameAndTheNoticeClosesItselfQuietly) {
  struct Row {
    std::optional<std::string> nick;
    bool cut;
  };
  const std::string wide = "一位名字非常非常非常非常非常长的玩家";
  // The rows are a name too wide for its label, one that fits, and no nick name, for which the
  // banner shows the account's user name.
  for (const Row& row : {Row{wide, true}, Row{std::string("晨星"), false}, Row{std::nullopt, false}}) {
    SCOPED_TRACE(row.nick.value_or("(none)"));
    logInAs(olderwindow::kFull, false);
    ReZuzIravurev::setNickname(row.nick);
    os::Ref<KYSettingMainView> notice = overGame(KYSettingMainView::initWithMessageShow(false));
    EXPECT_FALSE(notice->isUserInteractionEnabled()) << "the game keeps its touches";
    os::ui::ImageView* banner = notice->messageView();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->frame(), Rect(10, 6, 300, 54));
    ASSERT_EQ(banner->subviews().size(), 2u);
    auto* name = dynamic_cast<os::ui::Label*>(banner->subviews()[0].get());
    auto* welcome = dynamic_cast<os::ui::Label*>(banner->subviews()[1].get());
    const std::string shownName = row.nick.value_or(olderwindow::kFull.userName);
    // The text is expected whole even for the wide name: the cut is made by the label's width, not
    // by shortening the string.
    EXPECT_EQ(name->text(), shownName);
    const double measured = os::ui::measureText(shownName, os::ui::Font::system(12)).width;
    // A name that fits gets its measured width in the 12-point system font; the wide one is held
    // at 150.
    EXPECT_EQ(name->frame().size.width, row.cut ? 150 : measured);
    // For the cut name the second term is (300 - 75 - 150) / 2 = 37.5, so 115 wins and the name
    // starts there.
    EXPECT_EQ(name->frame().origin.x, std::max(115.0, (300 - 75 - name->frame().size.width) / 2));
    EXPECT_EQ(welcome->text(), " ,欢迎回来。");
    EXPECT_EQ(welcome->frame(), Rect(name->frame().maxX(), 20, 72, 13));
    // Just past the banner's three seconds. Without a reminder box there is nothing left to show,
    // so the whole notice goes with the banner.
    os::ui::Driver::advance(3.05);
    EXPECT_EQ(notice->superview(), nullptr);
    EXPECT_EQ(count(kKyCPLeaveSettingNotification), 0);
  }
}

TEST_F(OlderSettingsWindow, TheReminderBoxClosesOrTurnsIntoTheUpgradeWindow) {
  logInAs(olderwindow::kGuest, true);
  // "关闭" once the banner has gone closes the notice, telling the game.
  os::Ref<KYSettingMainView> notice = overGame(KYSettingMainView::initWithMessageShow(true));
  EXPECT_EQ(notice->bounds().size, (os::ui::Size{289, 159}));
  EXPECT_TRUE(notice->isUserInteractionEnabled());
  ASSERT_NE(os::ui::Driver::findByText("当前为临时账号，完善账号以保障安全，并解锁多设备登录功能。"), nullptr);
  // The same three seconds as in the plain notice, but here only the banner goes and the notice
  // stays for its reminder.
  os::ui::Driver::advance(3.05);
  EXPECT_EQ(notice->messageView(), nullptr);
  EXPECT_EQ(notice->superview(), window.get()) << "the reminder stays for 10 s";
  ASSERT_TRUE(os::ui::Driver::tap(os::ui::Driver::findByText("关闭")));
  os::ui::Driver::advance(0);
  EXPECT_EQ(notice->superview(), nullptr);
  EXPECT_EQ(count(kKyCPLeaveSettingNotification), 1);

  // "完善账号" turns the notice into the upgrade window, which the notice's timers leave open.
  os::Ref<KYSettingMainView> again = overGame(KYSettingMainView::initWithMessageShow(true));
  // Tapped while the banner's and the reminder's timers are both still running. The 11 s that
  // follow outlast the 3 s and the 10 s, so a timer that still closed the notice would show here.
  ASSERT_TRUE(os::ui::Driver::tap(os::ui::Driver::findByText("完善账号")));
  os::ui::Driver::advance(11);
  EXPECT_EQ(again->superview(), window.get());
  // The overlay is the same object as the notice: it has taken on the window's tag, a box and a
  // close button, and has let go of its reminder.
  EXPECT_EQ(again->tag(), KYSettingWindowTag);
  EXPECT_FALSE(again->isCloseNotice());
  ASSERT_NE(again->theSettingView(), nullptr);
  EXPECT_NE(dynamic_cast<KYPerfectInfoViewController*>(again->theSettingView()->topViewController()), nullptr);
  EXPECT_TRUE(again->theSettingView()->swithchBarMain()->isHidden());
  EXPECT_NE(again->viewWithTag(KYSettingMainView::kCloseButtonTag), nullptr);
  EXPECT_EQ(again->reminderView(), nullptr);
}

}  // namespace

namespace {

// On a tablet the box keeps its portrait size in every orientation; in landscape it only says so.
class OlderSettingsWindowOnATablet : public OlderWindowTest {
 protected:
  void SetUp() override {
    // The device is chosen before the base SetUp, so whatever that sets up already finds a tablet.
    useDevice(true);
    OlderWindowTest::SetUp();
  }
};

TEST_F(OlderSettingsWindowOnATablet, TheBoxKeepsItsPortraitSizeAndIsMarkedLandscapeInLandscape) {
  logInAs(olderwindow::kFull, false);
  for (int orientation : {os::ui::kOrientationPortrait, os::ui::kOrientationLandscapeLeft}) {
    SCOPED_TRACE(orientation);
    os::ui::Application::shared().setStatusBarOrientation(orientation);
    os::Ref<KYSettingMainView> overlay = overGame(KYSettingMainView::initWithMainView());
    KYSettingMainViewController* box = overlay->theSettingView();
    EXPECT_EQ(box->view()->bounds().size, (os::ui::Size{302, 438}));
    // Only the mark follows the status bar. Code that takes the box's size from isHorizontal()
    // would go wrong on a tablet, where the size stays 302 by 438.
    EXPECT_EQ(box->isHorizontal(), orientation == os::ui::kOrientationLandscapeLeft);
    auto* page = dynamic_cast<KYMYAccountViewController*>(box->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->view()->bounds().size, (os::ui::Size{302, 438}));
    overlay->removeFromSuperview();
  }
}

}  // namespace

// The older my-account page in a box of the older window against the account fake: what it shows
// once the account has loaded, the game strip (also of 20,000 games), its buttons, the session it
// completes after an upgrade, and a failed load.
#include <filesystem>

#include "REZuzIravurev/UserCenter/KYMySettingViewController.h"
#include "REZuzIravurev/UserCenter/KYMyOrdersViewController.h"
#include "REZuzIravurev/Utility/KYImageViewWebCache.h"
#include "tests/REZuzIravurev/OlderWindow/OlderWindowFixture.h"

namespace {

using olderwindow::OlderWindowTest;
using os::ui::Rect;

class OlderMyAccountPage : public OlderWindowTest {};

TEST_F(OlderMyAccountPage, ShowsTheLoadedAccountAndLaysTheGamesAlongTheStrip) {
  logInAs(olderwindow::kFull, false);
  os::Ref<KYMYAccountViewController> page = KYMYAccountViewController::initWithType(false);
  os::Ref<KYSettingMainViewController> box = KYSettingMainViewController::initWithRootViewController(page);
  box->view();
  EXPECT_EQ(page->view()->frame().size, (os::ui::Size{302, 438}));
  KYMyAccountView* view = page->accountView();
  os::ui::Button* settings = view->settingTopView()->buttonLeft();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->isEnabled()) << "usable only once the account is there";
  box->view()->setTag(kBoxTag);
  window->addSubview(os::Ref<os::ui::View>(box->view()));
  ASSERT_TRUE(loaded(page.get()));
  EXPECT_TRUE(settings->isEnabled());
  EXPECT_EQ(view->settingTopView()->labelTitle()->text(), "我的账号");
  EXPECT_EQ(view->labelName()->text(), "晨星");
  EXPECT_EQ(view->labelCredit()->text(), "积分120");
  EXPECT_TRUE(view->buttonCheck()->isHidden()) << "the orders stay hidden by default";
  EXPECT_EQ(view->buttonQuit()->frame(), Rect(21, 233, 260, 44));

  // Six games: the strip scrolls over 6 x 72 points; an entry listed twice shares its first place.
  EXPECT_EQ(view->scrollMain()->contentSize(), (os::ui::Size{432, 65}));
  std::vector<double> xs;
  for (const os::Ref<os::ui::View>& icon : view->scrollMain()->subviews())
    if (icon->frame().size == os::ui::Size{46, 46}) xs.push_back(icon->frame().origin.x);
  EXPECT_EQ(xs, (std::vector<double>{0, 72, 144, 0, 288, 360}));
  // The avatar and the first icon arrive from the image host.
  ASSERT_TRUE(settleUntil([&] {
    os::ui::Driver::advance(0.05);
    return view->imageMyAvatar()->image() && view->imageMyAvatar()->image()->size() == os::ui::Size{64, 64};
  }));

  // The settings button opens the account settings on the loaded account itself.
  ASSERT_TRUE(os::ui::Driver::tap(settings));
  os::ui::Driver::advance(1);
  auto* settingsPage = dynamic_cast<KYMySettingViewController*>(box->topViewController());
  ASSERT_NE(settingsPage, nullptr);
  // Back on the personal page, it is the only page again.
  box->popViewController(false);
  EXPECT_EQ(box->viewControllers().size(), 1u);
}

TEST_F(OlderMyAccountPage, ThreeGamesDoNotScrollBeyondTheStripAndTheLandscapeBoxIsWide) {
  os::ui::Application::shared().setStatusBarOrientation(os::ui::kOrientationLandscapeRight);
  logInAs(olderwindow::kMail, false);
  os::Ref<KYMYAccountViewController> page = KYMYAccountViewController::initWithType(false);
  os::Ref<KYSettingMainViewController> box = showInBox(page);
  EXPECT_TRUE(box->isHorizontal());
  EXPECT_EQ(page->view()->frame().size, (os::ui::Size{460, 276}));
  EXPECT_EQ(page->accountView()->scrollViewBg()->frame(), Rect(0, 46, 460, 175));
  ASSERT_TRUE(loaded(page.get()));
  EXPECT_EQ(page->accountView()->scrollMain()->contentSize(), (os::ui::Size{262, 65}));
  // Opened from the window, the page leaves the session as it was.
  EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kFullAccount);
  EXPECT_EQ(ReZuzIravurev::userName(), std::optional<std::string>(olderwindow::kMail.userName));
  EXPECT_EQ(count(kKyCPUserImproveAccount), 0);
}

// After an upgrade the loaded account completes the session, named by its e-mail address when it
// has one, else by its phone number.
TEST_F(OlderMyAccountPage, AfterAnUpgradeTheLoadedAccountCompletesTheSession) {
  struct Row {
    olderwindow::Account account;
    const char* userName;
    const char* nickName;
  };
  for (const Row& row : {Row{olderwindow::kMail, "mail@vorta.example", "邮箱玩家"},
                         Row{olderwindow::kPhone, "13900139000", "手机玩家"}}) {
    SCOPED_TRACE(row.userName);
    posted.clear();
    objects.clear();
    logInAs(row.account, true);
    os::Ref<KYMYAccountViewController> page = KYMYAccountViewController::initWithType(true);
    os::Ref<KYSettingMainViewController> box = showInBox(page);
    ASSERT_TRUE(loaded(page.get()));
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kFullAccount);
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginType(), 0);
    EXPECT_EQ(ReZuzIravurev::userName(), std::optional<std::string>(row.userName));
    EXPECT_EQ(ReZuzIravurev::nickName(), std::optional<std::string>(row.nickName));
    os::Ref<os::Array> remembered = ReZuzIravurev::defaultPlatform().readAccountList();
    ASSERT_TRUE(remembered && remembered->count() > 0);
    auto* first = os::as<os::Dictionary>(remembered->at(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(os::textOf(first->object("KR_Platform_UserID")), row.account.userId);
    EXPECT_EQ(os::textOf(first->object("KR_Platform_UserName")), row.userName);
    ASSERT_EQ(posted, (std::vector<std::string>{kKyCPUserImproveAccount}));
    EXPECT_EQ(objects[0], (nlohmann::ordered_json{{"result", "1"}}));
    box->view()->removeFromSuperview();
  }
}

TEST_F(OlderMyAccountPage, AFailedLoadShowsTheErrorAndKeepsTheSettingsButtonDisabled) {
  logInAs(olderwindow::kFull, false);
  account_->setSwitch("m/api/getUserInfo", {{"status", 404}});
  os::Ref<KYMYAccountViewController> page = KYMYAccountViewController::initWithType(true);
  os::Ref<KYSettingMainViewController> box = showInBox(page);
  ASSERT_TRUE(loaded(page.get()));
  KYMessageView* message = page->accountView()->messageView();
  EXPECT_EQ(message->labelMessage()->text(), "网络连接错误");
  EXPECT_FALSE(message->isHidden());
  os::ui::Button* settings = page->accountView()->settingTopView()->buttonLeft();
  EXPECT_FALSE(settings->isEnabled());
  os::ui::Driver::tap(settings);
  os::ui::Driver::advance(1);
  EXPECT_EQ(box->viewControllers().size(), 1u);
  EXPECT_TRUE(page->accountView()->scrollMain()->subviews().empty());
  // Nothing completed.
  EXPECT_EQ(ReZuzIravurev::userName(), std::optional<std::string>(olderwindow::kFull.userName));
  EXPECT_EQ(count(kKyCPUserImproveAccount), 0);
}

TEST_F(OlderMyAccountPage, SwitchingAccountOpensTheAccountManagerAndClosesTheWindow) {
  logInAs(olderwindow::kFull, false);
  os::Ref<KYSettingMainView> overlay = overGame(KYSettingMainView::initWithMainView());
  auto* page = dynamic_cast<KYMYAccountViewController*>(overlay->theSettingView()->topViewController());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(loaded(page));
  const int before = closings_;
  ASSERT_TRUE(os::ui::Driver::tap(page->accountView()->buttonQuit()));
  os::ui::Driver::advance(0.5);
  EXPECT_EQ(closings_, before + 1);
  EXPECT_EQ(overlay->superview(), nullptr);
  EXPECT_EQ(count(kKyCPLeaveSettingNotification), 1);
  EXPECT_EQ(screens_.argumentsOf("showLoginPage").size(), 1u);
}

// 20,000 games, every icon listed twice, each on an address where nothing listens.
class OlderMyAccountPageOfManyGames : public OlderWindowTest {
 protected:
  static constexpr int kDistinct = 10000;
  nlohmann::json accountUsers() override {
    nlohmann::json users = OlderWindowTest::accountUsers();
    nlohmann::json games = nlohmann::json::array();
    for (int i = 0; i < 2 * kDistinct; ++i) games.push_back("http://127.0.0.1:1/g/" + std::to_string(i % kDistinct) + ".png");
    users[0]["games"] = games;
    return users;
  }
  static long threadsNow() {
    long n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
  }
};

TEST_F(OlderMyAccountPageOfManyGames, PlacesThemInOnePassAndLoadsTheirIconsThroughAFewThreads) {
  logInAs(olderwindow::kFull, false);
  os::Ref<KYMYAccountViewController> page = KYMYAccountViewController::initWithType(false);
  const long threadsBefore = threadsNow();
  os::Ref<KYSettingMainViewController> box = showInBox(page);
  ASSERT_TRUE(loaded(page.get()));
  os::ui::ScrollView* strip = page->accountView()->scrollMain();
  ASSERT_EQ(strip->subviews().size(), std::size_t(2 * kDistinct));
  // Each entry met at most a few others: one comparison per repeated entry, none for the rest.
  EXPECT_GE(page->gamePositionComparisons(), kDistinct);
  EXPECT_LE(page->gamePositionComparisons(), 2 * kDistinct);
  // A repeated entry takes its first place.
  for (int i : {0, 1, kDistinct - 1}) {
    EXPECT_EQ(strip->subviews()[i]->frame().origin.x, 72.0 * i);
    EXPECT_EQ(strip->subviews()[kDistinct + i]->frame().origin.x, 72.0 * i);
  }
  // The 20,000 icon loads wait their turn for a few loaders (the slack: the transport's own
  // threads, which the account request may have started).
  EXPECT_GT(KYImageViewWebCache::loaderCounts().waiting, 0u);
  EXPECT_LE(threadsNow(), threadsBefore + 2 * KYImageViewWebCache::kLoaders);
  // Each loader hands its load over on the main thread and waits for it: the loop runs them.
  ASSERT_TRUE(os::RunLoop::main().runUntil(
      [] {
        const KYImageViewWebCache::LoaderCounts counts = KYImageViewWebCache::loaderCounts();
        return counts.waiting == 0 && counts.running == 0;
      },
      60));
  EXPECT_LE(KYImageViewWebCache::loaderCounts().peak, KYImageViewWebCache::kLoaders);
  // None could load: every icon keeps its placeholder, without a spinner.
  for (int i : {0, kDistinct, 2 * kDistinct - 1}) {
    auto* icon = dynamic_cast<os::ui::ImageView*>(strip->subviews()[i].get());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->viewWithTag(KYImageViewWebCache::kLoadingIndicatorTag), nullptr);
    EXPECT_EQ(icon->alpha(), 1);
  }
}

}  // namespace

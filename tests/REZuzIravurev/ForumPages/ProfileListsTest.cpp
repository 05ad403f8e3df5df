// The forum profile and the thread lists through the driver against the forum fake: the own
// profile from the session store's cache, another player's fetched, the figures' texts, the
// lists' paging footer, a favourite's deletion, rows that open post pages, on the phone and the
// tablet.
#include "REZuzIravurev/Forum/KYBBSDatasources.h"
#include "REZuzIravurev/Forum/KYTableListCell.h"
#include "REZuzIravurev/Forum/Pages/KYBBSInfoListViewController.h"
#include "REZuzIravurev/Forum/Pages/KYBBSInfoViewController.h"
#include "REZuzIravurev/Forum/Pages/KYBBSPostDetailViewController.h"
#include "os/ui/ImageContext.h"
#include "tests/REZuzIravurev/ForumPages/ForumPagesFixture.h"

namespace {

using os::Ref;
using C = KYBBSInfoView;

// Opens forum profiles on the fixture's container and waits until they are quiet. The lists' tests
// build on it because the favourites are reached through a button of the own profile.
class Profile : public forumpages::ForumPageTest {
 protected:
  // Without a uid the page shows the player's own profile. Each call makes and pushes a new
  // controller, so a test that opens several pops the one before first.
  KYBBSInfoViewController* open(std::optional<std::string> uid) {
    profile = os::make<KYBBSInfoViewController>();
    profile->setStringUserId(std::move(uid));
    push(profile);
    EXPECT_TRUE(runUntil([&] {
      // The main loop is drained inside the condition because a finished request hands its answer
      // over there; the progress overlay goes only once that answer is handled.
      os::RunLoop::main().runUntilIdle();
      return os::ui::ProgressOverlay::overlaysOf(profile->bbsInfoView()).empty() && os::waitForDetachedThreads(0);
    }));
    // A thread may end between the drain and the check above, so whatever it left on the main loop
    // is run before the test reads the page.
    os::RunLoop::main().runUntilIdle();
    return profile.get();
  }
  // "(none)" keeps a cell that was given no text apart from one whose text is empty.
  std::string right(int cell) const { return profile->bbsInfoView()->cell(cell)->rightText().value_or("(none)"); }

  Ref<KYBBSInfoViewController> profile;
};

// Three opens show the cache at work: the first fetches, the second is answered without a request,
// and the third fetches again because the clock has moved on.
TEST_F(Profile, TheOwnProfileComesFromTheStoresCacheWhileItIsYoung) {
  open(std::nullopt);
  KYBBSInfoView* view = profile->bbsInfoView();
  EXPECT_FALSE(view->myFavorButton()->isHidden());
  EXPECT_EQ(view->userNameLabel()->text(), "沃塔玩家");
  EXPECT_EQ(view->userNameLabel()->frame().minX(), view->avatarImageView()->frame().maxX() + 10);
  EXPECT_EQ(right(C::kUserGroup), "新手上路");
  EXPECT_EQ(right(C::kOnLineTime), "12小时");
  EXPECT_EQ(right(C::kRegistDate), "2023-01-02");
  EXPECT_EQ(right(C::kIntegral), "88");
  EXPECT_EQ(right(C::kCoin), "300");
  EXPECT_EQ(right(C::kPrestige), "5");
  EXPECT_EQ(view->cell(C::kUserGroup)->frame(), os::ui::Rect(10, 134, 280, 50));
  ASSERT_EQ(requests("profile").size(), 1u);
  container->contentController()->popViewController(false);
  open(std::string(forumpages::kTestUserId));  // the player's own id is the own profile too
  EXPECT_EQ(requests("profile").size(), 1u);
  container->contentController()->popViewController(false);
  // The test clock is moved by hand, so the cached copy grows too old without any waiting and the
  // request count goes from 1 to 2.
  clock.clock().advance(1801);
  open(std::nullopt);
  EXPECT_EQ(requests("profile").size(), 2u);
}

TEST_F(Profile, AnotherPlayersProfileIsFetchedWithoutTheOwnButtons) {
  open(std::string("7"));
  KYBBSInfoView* view = profile->bbsInfoView();
  ASSERT_EQ(requests("profile").size(), 1u);
  nlohmann::json asked = form(requests("profile")[0]);
  EXPECT_EQ(asked["uid"], "7");
  EXPECT_EQ(asked["access_token"], forumpages::kTestToken);
  EXPECT_TRUE(view->myFavorButton()->isHidden());
  EXPECT_TRUE(view->myThreadButton()->isHidden());
  // The figures move up to where the buttons were.
  EXPECT_EQ(view->cell(C::kUserGroup)->frame().minY(), view->myFavorButton()->frame().minY());
  EXPECT_EQ(view->userNameLabel()->text(), "七号玩家");
  EXPECT_EQ(right(C::kRegistDate), "2022-05-06");
  EXPECT_EQ(right(C::kLastLoginDate), "2023-11-14");
  EXPECT_EQ(right(C::kLastPostDate), "2023-11-13");
  EXPECT_EQ(right(C::kUserGroup), "版主");

  // A refused profile shows the server's text; the page stays empty.
  container->contentController()->popViewController(false);
  // The wait in open looks only at overlays and threads, not at the outcome, so it ends for a
  // refused profile as well.
  open(std::string("8"));
  EXPECT_TRUE(runUntil([&] { return shows("用户不存在"); }));
  EXPECT_EQ(profile->bbsInfoView()->userNameLabel()->text(), "");
}

class Lists : public Profile {
 protected:
  // Null while the top page is of another kind, so tests call loaded() or push a list before they
  // use the result.
  KYBBSInfoListViewController* list() const { return dynamic_cast<KYBBSInfoListViewController*>(topPage()); }
  // True whenever no load runs, which includes the moment before one starts and the time after one
  // failed. A test that pulls the footer therefore advances the clock first, or this would return
  // at once with the old rows.
  bool loaded() {
    return runUntil([&] {
      return list() && !list()->isRefreshing() && os::ui::ProgressOverlay::overlaysOf(list()->infoListView()).empty();
    });
  }
  // Counts the data source's entries, not the cells on screen, so no layout is needed before it.
  int rows() const { return static_cast<int>(list()->dataSource()->arrayMain()->count()); }
  // A null cell or one of another class gives an empty title, so a comparison fails instead of
  // crashing.
  static std::string titleOf(os::ui::TableViewCell* cell) {
    auto* row = dynamic_cast<KYTableListCell*>(cell);
    return row ? row->titleLabel()->text() : "";
  }
};

TEST_F(Lists, TheFavouritesDeleteARowAndReloadAfterAMomentAndARowOpensItsThread) {
  open(std::nullopt);
  ASSERT_TRUE(os::ui::Driver::tap(profile->bbsInfoView()->myFavorButton()));
  ASSERT_TRUE(loaded());
  EXPECT_EQ(list()->infoListView()->topBar()->title(), "我的收藏");
  EXPECT_EQ(rows(), 3);
  EXPECT_FALSE(list()->infoListView()->bottomPullRefreshManager()->isPullRefreshViewVisible());
  EXPECT_EQ(list()->infoListView()->tableView()->rowHeight(), 90);
  os::ui::TableView* table = list()->infoListView()->tableView();
  os::ui::Driver::layout();
  ASSERT_NE(table->cellForRow(os::ui::IndexPath{0, 0}), nullptr);
  EXPECT_EQ(titleOf(table->cellForRow(os::ui::IndexPath{0, 0})), "收藏的帖子 1");

  // The table's delete is committed directly, without the swipe and the button that lead to it.
  table->commitDelete(os::ui::IndexPath{0, 0});
  ASSERT_TRUE(runUntil([&] { return requests("canfavthread").size() == 1 && os::waitForDetachedThreads(0); }));
  os::RunLoop::main().runUntilIdle();
  EXPECT_EQ(form(requests("canfavthread")[0])["favorite"], "900");
  // The row is gone as soon as the answer is handled, before any reload: 3 rows become 2 locally.
  EXPECT_EQ(rows(), 2);
  const std::size_t before = requests("myfavthread").size();
  // The two steps enclose the reload's delay: nothing is sent up to 1.3 seconds, and by 1.5
  // seconds exactly one request has gone.
  os::ui::Driver::advance(1.3);
  EXPECT_EQ(requests("myfavthread").size(), before);
  os::ui::Driver::advance(0.2);
  ASSERT_TRUE(loaded());
  ASSERT_EQ(requests("myfavthread").size(), before + 1);
  EXPECT_EQ(form(requests("myfavthread").back())["page"], "1");
  EXPECT_EQ(rows(), 2);

  // A favourite has a title and an id: its post page is titled so and opens that thread.
  os::ui::Driver::layout();
  ASSERT_NE(table->cellForRow(os::ui::IndexPath{0, 0}), nullptr);
  ASSERT_TRUE(os::ui::Driver::tap(table->cellForRow(os::ui::IndexPath{0, 0})));
  auto* post = dynamic_cast<KYBBSPostDetailViewController*>(topPage());
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(post->postDetailView()->topBar()->title(), "收藏的帖子 2");
  ASSERT_TRUE(runUntil([&] { return requests("viewthread").size() == 1; }));
  EXPECT_EQ(form(requests("viewthread")[0])["tid"], "501");
}

TEST_F(Lists, AListPagesForwardAndAPullWhileItLoadsSendsNothing) {
  // The number picks the list: 1 is the player's own threads, and in the tests below 0 is the
  // favourites and 2 the pinned threads.
  push(KYBBSInfoListViewController::initWithDatasourceType(1));
  ASSERT_TRUE(loaded());
  EXPECT_EQ(list()->infoListView()->topBar()->title(), "我的主题");
  EXPECT_EQ(rows(), 10);
  os::ui::BottomPullRefreshManager* footer = list()->infoListView()->bottomPullRefreshManager();
  EXPECT_TRUE(footer->isPullRefreshViewVisible());
  server->setSwitch("mythread", {{"delay", 0.5}}, 1);
  list()->bottomPullRefreshTriggered(footer);
  // The load does not have to begin within the trigger call. The assertion after this step makes
  // sure that the second pull really falls inside a running load.
  os::ui::Driver::advance(0.3);
  ASSERT_TRUE(list()->isRefreshing());
  ASSERT_TRUE(runUntil([&] { return requests("mythread").size() == 2; }));
  // A pull while that load runs is told at once that loading finished, and asks for nothing.
  list()->bottomPullRefreshTriggered(footer);
  os::ui::Driver::advance(0.5);
  ASSERT_TRUE(loaded());
  EXPECT_EQ(requests("mythread").size(), 2u);
  EXPECT_EQ(rows(), 20);
  list()->bottomPullRefreshTriggered(footer);
  os::ui::Driver::advance(0.3);
  ASSERT_TRUE(loaded());
  // Ten rows, ten more and a last page of five make 25, and with the end reached the footer hides.
  EXPECT_EQ(rows(), 25);
  EXPECT_FALSE(footer->isPullRefreshViewVisible());
  std::vector<std::string> pages;
  // The pages in the order asked show that the ignored pull neither skipped a page nor asked for
  // one twice.
  for (const auto& request : requests("mythread")) pages.push_back(form(request)["page"]);
  EXPECT_EQ(pages, (std::vector<std::string>{"1", "2", "3"}));
  // Every page loaded: a pull asks for nothing more.
  list()->bottomPullRefreshTriggered(footer);
  os::ui::Driver::advance(0.3);
  EXPECT_EQ(requests("mythread").size(), 3u);
  EXPECT_FALSE(list()->isRefreshing());
}

// One data source has a load and a delete under way at once, and their answers come in the
// opposite order to what a single "last request" flag could handle. Each answer must be matched to
// its own request.
TEST_F(Lists, AFavouriteDeletedDuringALoadMoreIsTakenForNeitherReply) {
  // The list says it holds more than its first page, so its footer loads page 2 (slowly).
  server->setSwitch("myfavthread", {{"variables", {{"perpage", 30}}}}, 1);
  push(KYBBSInfoListViewController::initWithDatasourceType(0));
  ASSERT_TRUE(loaded());
  ASSERT_EQ(rows(), 3);
  os::ui::BottomPullRefreshManager* footer = list()->infoListView()->bottomPullRefreshManager();
  // The switch before served one request only, so the larger page size is set again, now with a
  // delay that leaves time for the delete.
  server->setSwitch("myfavthread", {{"delay", 1.0}, {"variables", {{"perpage", 30}}}}, 1);
  list()->bottomPullRefreshTriggered(footer);
  os::ui::Driver::advance(0.3);
  ASSERT_TRUE(runUntil([&] { return requests("myfavthread").size() == 2; }));
  // The delete goes while the load runs and is answered after it.
  server->setSwitch("canfavthread", {{"delay", 2.0}}, 1);
  auto* favourites = dynamic_cast<KYBBSFavorDatasource*>(list()->dataSource());
  list()->infoListView()->tableView()->commitDelete(os::ui::IndexPath{0, 0});
  ASSERT_TRUE(favourites->isDeleting());
  // Waits for the load alone. The delete was sent later and is delayed by 2 seconds against the
  // load's 1, so it is still open here.
  ASSERT_TRUE(runUntil([&] { return !list()->isRefreshing(); }));
  // The load's answer (an empty page 2) was a load's: no row went, the delete still runs.
  EXPECT_EQ(rows(), 3);
  EXPECT_TRUE(favourites->isDeleting());
  EXPECT_EQ(form(requests("myfavthread")[1])["page"], "2");
  ASSERT_TRUE(runUntil([&] { return !favourites->isDeleting(); }));
  EXPECT_EQ(rows(), 2);
  os::ui::Driver::layout();
  // The first title is now the second favourite's, so the row that went is the one deleted and not
  // merely some row.
  EXPECT_EQ(titleOf(list()->infoListView()->tableView()->cellForRow(os::ui::IndexPath{0, 0})), "收藏的帖子 2");
  EXPECT_EQ(favourites->favorType(), 0);
  // The reload after the delete asks for page 1 and shows what is left.
  os::ui::Driver::advance(1.5);
  ASSERT_TRUE(loaded());
  EXPECT_EQ(form(requests("myfavthread").back())["page"], "1");
  EXPECT_EQ(rows(), 2);
  EXPECT_EQ(requests("canfavthread").size(), 1u);
}

TEST_F(Lists, AnEmptyListSaysNothingAndAFailedOneSaysSo) {
  server->setSwitch("forumdisplay", {{"json", {{"Variables", {{"forum_threadlist", nlohmann::json::array()},
                                                              {"perpage", 0}}}}}}, 1);
  // The reply holds no threads and a page size of 0, and the load still has to come to an end.
  push(KYBBSInfoListViewController::initWithDatasourceType(2));
  ASSERT_TRUE(loaded());
  EXPECT_EQ(list()->infoListView()->topBar()->title(), "置顶帖子");
  EXPECT_EQ(rows(), 0);
  EXPECT_TRUE(os::ui::Driver::shownOverlays().empty());
  container->contentController()->popViewController(false);
  server->setSwitch("forumdisplay", {{"drop", true}}, 1);
  push(KYBBSInfoListViewController::initWithDatasourceType(2));
  EXPECT_TRUE(runUntil([&] { return shows("请求失败请重试"); }));
  // A failed load must clear this flag too, since a pull during a load is ignored and the list
  // could otherwise never be loaded again.
  EXPECT_FALSE(list()->isRefreshing());
}

class TabletLists : public Lists {
 protected:
  void SetUp() override {
    // The device is chosen before the base set-up runs, so that what it builds is already made for
    // the tablet.
    useDevice(true);
    Lists::SetUp();
  }
};

TEST_F(TabletLists, TheTabletsListAndProfileKeepTheirOwnLayout) {
  push(KYBBSInfoListViewController::initWithDatasourceType(2));
  ASSERT_TRUE(loaded());
  EXPECT_EQ(list()->infoListView()->frame().size, (os::ui::Size{650, 550}));
  // The table takes what the top 56 points leave of the page: 56 + 494 = 550.
  EXPECT_EQ(list()->infoListView()->tableView()->frame(), os::ui::Rect(0, 56, 650, 494));
  EXPECT_EQ(list()->infoListView()->tableView()->rowHeight(), 78);
  EXPECT_EQ(rows(), 3);
  os::ui::Driver::layout();
  os::ui::TableView* table = list()->infoListView()->tableView();
  ASSERT_NE(table->cellForRow(os::ui::IndexPath{0, 2}), nullptr);
  EXPECT_EQ(titleOf(table->cellForRow(os::ui::IndexPath{0, 2})), "帖子标题 3");
  // The rows' ink is drawn: dark title text inside the first row.
  Ref<os::ui::Image> shot = os::ui::ImageContext::imageOfView(table, 1);
  // The picture is taken at scale 1, so a point is a pixel and the loops cover one row of 650 by
  // 78. Each pixel has four bytes, and the first one below 100 counts as dark.
  int ink = 0;
  for (int y = 0; y < 78; ++y)
    for (int x = 0; x < 650; ++x) ink += shot->pixels()[(static_cast<std::size_t>(y) * shot->pixelWidth() + x) * 4] < 100;
  EXPECT_GT(ink, 50);
  container->contentController()->popViewController(false);
  open(std::nullopt);
  EXPECT_EQ(profile->bbsInfoView()->myThreadButton()->frame(), os::ui::Rect(330, 69, 300, 50));
  // Button and figure end at the same right edge: 330 + 300 and 324 + 306 are both 630.
  EXPECT_EQ(profile->bbsInfoView()->cell(C::kRegistDate)->frame(), os::ui::Rect(324, 139, 306, 50));
}

}  // namespace

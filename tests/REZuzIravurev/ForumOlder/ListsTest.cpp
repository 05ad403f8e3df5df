// The older forum's lists against the forum fake, in a 302 x 438 box (the older window's portrait
// box) in the stand-in main view: the posts list's title and drop-down from the main forum's
// first answer, paging by the footer (also with a "tpp" of 0), the way back to the stored main
// forum, the new-thread reload, the right-hand menu and rows opening their pages, the sticky
// list, the favourites with their removal, the own threads and the game page.
#include "REZuzIravurev/Forum/Older/KYDiscuzGameViewController.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzOlderPages.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzPersonalViewController.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzPostsCell.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzPostsViewController.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzSearchPlusListViewControllers.h"
#include "os/foundation/NotificationCenter.h"
#include "os/net/Reachability.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ProgressOverlay.h"
#include "tests/REZuzIravurev/ForumOlder/OlderListsFixture.h"

namespace {

using os::ui::IndexPath;
using os::ui::Rect;

// Gives these tests a suite name of their own; the server, show, settle, requests, form and close
// used below are not declared here but come with the fixture.
class OlderLists : public olderlists::OlderListsTest {};

TEST_F(OlderLists, ThePostsListTakesItsTitleAndDropDownOnlyFromAMainForumWithSubForums) {
  struct Row {
    bool subForums;
    std::string title;
    std::vector<std::string> dropDown;
  };
  // In the first row the answer has no sub-forums, so the title stays an empty string and the bar
  // has no middle menu. In the second the main forum's name heads the drop-down and its two
  // sub-forums follow.
  const Row rows[] = {{false, "", {}}, {true, "沃塔论坛", {"沃塔论坛", "攻略心得", "玩家建议"}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.subForums ? "sub-forums" : "none");
    server->reset();
    // The sublist is emptied for the first round only. The second round sets no switch and expects
    // the names again, so it relies on the reset at the top of the loop dropping this one.
    if (!row.subForums) server->setSwitch("forumdisplay", {{"variables", {{"sublist", nlohmann::json::array()}}}});
    auto page = KYDiscuzPostsViewController::init();
    show(page);
    settle();
    EXPECT_FALSE(page->lock());
    EXPECT_EQ(page->topViewMain()->labelTitle()->text(), row.title);
    EXPECT_EQ(page->topViewMain()->hasMiddle(), row.subForums);
    EXPECT_EQ(page->topViewMain()->arrayMiddle(), row.dropDown);
    // The page's opening request is read here. at() throws on a missing entry, so a page that
    // asked nothing fails at this point instead of comparing against nulls.
    nlohmann::json asked = form(requests("forumdisplay").at(0));
    EXPECT_EQ(asked["module"], "forumdisplay");
    EXPECT_EQ(asked["fid"], "36");
    EXPECT_EQ(asked["ac"], "nosticky");
    EXPECT_EQ(asked["page"], "1");
    // The fake's ten threads of the first page, laid out for the 302-point box.
    ASSERT_EQ(page->tableViewMain()->numberOfRows(0), 10);
    // Rows count from 0 while the fake's titles count from 1, so row 1 carries title 2. The cast
    // gives null for a cell of another class, hence the assertion before the labels are read.
    auto* cell = dynamic_cast<KYDiscuzPostsCell*>(page->tableViewMain()->cellForRow(IndexPath{0, 1}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->labelTitle()->text(), "帖子标题 2");
    // rfind with position 0 tests for a prefix: author, two spaces, year and month must match,
    // while the day and time are left open.
    EXPECT_EQ(cell->labelPostName()->text().rfind("作者1  2023-11-", 0), 0u);
    EXPECT_EQ(cell->labelReplyNumber()->text(), "24");
    // The number's right edge is 262 + 30 = 292, which leaves 10 points to the edge of the
    // 302-point box.
    EXPECT_EQ(cell->labelReplyNumber()->frame(), Rect(262, 62, 30, 13));
    EXPECT_LT(cell->imageViewReply()->frame().maxX(), cell->labelReplyNumber()->frame().maxX());
    EXPECT_FALSE(page->refreshViewBottom()->isHidden());  // 10 of 25
    EXPECT_TRUE(page->imageviewNoContent()->isHidden());
    close();
  }
}

TEST_F(OlderLists, ThePostsListTellsTheSessionWhetherTheWindowsBoxIsTheLandscapeOne) {
  // A box that is both a navigation controller and a KYOlderBoxController and answers true for
  // landscape; the session flag checked below has to take over that answer.
  struct LandscapeBox : os::ui::NavigationController, KYOlderBoxController {
    bool isHorizontal() const override { return true; }
  };
  auto page = KYDiscuzPostsViewController::init();
  show(page, os::make<LandscapeBox>(), Rect(10, 22, 460, 276));
  settle();
  EXPECT_TRUE(KYCookieStore::sharedCookieStore().isHorizontal());
  EXPECT_EQ(page->view()->frame().size, (os::ui::Size{460, 276}));
  // The table starts 46 points down and fills the rest of the 276-point height, 276 - 46 = 230. In
  // the cell the title keeps 10 points on either side, 460 - 20 = 440.
  EXPECT_EQ(page->tableViewMain()->frame(), Rect(0, 46, 460, 230));
  auto* cell = dynamic_cast<KYDiscuzPostsCell*>(page->tableViewMain()->cellForRow(IndexPath{0, 0}));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->labelTitle()->frame(), Rect(10, 10, 440, 42));
  // The portrait box of a plain navigation controller.
  show(KYDiscuzPostsViewController::init());
  // The flag was true a moment ago in the same session store, so this also proves that showing a
  // page writes false and does not merely leave the flag alone.
  EXPECT_FALSE(KYCookieStore::sharedCookieStore().isHorizontal());
}

TEST_F(OlderLists, TheFooterAsksForTheNextPageButNoFurtherThanTheRowsFillAndTppZeroPagesByTwenty) {
  // The rule itself: min(page + 1, (rows - 1) / per page + 2), no rows always the next page, a
  // per-page count of 0 or less read as 20.
  struct Case {
    int page;
    std::size_t rows;
    int perPage;
    int expected;
  };
  // Worked through: page 7 with 45 rows at 10 a page gives min(8, 44 / 10 + 2) = 6, so a page
  // index that ran ahead of the rows is pulled back. With 0 or -3 a page the divisor is 20 and the
  // result min(8, 44 / 20 + 2) = 4. 21 rows on page 2 give min(3, 20 / 20 + 2) = 3, while 20 rows
  // on page 3 give only 2. The division is an integer one.
  for (const Case& c : {Case{1, 20, 20, 2}, Case{3, 20, 20, 2}, Case{4, 0, 20, 5}, Case{7, 45, 10, 6},
                        Case{7, 45, 0, 4}, Case{1, 45, 0, 2}, Case{7, 45, -3, 4}, Case{2, 21, 20, 3}})
    EXPECT_EQ(KYDiscuzNextPageIndex(c.page, c.rows, c.perPage), c.expected) << c.page << " " << c.rows << " " << c.perPage;

  // 20 threads shown, 20 a page, 50 in all: a pull on the footer asks for page 2.
  struct Row {
    int tpp;
    const char* name;
  };
  for (const Row& row : {Row{20, "tpp 20"}, Row{0, "tpp 0"}}) {
    SCOPED_TRACE(row.name);
    server->reset();
    // The threads are built by hand because the test needs exactly 20 rows, one full page at 20 a
    // page, with "perpage" 50 saying that more exist.
    nlohmann::json threads = nlohmann::json::array();
    for (int n = 0; n < 20; ++n)
      threads.push_back({{"tid", 2000 + n}, {"subject", "帖子 " + std::to_string(n)}, {"author", "a"},
                         {"dbdateline", 1700000000}, {"replies", 1}});
    // The final 1 limits the switch to one answer: the first load gets these threads, and the
    // footer's request is answered by the fake as usual.
    server->setSwitch("forumdisplay", {{"variables", {{"perpage", 50}, {"tpp", row.tpp}, {"forum_threadlist", threads}}}},
                      1);
    auto page = KYDiscuzPostsViewController::init();
    show(page);
    settle();
    ASSERT_EQ(page->tableViewMain()->numberOfRows(0), 20);
    // The manager keeps "tpp" as the server sent it, 0 included. The reading of 0 as 20 therefore
    // belongs to the next-page rule: 20 rows give min(2, 19 / 20 + 2) = 2 in both rounds.
    EXPECT_EQ(page->dataManagerDiscuzPosts()->pageEveryNumber(), row.tpp);
    ASSERT_FALSE(page->refreshViewBottom()->isHidden());
    // The footer fires once the rows are dragged up past its trigger distance (a drag past the
    // end moves the rows half as far as the finger).
    os::ui::TableView* table = page->tableViewMain();
    // Content height less visible height is the offset at which the last row touches the bottom.
    // Starting there, the whole drag of 200 goes past the end and moves the rows by about 100
    // points.
    table->setContentOffset(os::ui::Point{0, table->contentSize().height - table->bounds().size.height});
    os::ui::Driver::dragScrollView(table, os::ui::Point{0, -200});
    os::ui::Driver::releaseScrollView(table);
    // The lock is taken as soon as the rows are let go and is held until the answer has been
    // handled, which is why it is checked on both sides of the settle.
    EXPECT_TRUE(page->lock());
    settle();
    nlohmann::json asked = requests("forumdisplay");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(form(asked[1])["page"], "2");
    EXPECT_FALSE(page->lock());
    close();
  }
}

TEST_F(OlderLists, EntryZeroShowsTheStoredMainForumAtOnceAndTheChosenEntryAsksNothing) {
  auto page = KYDiscuzPostsViewController::init();
  show(page);
  settle();
  // Index 1 of the drop-down is the first sub-forum, index 0 being the main forum itself. Choosing
  // it loads page 1 of fid 37 and moves the manager's type to the same index.
  page->middleTouchDown(1);
  settle();
  nlohmann::json asked = requests("forumdisplay");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(form(asked[1])["fid"], "37");
  EXPECT_EQ(form(asked[1])["page"], "1");
  EXPECT_EQ(page->dataManagerDiscuzPosts()->type(), 1);
  EXPECT_EQ(firstSubject(page->tableViewMain()), "攻略心得 帖子标题 1");
  // The entry already shown is chosen again. The count is checked at once and once more after the
  // later settle, so a request that leaves late would still be noticed.
  page->middleTouchDown(1);
  EXPECT_EQ(requests("forumdisplay").size(), 2u);
  // Back to the main forum: its stored first page, without a request, even though the server's
  // forum has changed since.
  server->setSwitch("forumdisplay", {{"variables", {{"forum_threadlist", nlohmann::json::array()}}}});
  // The server would now answer with no threads at all, and the title is checked before any
  // settle, so the rows can only come from the stored first page.
  page->middleTouchDown(0);
  EXPECT_EQ(firstSubject(page->tableViewMain()), "帖子标题 1");
  EXPECT_EQ(page->dataManagerDiscuzPosts()->type(), 0);
  settle();
  EXPECT_EQ(requests("forumdisplay").size(), 2u);
  // The main forum and its two sub-forums are still listed: neither the visit to a sub-forum nor
  // the way back may drop the drop-down.
  EXPECT_EQ(page->topViewMain()->arrayMiddle().size(), 3u);
}

TEST_F(OlderLists, ANewThreadReloadsPageOneOfTheShownSubForumWithAToast) {
  auto page = KYDiscuzPostsViewController::init();
  show(page);
  settle();
  page->middleTouchDown(2);
  settle();
  // Moved off page 1 by hand, so that the "1" in the request below shows that the notice resets
  // the index and does not just repeat it.
  page->dataManagerDiscuzPosts()->setPageIndex(3);
  // The page handles the notice during the post itself: the toast is expected straight after it,
  // before any waiting.
  os::NotificationCenter::defaultCenter().post(KYDiscuzPostsViewController::kNewPostSuccessNotice);
  EXPECT_TRUE(shows("发帖成功"));
  settle();
  nlohmann::json asked = requests("forumdisplay");
  // The three requests are the main forum's first load, the sub-forum chosen from the drop-down
  // and the reload, which has to stay with fid 38 and not fall back to the main forum.
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(form(asked[2])["fid"], "38");
  EXPECT_EQ(form(asked[2])["page"], "1");
  EXPECT_EQ(firstSubject(page->tableViewMain()), "玩家建议 帖子标题 1");
}

TEST_F(OlderLists, ThePostsListStartsNoRefreshOfflineAndToastsAFailedAnswerKeepingItsRows) {
  auto page = KYDiscuzPostsViewController::init();
  show(page);
  settle();
  ASSERT_EQ(page->tableViewMain()->numberOfRows(0), 10);
  {
    // The setting holds for this block only. Reachability has to be told to read it again, both
    // here and after the block, or the later pulls would still count as offline.
    vorta::test::ScopedSetting offline("net.reachability", "none");
    os::net::Reachability::shared().refresh();
    os::ui::Driver::dragScrollView(page->tableViewMain(), os::ui::Point{0, 160});
    os::ui::Driver::releaseScrollView(page->tableViewMain());
    // The header does go to its loading state offline, but no lock is taken and no request leaves;
    // it is put back by time alone, as no answer will ever come to do it.
    EXPECT_EQ(page->refreshViewTop()->state(), os::ui::PullRefreshState::Loading);
    EXPECT_EQ(screens.toasts(), std::vector<std::string>{"网络连接错误"});
    EXPECT_FALSE(page->lock());
    // The views are put back after 0.3 s.
    os::ui::Driver::advance(0.31);
    EXPECT_EQ(page->refreshViewTop()->state(), os::ui::PullRefreshState::Normal);
  }
  os::net::Reachability::shared().refresh();
  os::ui::Driver::advance(4);
  // Still only the first load: waiting four more seconds with the network back does not send the
  // offline pull after all.
  EXPECT_EQ(requests("forumdisplay").size(), 1u);
  // A failed answer (no body; a transfer cut off): the top window's toast, the rows as they were.
  struct Failure {
    nlohmann::json answer;
    const char* shown;
  };
  // The two failures have to be told apart: an answer with an empty body is reported as a network
  // error, a transfer cut off half-way as a failed load.
  for (const Failure& failure : {Failure{{{"body", ""}}, "网络连接错误"}, Failure{{{"drop", true}}, "加载失败,请重试"}}) {
    SCOPED_TRACE(failure.shown);
    server->setSwitch("forumdisplay", failure.answer, 1);
    // The refresh is started through the header's callback instead of a drag. Had the first
    // failure left the page locked, the second round could not start its request and the final
    // count would be short.
    page->pullRefreshViewDidTriggerRefresh(page->refreshViewTop());
    settle();
    EXPECT_TRUE(shows(failure.shown));
    EXPECT_FALSE(page->lock());
    EXPECT_EQ(page->tableViewMain()->numberOfRows(0), 10);
    EXPECT_EQ(firstSubject(page->tableViewMain()), "帖子标题 1");
    os::ui::Driver::advance(4);
  }
  // One first load and one request for each failed answer; the offline pull adds none.
  EXPECT_EQ(requests("forumdisplay").size(), 3u);
}

TEST_F(OlderLists, TheMenuAndTheRowsOpenTheirPagesAndTheSwitchBarFollowsTheList) {
  std::vector<std::string> opened;
  KYDiscuzOlderPages& pages = KYDiscuzOlderPages::shared();
  // The hooks are replaced by recorders that write to one list and return blank pages, so the
  // order of page openings and switch bar changes can be compared as a whole at the end.
  pages.thread = [&](const os::Ref<os::Dictionary>& thread, const std::string& name) -> os::Ref<os::ui::ViewController> {
    opened.push_back("thread " + os::textOf(thread->object("tid")) + " " + name);
    return os::ui::ViewController::make();
  };
  pages.newPost = [&](const std::optional<std::string>& fid) -> os::Ref<os::ui::ViewController> {
    opened.push_back("new post " + fid.value_or("none"));
    return os::ui::ViewController::make();
  };
  pages.switchBar = [&](os::ui::NavigationController&, bool shown) { opened.push_back(shown ? "bar shown" : "bar hidden"); };
  auto page = KYDiscuzPostsViewController::init();
  os::ui::NavigationController* box = show(page);
  settle();
  // The row is selected in the table before the callback runs, as a tap would leave it; the page
  // has to take the highlight off again by itself.
  page->tableViewMain()->selectRow(IndexPath{0, 2});
  page->didSelectRow(page->tableViewMain(), IndexPath{0, 2});
  os::ui::Driver::advance(1);
  EXPECT_FALSE(page->tableViewMain()->indexPathForSelectedRow());
  box->popViewController(false);
  os::ui::Driver::advance(1);
  // The menu's entries, through the bar: opened one by one, then chosen.
  for (int entry : {0, 1, 2}) {
    ASSERT_TRUE(os::ui::Driver::tap(page->topViewMain()->buttonRight()));
    os::ui::Driver::advance(1);
    ASSERT_TRUE(os::ui::Driver::tap(page->topViewMain()->rightEntry(entry)));
    os::ui::Driver::advance(1);
    if (entry == 1) {
      auto* sticky = dynamic_cast<KYDiscuzTopPostsViewController*>(box->topViewController());
      ASSERT_NE(sticky, nullptr);
      EXPECT_EQ(sticky->stringFid(), "36");
    }
    if (entry == 2) {
      auto* profile = dynamic_cast<KYDiscuzPersonalViewController*>(box->topViewController());
      ASSERT_NE(profile, nullptr);
      EXPECT_EQ(profile->intPersonal(), 1);
    }
    box->popViewController(false);
    os::ui::Driver::advance(1);
  }
  // Closing comes before the hooks are cleared, because it adds the last "bar hidden" to the list.
  close();
  // The hooks live in a shared object and refer to this test's local list; left in place, they
  // would write to a destroyed vector in a later test.
  pages = KYDiscuzOlderPages{};
  // Row 2 opens thread 1002, as the fake's ids run from 1000 for row 0. After the first "bar
  // shown", each page opened hides the bar and each return shows it again.
  EXPECT_EQ(opened, (std::vector<std::string>{"bar shown", "thread 1002 沃塔论坛", "bar hidden", "bar shown", "new post 36",
                                              "bar hidden", "bar shown", "bar hidden", "bar shown", "bar hidden",
                                              "bar shown", "bar hidden"}));
}

TEST_F(OlderLists, WithTheThreadPagesInstalledARowOpensTheOlderThreadPageOfItsThread) {
  KYDiscuzOlderPages::installThreadPages();
  auto page = KYDiscuzPostsViewController::init();
  os::ui::NavigationController* shown = show(page);
  settle();
  page->didSelectRow(page->tableViewMain(), IndexPath{0, 3});
  os::ui::Driver::advance(1);
  ASSERT_NE(dynamic_cast<KYDisuzThreadViewController*>(shown->topViewController()), nullptr);
  // The thread page sends its request on its own after opening, so the test waits for it to arrive
  // before reading its tid.
  ASSERT_TRUE(runUntil([&] { return !requests("viewthread").empty(); }));
  EXPECT_EQ(form(requests("viewthread").at(0))["tid"], "1003");
  settle();
  // The thread page's avatar links open this forum profile page.
  ASSERT_TRUE(KYDisuzThreadViewController::personalPage());
  os::Ref<os::ui::ViewController> profile = KYDisuzThreadViewController::personalPage()("7");
  auto* personal = dynamic_cast<KYDiscuzPersonalViewController*>(profile.get());
  ASSERT_NE(personal, nullptr);
  EXPECT_EQ(personal->stringUid(), "7");
}

TEST_F(OlderLists, TheStickyListAsksForItsForumsStickyThreadsOnEveryRefresh) {
  auto page = KYDiscuzTopPostsViewController::initWithFid(std::string("37"));
  show(page);
  // Checked before the settle: the list does not hold the lock while its first answer is still
  // being waited for.
  EXPECT_FALSE(page->lock());
  settle();
  EXPECT_FALSE(messageView->activityView()->isAnimating());
  EXPECT_EQ(page->topViewMain()->labelTitle()->text(), "查看置顶");
  EXPECT_EQ(page->tableViewMain()->numberOfRows(0), 3);
  page->pullRefreshViewDidTriggerRefresh(page->refreshViewTop());
  settle();
  nlohmann::json asked = requests("forumdisplay");
  ASSERT_EQ(asked.size(), 2u);
  // The first load and the pull must ask for exactly the same thing: the fid given at creation,
  // sticky threads only, page 1. A refresh that moved on to page 2 or lost the filter would fail
  // here.
  for (const auto& request : asked) {
    nlohmann::json f = form(request);
    EXPECT_EQ(f["fid"], "37");
    EXPECT_EQ(f["ac"], "sticky");
    EXPECT_EQ(f["page"], "1");
  }
}

TEST_F(OlderLists, OwnThreadsAndFavouritesStartAtPageOneAndShowTheNoContentPictureWhenEmpty) {
  struct Row {
    const char* module;
    const char* title;
    // A factory and not a finished page, since each row is run twice, with and without content,
    // and each pass needs a fresh page.
    std::function<os::Ref<KYDiscuzSearchPlusListViewController>()> make;
  };
  const Row rows[] = {{"mythread", "我的帖子", [] { return os::Ref<KYDiscuzSearchPlusListViewController>(KYDiscuzMyPostsViewController::init()); }},
                      {"myfavthread", "我的收藏", [] { return os::Ref<KYDiscuzSearchPlusListViewController>(KYDiscuzMyCollectViewController::init()); }}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.module);
    for (bool empty : {false, true}) {
      server->reset();
      // Leaves both keys out of the answer altogether, which is not the same as an empty list or a
      // zero; the page has to cope with their absence.
      if (empty) server->setSwitch(row.module, {{"omit", nlohmann::json::array({"forum_threadlist", "perpage"})}});
      os::Ref<KYDiscuzSearchPlusListViewController> page = row.make();
      show(page);
      settle();
      EXPECT_EQ(page->topViewMain()->labelTitle()->text(), row.title);
      nlohmann::json asked = requests(row.module);
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(form(asked[0])["page"], "1");
      EXPECT_EQ(page->imageviewNoContent()->isHidden(), !empty);
      EXPECT_EQ(page->tableViewMain()->numberOfRows(0) == 0, empty);
      // The footer shows while the list is not complete: never without a "perpage".
      EXPECT_EQ(page->refreshViewBottom()->isHidden(),
                static_cast<int>(page->dataManagerMain()->rows()->count()) >= page->dataManagerMain()->pageNumber());
      // Without a "perpage" the total reads as 0, so the comparison above becomes 0 >= 0 and the
      // footer stays hidden.
      if (empty) {
        EXPECT_EQ(page->dataManagerMain()->pageNumber(), 0);
      }
      close();
    }
  }
}

TEST_F(OlderLists, RemovingFavouritesOneByOneEndsWithTheNoContentPictureAndARefusalKeepsTheRow) {
  auto page = KYDiscuzMyCollectViewController::init();
  show(page);
  settle();
  os::ui::TableView* table = page->tableViewMain();
  ASSERT_EQ(table->numberOfRows(0), 3);
  auto* cell = dynamic_cast<KYDiscuzPostsCell*>(table->cellForRow(IndexPath{0, 0}));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->labelTitle()->text(), "收藏的帖子 1");
  EXPECT_EQ(cell->labelPostName()->text(), "收藏于 2023-11-14 10:00");
  EXPECT_TRUE(cell->imageViewReply()->isHidden());

  // The server refuses: its message with the error picture, the row stays.
  server->setSwitch("canfavthread", {{"messageval", "favorite_delete_failed"}, {"messagestr", "删除失败"}}, 1);
  // Deleting row 1 takes the lock until the answer is in, and the second delete below falls into
  // that time.
  table->commitDelete(IndexPath{0, 1});
  EXPECT_TRUE(page->lock());
  table->commitDelete(IndexPath{0, 0});  // refused while the first removal runs
  settle();
  EXPECT_TRUE(shows("删除失败"));
  EXPECT_EQ(table->numberOfRows(0), 3);
  nlohmann::json asked = requests("canfavthread");
  // A single request proves that the delete of row 0 was dropped and not queued. The id 901
  // belongs to row 1, the fake's ids starting at 900.
  ASSERT_EQ(asked.size(), 1u);
  nlohmann::json f = form(asked[0]);
  EXPECT_EQ(f["favorite"], "901");
  EXPECT_EQ(f["module"], "canfavthread");
  EXPECT_EQ(f["delfavorite"], "true");
  // A session without a form hash yields "?", so the comparison cannot pass by both sides being
  // empty.
  EXPECT_EQ(f["formhash"], KYCookieStore::sharedCookieStore().stringFormHash().value_or("?"));
  EXPECT_FALSE(f.contains("page"));

  // Rows are removed from the end, index left - 1, so the index stays valid as the table shrinks
  // from 3 rows to none.
  for (int left = 3; left > 0; --left) {
    os::ui::Driver::advance(4);  // the last message has faded
    server->setSwitch("canfavthread", {{"messageval", "favorite_delete_succeed"}, {"messagestr", "取消收藏成功"}}, 1);
    table->commitDelete(IndexPath{0, left - 1});
    settle();
    EXPECT_FALSE(page->lock());
    EXPECT_EQ(table->numberOfRows(0), left - 1);
    // After the removal left - 1 rows remain, so the picture stays hidden for left = 3 and 2 and
    // appears at left = 1, when the last row has gone, without a reload of the list.
    EXPECT_EQ(page->imageviewNoContent()->isHidden(), left > 1);
  }
  EXPECT_TRUE(server->favourites().empty());
  // The next refresh asks for the favourites again.
  page->pullRefreshViewDidTriggerRefresh(page->refreshViewTop());
  settle();
  // The first load and this refresh; the removals went to another module. The manager's type has
  // to be back at favourites, or the pull would not ask for the list.
  EXPECT_EQ(requests("myfavthread").size(), 2u);
  EXPECT_EQ(page->dataManagerMain()->type(), KYDiscuzSearchPlusDataManager::kFavourites);
}

TEST_F(OlderLists, TheGamePageListsTheSubForumsAndAnyRowOpensAPostsList) {
  auto page = KYDiscuzGameViewController::init();
  os::ui::NavigationController* box = show(page);
  settle();
  EXPECT_EQ(page->topViewMain()->labelTitle()->text(), "游戏社区");
  ASSERT_EQ(page->tableViewMain()->numberOfSections(), 2);
  // Each sub-forum has a section of its own with the name in row 0. The main forum is not listed
  // here, so section 1 is the second sub-forum, which the drop-down has at index 2.
  EXPECT_EQ(page->tableViewMain()->cellForRow(IndexPath{1, 0})->textLabel()->text(), "玩家建议");
  page->didSelectRow(page->tableViewMain(), IndexPath{1, 0});
  os::ui::Driver::advance(1);
  // Only the class of the opened page is checked, not which forum it shows. The settle after it
  // lets that page's own loading finish before the test ends.
  EXPECT_NE(dynamic_cast<KYDiscuzPostsViewController*>(box->topViewController()), nullptr);
  settle();
}

}  // namespace

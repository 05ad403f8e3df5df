// The forum's lists through the loopback forum server: the post list's first load, boards and
// paging, the datasources' paging, a favourite's delete and its offline refusal, the search and
// the new post's thread types.
#include "REZuzIravurev/Forum/KYBBSDatasources.h"
#include "REZuzIravurev/Forum/KYBBSListDataManagers.h"
#include "os/net/Reachability.h"
#include "tests/REZuzIravurev/Forum/ForumFixture.h"

namespace {

using forumtest::ForumTest;
using forumtest::RecordingDelegate;

// Follows one post list from a player without a forum session to a kept first reply. Unlike the
// other tests here it doesn't call openForumSession, so setForum has to log in before it can load.
// The same manager then serves the paging, the null total and the second first load, so the counts
// of requests and results add up over the whole test.
TEST_F(ForumTest, ThePostListLogsInLoadsItsBoardsAndPagesAndASecondFirstLoadSendsNothing) {
  auto delegate = os::make<RecordingDelegate>();
  auto list = KYBBSPostListDataManager::initWithUrl(server_->entry());
  list->setDelegate(delegate.get());
  list->setForum();  // no forum session yet: it logs in first
  settle();
  ASSERT_EQ(delegate->results.size(), 1u);
  EXPECT_TRUE(delegate->results[0].success);
  EXPECT_EQ(requests("login").size(), 1u);
  nlohmann::json first = requests("forumdisplay");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(paramsFrom(first[0], "form")["fid"], "36");
  EXPECT_EQ(list->stringForumName(), "沃塔论坛");
  ASSERT_EQ(list->arrayForum()->count(), 3u);
  auto* game = os::as<KYBBSThreadCategory>(list->arrayForum()->at(0));
  EXPECT_EQ(game->fid, 36);
  EXPECT_EQ(game->name, "沃塔论坛");
  EXPECT_EQ(game->postCount, 240);
  EXPECT_EQ(os::as<KYBBSThreadCategory>(list->arrayForum()->at(2))->name, "玩家建议");
  EXPECT_EQ(list->pageNumber(), 25);  // perpage: the list's total
  EXPECT_EQ(list->pageEveryNumber(), 10);
  EXPECT_EQ(list->arrayMain()->count(), 10u);

  // Paging as the screen does it: while fewer rows than the total, ask for the next page.
  while (static_cast<int>(list->arrayMain()->count()) < list->pageNumber()) {
    // Type 1 with the next page number adds to the rows already held: 10, then 20, then 25, where
    // the loop stops. It relies on the replies bringing new rows.
    list->setType(1);
    list->setPageIndex(list->pageIndex() + 1);
    list->startLoadWithDictionary(nullptr);
    settle();
  }
  ASSERT_EQ(list->arrayMain()->count(), 25u);
  EXPECT_EQ(requests("forumdisplay").size(), 3u);
  // The rows count from zero while the subjects count from one, so the last of 25 is at 24.
  EXPECT_EQ(os::textOf(os::as<os::Dictionary>(list->arrayMain()->at(24))->object("subject")), "帖子标题 25");

  // A null perpage keeps the total.
  server_->setSwitch("forumdisplay", {{"variables", {{"perpage", nullptr}}}}, 1);
  // Page 3 is asked for again just to carry the altered reply. It adds the fourth request and the
  // fourth result.
  list->setPageIndex(3);
  list->startLoadWithDictionary(nullptr);
  settle();
  EXPECT_EQ(list->pageNumber(), 25);

  // The second first load re-delivers the kept reply: page 1, its rows, no request.
  list->setForum();
  settle();
  // The first load, pages 2 and 3, the repeated page 3 and the kept reply make five results,
  // against four requests. The paged rows give way to the first ten, and the type goes back from 1
  // to 0.
  EXPECT_EQ(delegate->results.size(), 5u);
  EXPECT_EQ(requests("forumdisplay").size(), 4u);
  EXPECT_EQ(list->pageIndex(), 1);
  EXPECT_EQ(list->arrayMain()->count(), 10u);
  EXPECT_EQ(list->type(), 0);
}

TEST_F(ForumTest, DatasourcesPageAndAZeroTotalKeepsThePreviousOne) {
  openForumSession();
  // Types 0 to 3 give a datasource. For 4 the factory returns null, so a caller with a type from
  // elsewhere has to check the result.
  EXPECT_FALSE(KYBBSBaseDatasource::kyBBSDatasourceType(4, server_->entry()));
  struct Title {
    int type;
    std::optional<std::string> title;
  };
  // The search has no title at all, which differs from an empty one.
  for (const Title& t : {Title{0, "我的收藏"}, Title{1, "我的主题"}, Title{2, "置顶帖子"}, Title{3, std::nullopt}})
    EXPECT_EQ(KYBBSBaseDatasource::kyBBSDatasourceType(t.type, server_->entry())->titleName(), t.title);

  auto delegate = os::make<RecordingDelegate>();
  auto mine = KYBBSBaseDatasource::kyBBSDatasourceType(1, server_->entry());
  mine->setDelegate(delegate.get());
  mine->startLoadWithDictionary(nullptr);
  settle();
  EXPECT_EQ(mine->pageNumber(), 25);
  EXPECT_EQ(mine->pageEveryNumber(), 10);
  EXPECT_EQ(mine->arrayMain()->count(), 10u);
  mine->setPageIndex(2);
  // The second page reports a total of 0. The stored 25 stays, while the page's ten rows are still
  // added to the first ten.
  server_->setSwitch("mythread", {{"variables", {{"perpage", 0}}}}, 1);
  mine->startLoadWithDictionary(nullptr);
  settle();
  EXPECT_EQ(mine->pageNumber(), 25);
  EXPECT_EQ(mine->arrayMain()->count(), 20u);
  EXPECT_EQ(paramsFrom(requests("mythread")[1], "form")["page"], "2");

  // The sticky list asks without a board; the search with an empty keyword sends empty text.
  auto sticky = KYBBSBaseDatasource::kyBBSDatasourceType(2, server_->entry());
  // Neither this source nor the search has a delegate: the requests go out all the same, and their
  // forms are what is checked. One settle covers both, and as the modules differ, index 0 finds
  // the right request whichever arrives first.
  sticky->startLoadWithDictionary(nullptr);
  auto search = KYBBSBaseDatasource::kyBBSDatasourceType(3, server_->entry());
  search->startLoadWithDictionary(nullptr);
  settle();
  nlohmann::json stickyForm = paramsFrom(requests("forumdisplay")[0], "form");
  EXPECT_EQ(stickyForm["ac"], "sticky");
  EXPECT_FALSE(stickyForm.contains("fid"));
  nlohmann::json searchForm = paramsFrom(requests("search")[0], "form");
  EXPECT_EQ(searchForm["srchtxt"], "");
  EXPECT_EQ(searchForm["srchtype"], "title");
  EXPECT_EQ(searchForm["srhlocality"], "forum::index");
  // If the store held no hash, the "?" would stand in and the comparison would fail, unless the
  // form held the same text.
  EXPECT_EQ(searchForm["formhash"], KYCookieStore::sharedCookieStore().stringFormHash().value_or("?"));
}

TEST_F(ForumTest, AFavouriteIsDeletedByItsFavidAndAnOfflineSwipeRestoresTheRow) {
  openForumSession();
  auto delegate = os::make<RecordingDelegate>();
  // The cast gives access to the deleting state and favorType, which the test reads below.
  auto favourites = os::cast<KYBBSFavorDatasource>(KYBBSBaseDatasource::kyBBSDatasourceType(0, server_->entry()));
  favourites->setDelegate(delegate.get());
  favourites->startLoadWithDictionary(nullptr);
  settle();
  ASSERT_EQ(favourites->arrayMain()->count(), 3u);
  auto table = os::ui::TableView::make(os::ui::Rect(0, 0, 300, 400));
  table->setDataSource(favourites.get());

  {
    // Reachability is refreshed after the setting changes, here and again once the block has
    // restored it, so that the first delete finds no network and the later one does.
    vorta::test::ScopedSetting offline("net.reachability", "none");
    os::net::Reachability::shared().refresh();
    // The index path is section 0, row 1, the second favourite. Offline, the swipe ends in a
    // message: no deleting state is left behind and no request is sent.
    favourites->commitEditingStyle(table.get(), os::ui::TableViewCellEditingStyle::Delete, {0, 1});
    EXPECT_FALSE(favourites->isDeleting());
    ASSERT_FALSE(screens_.calls().empty());
    EXPECT_EQ(screens_.calls().back().argument, "网络连接错误");
  }
  os::net::Reachability::shared().refresh();
  EXPECT_TRUE(requests("canfavthread").empty());

  favourites->commitEditingStyle(table.get(), os::ui::TableViewCellEditingStyle::Delete, {0, 1});
  // These are read before settle, while the request is still open: the state changes inside the
  // call itself. The single loading view also shows that the offline attempt raised none.
  EXPECT_TRUE(favourites->isDeleting());
  EXPECT_EQ(favourites->favorType(), 1);
  EXPECT_EQ(delegate->loadingViews, 1);
  favourites->commitEditingStyle(table.get(), os::ui::TableViewCellEditingStyle::Delete, {0, 2});  // busy: ignored
  settle();
  nlohmann::json deletes = requests("canfavthread");
  ASSERT_EQ(deletes.size(), 1u);
  nlohmann::json form = paramsFrom(deletes[0], "form");
  EXPECT_EQ(form["favorite"], "901");
  EXPECT_EQ(form["delfavorite"], "true");
  EXPECT_EQ(server_->favourites().size(), 2u);  // the server accepted the session's form hash
  // Once the reply is handled, both the busy state and favorType are back at their resting values,
  // so the source can take another delete.
  EXPECT_FALSE(favourites->isDeleting());
  EXPECT_EQ(favourites->favorType(), 0);
  // The list's load and the accepted delete make two results. The offline swipe and the one made
  // while busy reported nothing to the delegate.
  ASSERT_EQ(delegate->results.size(), 2u);
  EXPECT_TRUE(delegate->results[1].success);
  EXPECT_EQ(favourites->arrayMain()->count(), 3u);  // the screen removes the row itself
}

TEST_F(ForumTest, TheNewPostAsksForThreadTypesAndPostsWithTheChosenOne) {
  openForumSession();
  auto delegate = os::make<RecordingDelegate>();
  auto post = KYBBSNewPostDataManager::initWithUrl(server_->entry());
  post->setDelegate(delegate.get());
  // Type 1 asks for the board's thread types and type 0 sends the post, both through
  // startLoadWithDictionary, so the type must be set before the call.
  post->setType(1);
  post->setStringFid("37");
  post->startLoadWithDictionary(nullptr);
  settle();
  ASSERT_EQ(post->arrayLists()->count(), 2u);
  EXPECT_TRUE(delegate->results.back().success);

  post->setType(0);
  // With two types loaded, index 1 picks the second and index 5 lies past the end. The post is
  // still sent then, just without a typeid. Settling inside the loop keeps the recorded posts in
  // this order.
  for (int index : {1, 5}) {
    post->setSelectIndex(index);
    os::Ref<os::Dictionary> fields = os::Dictionary::make(
        {{"subject", os::String::make("新帖")}, {"message", os::String::make("内容 & 更多")}});
    post->startLoadWithDictionary(fields.get());
    settle();
  }
  nlohmann::json posts = requests("newthread");
  ASSERT_EQ(posts.size(), 2u);
  nlohmann::json chosen = paramsFrom(posts[0], "form"), outside = paramsFrom(posts[1], "form");
  EXPECT_EQ(chosen["typeid"], "2");
  EXPECT_FALSE(outside.contains("typeid"));
  // The ampersand separates fields in a form body, so the text arrives whole only if it was
  // escaped.
  EXPECT_EQ(chosen["message"], "内容 & 更多");
  EXPECT_EQ(chosen["topicsubmit"], "true");
  EXPECT_EQ(chosen["hanglekey"], "fastpost");
  EXPECT_EQ(chosen["posting"], "1700000000");
  std::vector<std::string> toasts;
  for (const auto& call : screens_.calls())
    if (call.operation == "toast") toasts.push_back(call.argument);
  // Both posts report success, including the one without a type. Loading the types added no toast.
  EXPECT_EQ(toasts, (std::vector<std::string>{"发帖成功", "发帖成功"}));

  // A thread-types reply without a types array: NO with an empty list.
  post->setType(1);
  // Unlike a null total in the post list, which keeps the old value, null types empty the list of
  // two loaded earlier.
  server_->setSwitch("getthreadtype", {{"variables", {{"types", nullptr}}}}, 1);
  post->startLoadWithDictionary(nullptr);
  settle();
  EXPECT_FALSE(delegate->results.back().success);
  EXPECT_EQ(post->arrayLists()->count(), 0u);
}

}  // namespace

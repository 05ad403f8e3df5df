// The user centre's forum tab against the loopback forum server: the forum login before the first
// list, the board menu under the title, choosing a board offline, the animated and the dragged
// pull-down, a pull while a load runs, the pull-up footer paging a board of 45 threads, and the
// customer-service entry's board.
#include <string>
#include <vector>

#include "REZuzIravurev/Forum/Models/KYBBSModels.h"
#include "REZuzIravurev/UserCenter/KYPostListView.h"
#include "os/ui/PopoverList.h"
#include "tests/REZuzIravurev/UserCenter/UserCentreFixture.h"

namespace {

using os::ui::Driver;
using os::ui::Point;

class ForumTab : public uctest::UserCentreTest {
 protected:
  // The text value of one parameter of a recorded request.
  static std::string param(const nlohmann::json& request, const std::string& key) {
    nlohmann::json form = vorta::test::PythonFake::paramsFrom(request, "form");
    nlohmann::json query = vorta::test::PythonFake::paramsFrom(request, "query");
    if (form.contains(key)) return form[key];
    return query.contains(key) ? query[key].get<std::string>() : std::string("-");
  }
  // "fid/page" of every thread-list request.
  std::vector<std::string> listRequests() {
    std::vector<std::string> out;
    for (const auto& request : forumRequests("forumdisplay")) out.push_back(param(request, "fid") + "/" + param(request, "page"));
    return out;
  }
  KYPostListView* list(KYUserCenterViewController* page) { return page->bbsView()->postListView(); }
  // The rows the table shows after a layout pass.
  int rows(KYUserCenterViewController* page) {
    Driver::layout();
    return list(page)->tableView()->numberOfRows(0);
  }
  // The footer pulled up past its height and let go, then its 0.3 s and the reply.
  void pullUp(KYUserCenterViewController* page) {
    os::ui::TableView* table = list(page)->tableView();
    Driver::dragScrollView(table, Point{0, -3000});
    ASSERT_TRUE(Driver::releaseScrollView(table));
    Driver::advance(0.3);
    settle();
  }
};

TEST_F(ForumTab, TheForumLoginComesFirstThenTheBoardsAndTheFooterPagesUntilEveryThreadIsShown) {
  logIn();
  KYUserCenterViewController* page = enter(&ReZuzIravurev::KyEnterDiscuzPage);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(settleUntil([&] { return !page->isLoadingPostList(); }));
  std::vector<std::string> modules;
  for (const auto& request : forumRequests()) modules.push_back(request["module"]);
  ASSERT_GE(modules.size(), 2u);
  EXPECT_EQ(modules.front(), "login");
  EXPECT_EQ(listRequests(), (std::vector<std::string>{"36/1"}));
  for (const auto& request : forumRequests("forumdisplay")) {
    EXPECT_EQ(param(request, "ac"), "nosticky");
    EXPECT_TRUE(request["sign"]["matched"]);
  }

  // The title is the board's name and the menu lists the boards.
  KYBBSTopBar* bar = list(page)->topBar();
  EXPECT_EQ(bar->title(), "沃塔论坛");
  EXPECT_TRUE(bar->titleButton()->isEnabled());
  EXPECT_FALSE(bar->titleIcon()->isHidden());
  EXPECT_EQ(rows(page), 20);
  ASSERT_TRUE(Driver::tap(bar->titleButton()));
  ASSERT_EQ(Driver::shownPopovers().size(), 1u);
  auto* menu = dynamic_cast<os::ui::PopoverList*>(Driver::shownPopovers()[0]);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->tag(), KYPostListView::kTitlePopoverTag);
  EXPECT_EQ(menu->items(), (std::vector<std::string>{"沃塔论坛", "攻略心得", "玩家建议"}));
  EXPECT_TRUE(bar->isTitleDropDown());

  // Offline a board is not chosen: the toast, the same title, the menu closed, nothing sent.
  {
    uctest::Offline offline;
    ASSERT_TRUE(Driver::tapPopoverListRow(1));
    Driver::advance(1);
  }
  EXPECT_EQ(screens_.argumentsOf("toast"), (std::vector<std::string>{"网络连接错误"}));
  EXPECT_EQ(bar->title(), "沃塔论坛");
  EXPECT_TRUE(Driver::shownPopovers().empty());
  EXPECT_FALSE(bar->isTitleDropDown());
  EXPECT_EQ(page->bbsTopBarMenuIndex(), 0);

  // The footer pages 20 at a time; at 45 it hides and a further pull sends nothing.
  pullUp(page);
  EXPECT_EQ(rows(page), 40);
  EXPECT_TRUE(list(page)->bottomPullRefreshManager()->isPullRefreshViewVisible());
  pullUp(page);
  EXPECT_EQ(rows(page), 45);
  EXPECT_FALSE(list(page)->bottomPullRefreshManager()->isPullRefreshViewVisible());
  pullUp(page);
  EXPECT_EQ(listRequests(), (std::vector<std::string>{"36/1", "36/2", "36/3"}));
  EXPECT_FALSE(page->isLoadingPostList());

  // Choosing a board online loads its first page under its name.
  ASSERT_TRUE(Driver::tap(bar->titleButton()));
  ASSERT_TRUE(Driver::tapPopoverListRow(2));
  Driver::advance(0.3);  // the animated pull-down
  Driver::advance(0.3);  // the trigger's delay
  settle();
  EXPECT_EQ(bar->title(), "玩家建议");
  EXPECT_EQ(listRequests().back(), "38/1");
}

TEST_F(ForumTab, TheAnimatedPullDownAndADragEachLoadOnceAndAPullWhileLoadingStartsNothing) {
  logIn();
  KYUserCenterViewController* page = enter(&ReZuzIravurev::KyEnterDiscuzPage);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(settleUntil([&] { return !page->isLoadingPostList(); }));
  os::ui::TableView* table = list(page)->tableView();

  // The animated pull-down: to -75 over 0.3 s, then handled like a pull by hand.
  page->bbsTableViewHeaderRefresh();
  EXPECT_FALSE(page->isLoadingPostList());
  Driver::advance(0.3);
  EXPECT_TRUE(page->isLoadingPostList());
  EXPECT_EQ(table->contentOffset().y, -75);
  Driver::advance(0.3);
  settle();
  EXPECT_EQ(listRequests(), (std::vector<std::string>{"36/1", "36/1"}));
  EXPECT_FALSE(page->isLoadingPostList());

  // A drag by hand loads once; a second pull while that load runs starts nothing. The server holds
  // that load's reply for a while, so that the pulls below meet it still running however slowly
  // the machine runs the steps between them.
  Driver::advance(1);
  forum_->setSwitch("forumdisplay", {{"delay", 3}}, 1);
  Driver::dragScrollView(table, Point{0, 400});
  ASSERT_TRUE(Driver::releaseScrollView(table));
  EXPECT_TRUE(page->isLoadingPostList());
  Driver::advance(0.3);
  Driver::dragScrollView(table, Point{0, 400});
  ASSERT_TRUE(Driver::releaseScrollView(table));
  page->bbsTableViewHeaderRefresh();
  Driver::advance(0.6);
  EXPECT_TRUE(page->isLoadingPostList());
  ASSERT_TRUE(settleUntil([&] { return !page->isLoadingPostList(); }));
  Driver::advance(1);
  settle();
  EXPECT_EQ(listRequests(), (std::vector<std::string>{"36/1", "36/1", "36/1"}));
  EXPECT_FALSE(page->isLoadingPostList());
  EXPECT_EQ(rows(page), 20);
}

TEST_F(ForumTab, CustomerServiceSelectsTheBoardOfTheCustomerServiceIdAndAsksForItsThreadsAtOnce) {
  struct Case {
    int customerFid;
    std::string title;
    std::vector<std::string> lists;
  } cases[] = {{38, "玩家建议", {"36/1", "38/1"}}, {99, "沃塔论坛", {"36/1", "36/1"}}, {0, "沃塔论坛", {"36/1", "36/1"}}};
  logIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.customerFid);
    restartForum({{"threads", 45}, {"tpp", 20}, {"customer_fid", c.customerFid}});
    KYCookieStore::sharedCookieStore().cleanCookies();
    KYUserCenterViewController* page = enter(&ReZuzIravurev::KyEnterCustomerService);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isBBSService());
    ASSERT_TRUE(settleUntil([&] { return !page->isLoadingPostList(); }));
    EXPECT_EQ(list(page)->topBar()->title(), c.title);
    EXPECT_EQ(listRequests(), c.lists);
    EXPECT_EQ(rows(page), 20);
    KYSDKRootViewController::currentSDKRootViewController()->dismiss();
    Driver::advance(1);
  }
}

TEST_F(ForumTab, TurningThePhoneRelaysTheFrameViewWithTheSideBarOnTheLeft) {
  logIn();
  KYUserCenterViewController* page = enter(&ReZuzIravurev::KyEnterDiscuzPage);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(settleUntil([&] { return !page->isLoadingPostList(); }));
  EXPECT_EQ(page->bbsView()->frame().size, (os::ui::Size{300, 446}));
  ASSERT_TRUE(Driver::setOrientation(3));
  Driver::advance(1);
  EXPECT_EQ(page->bbsView()->frame().size, (os::ui::Size{446, 300}));
  EXPECT_EQ(page->bbsView()->sideBar()->frame(), os::ui::Rect(0, 0, 75, 300));
  EXPECT_EQ(list(page)->frame(), os::ui::Rect(75, 0, 371, 300));
  EXPECT_EQ(list(page)->topBar()->separatorImage()->frame().size.width, 358);
  ASSERT_TRUE(Driver::setOrientation(1));
  Driver::advance(1);
  EXPECT_EQ(page->bbsView()->sideBar()->frame(), os::ui::Rect(0, 379, 300, 67));
}

TEST_F(ForumTab, TheListsChoicesOpenTheirPagesWithTheirArgumentsAndAPostedThreadRefreshesOnReturn) {
  std::vector<std::string> opened;
  auto page = [&](std::string what) {
    opened.push_back(std::move(what));
    return os::ui::ViewController::make();
  };
  KYUserCenterViewController::Pages& pages = KYUserCenterViewController::pages();
  pages.search = [&](int type) { return page("search " + std::to_string(type)); };
  pages.infoList = [&](int type) { return page("list " + std::to_string(type)); };
  pages.forumProfile = [&] { return page("profile"); };
  pages.newPost = [&](const std::string& fid) { return page("new " + fid); };
  pages.postDetail = [&](const os::Ref<os::Dictionary>& thread, const std::string& title) {
    return page("thread " + os::textOf(thread->object("tid")) + " " + title);
  };
  logIn();
  KYUserCenterViewController* centre = enter(&ReZuzIravurev::KyEnterDiscuzPage);
  ASSERT_NE(centre, nullptr);
  ASSERT_TRUE(settleUntil([&] { return !centre->isLoadingPostList(); }));
  os::ui::NavigationController* navigation = centre->navigationController();
  ASSERT_NE(navigation, nullptr);
  auto back = [&] {
    Driver::advance(1);
    navigation->popViewController(false);
    Driver::advance(1);
  };
  KYBBSTopBar* bar = list(centre)->topBar();
  for (int item = 0; item < 3; ++item) {
    ASSERT_TRUE(Driver::tap(bar->moreButton()));
    ASSERT_TRUE(Driver::tapPopoverListRow(item));
    back();
  }
  ASSERT_TRUE(Driver::tap(bar->postButton()));
  back();
  Driver::layout();
  ASSERT_TRUE(Driver::tap(list(centre)->tableView()->cellForRow({0, 1})));
  EXPECT_FALSE(list(centre)->tableView()->indexPathForSelectedRow().has_value());
  EXPECT_EQ(opened, (std::vector<std::string>{"search 3", "list 2", "profile", "new 36", "thread 1001 帖子标题 2"}));
  EXPECT_EQ(navigation->topViewController() != centre, true);

  // Back from a page: the list stands. Back from the new-thread page after something was posted:
  // the first page again, once.
  back();
  settle();
  EXPECT_EQ(listRequests(), (std::vector<std::string>{"36/1"}));
  ASSERT_TRUE(Driver::tap(bar->postButton()));
  KYBBSBaseDataManager::setNeedRefresh(true);
  back();
  settle();
  EXPECT_FALSE(KYBBSBaseDataManager::needRefresh());
  EXPECT_EQ(listRequests(), (std::vector<std::string>{"36/1", "36/1"}));
  EXPECT_FALSE(centre->isLoadingPostList());
}

}  // namespace

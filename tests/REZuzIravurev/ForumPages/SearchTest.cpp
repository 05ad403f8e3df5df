// The thread search through the driver against the forum fake: blank keywords, the keyword sent
// as typed, one search for return and button together, no results, and a failed load-more that
// asks for the same page again.
#include "REZuzIravurev/Forum/Pages/KYBBSSearchViewController.h"
#include "tests/REZuzIravurev/ForumPages/ForumPagesFixture.h"

namespace {

using os::Ref;

class Search : public forumpages::ForumPageTest {
 protected:
  void SetUp() override {
    forumpages::ForumPageTest::SetUp();
    page = KYBBSSearchViewController::initWithDatasourceType(3);
    push(page);
  }
  void type(const std::string& text) {
    KYBorderedTextField* field = page->searchField()->searchTextField();
    ASSERT_TRUE(os::ui::Driver::tap(field));
    field->setText("");
    os::ui::Driver::typeText(text);
  }
  bool answered(std::size_t count) {
    return runUntil([&] {
      return requests("search").size() >= count && !page->isSearching() && !page->isRefreshing() &&
             os::waitForDetachedThreads(0);
    });
  }
  int rows() const { return static_cast<int>(page->dataSource()->arrayMain()->count()); }
  std::vector<std::string> pages() const {
    std::vector<std::string> out;
    for (const auto& request : requests("search")) out.push_back(form(request)["page"]);
    return out;
  }

  Ref<KYBBSSearchViewController> page;
};

TEST_F(Search, BlankKeywordsAreRefusedAndAKeywordIsSentAsTyped) {
  EXPECT_EQ(page->searchField()->placeholder(), "输入关键字...");
  EXPECT_TRUE(requests("search").empty());
  type("   ");
  ASSERT_TRUE(os::ui::Driver::tap(page->searchField()->searchBtn()));
  EXPECT_TRUE(runUntil([&] { return shows("关键字不能为空"); }));
  os::ui::Driver::advance(2.5);
  EXPECT_TRUE(requests("search").empty());

  type("a b");
  ASSERT_TRUE(os::ui::Driver::tap(page->searchField()->searchBtn()));
  ASSERT_TRUE(answered(1));
  EXPECT_EQ(form(requests("search")[0])["srchtxt"], "a b");
  EXPECT_EQ(page->keyword(), "ab");
  EXPECT_EQ(rows(), 0);
  EXPECT_TRUE(runUntil([&] { return shows("没有相关结果"); }));
}

TEST_F(Search, ReturnThenTheButtonWhileTheSearchRunsSendsOneRequest) {
  server->setSwitch("search", {{"delay", 0.5}}, 1);
  type("帖子");
  os::ui::Driver::pressReturn();
  EXPECT_TRUE(page->isSearching());
  // The search's overlay covers the bar; the button's own action stands for a tap that came first.
  EXPECT_FALSE(os::ui::Driver::tap(page->searchField()->searchBtn()));
  page->searchField()->buttonDidTapped();
  ASSERT_TRUE(answered(1));
  os::ui::Driver::advance(1);
  EXPECT_EQ(requests("search").size(), 1u);
  EXPECT_EQ(rows(), 10);
  EXPECT_TRUE(page->infoListView()->bottomPullRefreshManager()->isPullRefreshViewVisible());
}

TEST_F(Search, AFailedLoadMoreAsksForTheSamePageAgain) {
  type("帖子");
  ASSERT_TRUE(os::ui::Driver::tap(page->searchField()->searchBtn()));
  ASSERT_TRUE(answered(1));
  os::ui::BottomPullRefreshManager* footer = page->infoListView()->bottomPullRefreshManager();
  server->setSwitch("search", {{"drop", true}}, 1);
  page->bottomPullRefreshTriggered(footer);
  os::ui::Driver::advance(0.3);
  ASSERT_TRUE(answered(2));
  EXPECT_TRUE(runUntil([&] { return shows("请求失败请重试"); }));
  os::ui::Driver::advance(2.5);
  EXPECT_EQ(rows(), 10);
  page->bottomPullRefreshTriggered(footer);
  os::ui::Driver::advance(0.3);
  ASSERT_TRUE(answered(3));
  EXPECT_EQ(pages(), (std::vector<std::string>{"1", "2", "2"}));
  EXPECT_EQ(rows(), 20);
  // A new search starts again at page 1.
  type("帖子标题 2");
  os::ui::Driver::pressReturn();
  ASSERT_TRUE(answered(4));
  EXPECT_EQ(pages().back(), "1");
}

TEST_F(Search, ANewSearchDuringALoadMoreKeepsItsOwnResults) {
  type("帖子标题");
  ASSERT_TRUE(os::ui::Driver::tap(page->searchField()->searchBtn()));
  ASSERT_TRUE(answered(1));
  ASSERT_EQ(rows(), 10);
  // Page 2 of the first keyword is slow; a search for another keyword answers before it.
  server->setSwitch("search", {{"delay", 1.0}}, 1);
  page->bottomPullRefreshTriggered(page->infoListView()->bottomPullRefreshManager());
  os::ui::Driver::advance(0.3);
  ASSERT_TRUE(runUntil([&] { return requests("search").size() == 2; }));
  type("帖子标题 2");
  os::ui::Driver::pressReturn();
  ASSERT_TRUE(runUntil([&] { return requests("search").size() == 3 && os::waitForDetachedThreads(0); }));
  os::RunLoop::main().runUntilIdle();
  EXPECT_EQ(form(requests("search")[1])["srchtxt"], "帖子标题");
  EXPECT_EQ(form(requests("search")[1])["page"], "2");
  // "帖子标题 2" and "帖子标题 20" to "帖子标题 25": the second keyword's results only.
  ASSERT_EQ(rows(), 7);
  for (const os::Ref<os::Object>& row : *page->dataSource()->arrayMain())
    EXPECT_EQ(os::textOf(os::as<os::Dictionary>(row)->object("subject")).rfind("帖子标题 2", 0), 0u);
  EXPECT_FALSE(page->isSearching());
  EXPECT_FALSE(page->isRefreshing());
}

}  // namespace

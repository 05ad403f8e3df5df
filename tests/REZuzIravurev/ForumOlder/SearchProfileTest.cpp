// The older search and forum profile pages against the forum fake: a search typed into the page
// (refused for spaces, each new text from page 1, a reply without "perpage" without the footer)
// and the profile of the user, of another member and of nobody, with the rows that react and
// those that do not.
#include "REZuzIravurev/Forum/Older/KYDiscuzPersonalCell.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzPersonalViewController.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzSearchPlusListViewControllers.h"
#include "REZuzIravurev/Forum/Older/KYDisuzSearchBasicViewController.h"
#include "tests/REZuzIravurev/ForumOlder/OlderListsFixture.h"

namespace {

using os::ui::IndexPath;

class OlderSearchProfile : public olderlists::OlderListsTest {
 protected:
  // Types `text` into the search field and presses Go.
  static void search(KYDisuzSearchBasicViewController& page, const std::string& text) {
    ASSERT_TRUE(os::ui::Driver::tap(page.textFieldMain()));
    page.textFieldMain()->setText("");
    os::ui::Driver::typeText(text);
    os::ui::Driver::pressReturn();
  }
  // The facts section's captions and values, then the credits', as the cells show them.
  static std::vector<std::string> shownRows(KYDiscuzPersonalViewController& page) {
    std::vector<std::string> out;
    os::ui::TableView* table = page.tableViewMain();
    for (int section = page.intPersonal(); section < table->numberOfSections(); ++section)
      for (int row = 0; row < table->numberOfRows(section); ++row) {
        table->scrollToRow(IndexPath{section, row});
        os::ui::Driver::layout();
        auto* cell = dynamic_cast<KYDiscuzPersonalCell*>(table->cellForRow(IndexPath{section, row}));
        out.push_back(cell ? cell->labelMain()->text() + "=" + cell->labelUserInfo()->text() : "?");
      }
    return out;
  }
};

TEST_F(OlderSearchProfile, ASearchIsRefusedForSpacesAndEveryNewTextStartsAtPageOne) {
  auto page = KYDisuzSearchBasicViewController::init();
  show(page);
  EXPECT_EQ(page->topViewMain()->labelTitle()->text(), "搜索帖子");
  EXPECT_TRUE(requests("search").empty());
  search(*page, "   ");
  EXPECT_TRUE(shows(KYDisuzSearchBasicViewController::kEmptySearchText));
  EXPECT_TRUE(page->textFieldMain()->isFirstResponder());
  // While the field (tag 1) is edited the box is lifted by 40 points.
  os::ui::Driver::advance(0.5);
  EXPECT_EQ(box->view()->frame().origin.y, 21 - 40);
  EXPECT_FALSE(page->lock());
  // A tap on the page ends the editing.
  ASSERT_FALSE(page->buttonKeyboard()->isHidden());
  ASSERT_TRUE(os::ui::Driver::tap(page->buttonKeyboard()));
  EXPECT_FALSE(page->textFieldMain()->isFirstResponder());
  EXPECT_TRUE(page->buttonKeyboard()->isHidden());
  os::ui::Driver::advance(4);
  EXPECT_EQ(box->view()->frame().origin.y, 21);
  EXPECT_TRUE(requests("search").empty());

  search(*page, "标题 1");
  EXPECT_TRUE(page->lock());
  EXPECT_FALSE(page->textFieldMain()->isFirstResponder());
  settle();
  nlohmann::json asked = requests("search");
  ASSERT_EQ(asked.size(), 1u);
  nlohmann::json f = form(asked[0]);
  EXPECT_EQ(f["searchsubmit"], "true");
  EXPECT_EQ(f["srchtype"], "title");
  EXPECT_EQ(f["srhlocality"], "forum::index");
  EXPECT_EQ(f["srchtxt"], "标题 1");
  EXPECT_EQ(f["page"], "1");
  EXPECT_EQ(f["formhash"], KYCookieStore::sharedCookieStore().stringFormHash().value_or("?"));
  // "帖子标题 1" and "帖子标题 10" to "19": 10 a page of 11.
  EXPECT_EQ(page->tableViewMain()->numberOfRows(0), 10);
  EXPECT_FALSE(page->refreshViewBottom()->isHidden());
  page->pullRefreshViewDidTriggerRefresh(page->refreshViewBottom());
  settle();
  EXPECT_EQ(form(requests("search").at(1))["page"], "2");
  EXPECT_EQ(page->tableViewMain()->numberOfRows(0), 11);
  EXPECT_TRUE(page->refreshViewBottom()->isHidden());

  // A new text: its hits alone, from page 1; the reply has no "perpage", so no footer.
  server->setSwitch("search", {{"omit", nlohmann::json::array({"perpage"})}}, 1);
  search(*page, "标题 2");
  settle();
  EXPECT_EQ(form(requests("search").at(2))["page"], "1");
  EXPECT_EQ(firstSubject(page->tableViewMain()), "帖子标题 2");
  EXPECT_EQ(page->tableViewMain()->numberOfRows(0), 7);  // 2, 20 to 25
  EXPECT_TRUE(page->refreshViewBottom()->isHidden());
  EXPECT_EQ(page->dataManagerMain()->pageNumber(), 0);

  // A failed search keeps the hits.
  server->setSwitch("search", {{"body", ""}}, 1);
  search(*page, "标题 3");
  settle();
  EXPECT_TRUE(shows("网络连接错误"));
  EXPECT_EQ(page->tableViewMain()->numberOfRows(0), 7);
  EXPECT_FALSE(page->lock());
}

TEST_F(OlderSearchProfile, AnotherMembersProfileHasSixFactsAndCreditsAndItsRowsNeverReact) {
  // The profile's answer waits a second, so the page is seen as it is before it.
  server->setSwitch("profile", {{"delay", 1}}, 1);
  auto page = KYDiscuzPersonalViewController::initWithUid(std::string("7"));
  os::ui::NavigationController* box = show(page);
  EXPECT_EQ(page->topViewMain()->labelTitle()->text(), "论坛资料");
  EXPECT_EQ(page->intPersonal(), 0);
  // Before the profile: six empty facts and no credits.
  ASSERT_EQ(page->tableViewMain()->numberOfSections(), 2);
  EXPECT_EQ(page->tableViewMain()->numberOfRows(0), 6);
  EXPECT_EQ(page->tableViewMain()->numberOfRows(1), 0);
  settle();
  EXPECT_FALSE(page->lock());
  EXPECT_EQ(page->labelName()->text(), "七号玩家");
  EXPECT_EQ(shownRows(*page), (std::vector<std::string>{"用户名=七号玩家", "用户组=版主", "注册时间=2022-05-06 10:11",
                                                        "在线时间=0", "最后访问=2023-11-14", "上次发表=2023-11-13 09:00",
                                                        "沃券=9", "银币=40", "积分=1200"}));
  nlohmann::json f = form(requests("profile").at(0));
  EXPECT_EQ(f["module"], "profile");
  EXPECT_EQ(f["uid"], "7");
  // The avatar is fetched again from the member's address.
  EXPECT_TRUE(runUntil([&] {
    for (const auto& request : server->log())
      if (request["path"] == "/avatar/7.jpg") return true;
    return false;
  }));
  for (int section : {0, 1}) page->didSelectRow(page->tableViewMain(), IndexPath{section, 0});
  os::ui::Driver::advance(1);
  EXPECT_EQ(box->topViewController(), page.get());
}

TEST_F(OlderSearchProfile, TheOwnProfileOpensTheListsOnlyAfterAProfileArrived) {
  struct Row {
    const char* name;
    nlohmann::json profileSwitch;
    bool reacts;
  };
  // Each answer waits a second, so the rows are tried before it.
  const Row rows[] = {{"profile", {{"delay", 1}}, true},
                      {"server message", {{"delay", 1}, {"messageval", "space_does_not_exist"}, {"messagestr", "用户不存在"}}, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server->reset();
    if (!row.profileSwitch.is_null()) server->setSwitch("profile", row.profileSwitch, 1);
    auto page = KYDiscuzPersonalViewController::initWithUid(std::string(olderforum::kTestUserId));
    os::ui::NavigationController* box = show(page);
    EXPECT_EQ(page->intPersonal(), 1);
    ASSERT_EQ(page->tableViewMain()->numberOfSections(), 3);
    EXPECT_EQ(page->tableViewMain()->numberOfRows(0), 2);
    EXPECT_EQ(page->tableViewMain()->cellForRow(IndexPath{0, 1})->textLabel()->text(), "我的主题");
    // Before the answer the rows are inert.
    page->didSelectRow(page->tableViewMain(), IndexPath{0, 0});
    EXPECT_EQ(box->topViewController(), page.get());
    settle();
    if (!row.reacts) {
      EXPECT_TRUE(shows("用户不存在"));
    }
    for (int menuRow : {0, 1}) {
      page->didSelectRow(page->tableViewMain(), IndexPath{0, menuRow});
      os::ui::Driver::advance(1);
      os::ui::ViewController* top = box->topViewController();
      if (!row.reacts) {
        EXPECT_EQ(top, page.get());
        continue;
      }
      const bool expected = menuRow == 0 ? dynamic_cast<KYDiscuzMyCollectViewController*>(top) != nullptr
                                         : dynamic_cast<KYDiscuzMyPostsViewController*>(top) != nullptr;
      EXPECT_TRUE(expected) << "menu row " << menuRow;
      settle();
      box->popViewController(false);
      os::ui::Driver::advance(1);
    }
    close();
  }
}

TEST_F(OlderSearchProfile, ANilUidIsAnotherMembersLayoutAndAsksWithTheModuleOnly) {
  auto page = KYDiscuzPersonalViewController::initWithUid(std::nullopt);
  show(page);
  settle();
  EXPECT_EQ(page->intPersonal(), 0);
  EXPECT_EQ(page->tableViewMain()->numberOfSections(), 2);
  nlohmann::json f = form(requests("profile").at(0));
  EXPECT_EQ(f["module"], "profile");
  EXPECT_FALSE(f.contains("uid"));
  // No answer: the page says so and keeps its empty rows.
  server->setSwitch("profile", {{"body", ""}}, 1);
  auto second = KYDiscuzPersonalViewController::initWithUid(std::string("7"));
  show(second);
  settle();
  EXPECT_TRUE(shows("网络连接错误"));
  EXPECT_FALSE(second->storePersonal());
  EXPECT_EQ(second->tableViewMain()->numberOfRows(1), 0);
}

}  // namespace

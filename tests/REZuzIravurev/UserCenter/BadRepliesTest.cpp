// The forum tab's bad replies through the loopback forum server (a banned user, a reply without
// threads or message, an unreadable list, a refused forum login) and server texts that look like
// markup shown as they are, on the personal page and in the post list.
#include <string>
#include <vector>

#include "REZuzIravurev/Forum/KYBBSTableViewCell.h"
#include "REZuzIravurev/UserCenter/KYPostListView.h"
#include "os/ui/AlertView.h"
#include "os/ui/Canvas.h"
#include "os/ui/ProgressOverlay.h"
#include "tests/REZuzIravurev/UserCenter/UserCentreFixture.h"

namespace {

using os::ui::Driver;

// The text mixes a tag, an entity and braces. Read as markup it would shrink from 18 characters to
// the 7 of "x & {y}", so a label that interprets it differs in both text and width.
constexpr const char kMarkup[] = "<b>x</b> &amp; {y}";

class BadReplies : public uctest::UserCentreTest {
 protected:
  KYPostListView* list(KYUserCenterViewController* page) { return page->bbsView()->postListView(); }
  // Opens the forum tab and waits for its first load to end, so a test has to set its server
  // switches before calling this. The checks here don't stop the test, and null comes back when
  // the page does not open, so callers assert on the result.
  KYUserCenterViewController* openForum() {
    KYUserCenterViewController* page = enter(&ReZuzIravurev::KyEnterDiscuzPage);
    EXPECT_NE(page, nullptr);
    if (page) {
      EXPECT_TRUE(settleUntil([&] { return !page->isLoadingPostList(); }));
    }
    return page;
  }
  // "title|message|buttons" of each alert shown.
  static std::vector<std::string> alerts() {
    std::vector<std::string> out;
    for (os::ui::AlertView* alert : os::ui::AlertView::visibleAlerts())
      out.push_back(alert->title() + "|" + alert->message() + "|" + alert->buttonTitleAtIndex(0));
    return out;
  }
};

TEST_F(BadReplies, AForumReplyWithoutThreadsAlertsOnceByItsMessageAndTheListCanStillBePulled) {
  // Each row pairs the fields added to the reply with the alerts expected from it. A messagestr
  // becomes the alert's text, a reply with neither field falls back to "操作失败", and an empty
  // messagestr shows no alert at all.
  struct Case {
    nlohmann::json message;
    std::vector<std::string> alerts;
  } cases[] = {{{{"messageval", "user_banned"}, {"messagestr", "您已被禁止访问"}}, {"提 示|您已被禁止访问|返 回"}},
               {nullptr, {"提 示|操作失败|返 回"}},
               {{{"messageval", "forum_closed"}, {"messagestr", ""}}, {}}};
  logIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.dump());
    nlohmann::json value = {{"variables", {{"forum_threadlist", nlohmann::json::array()}}}};
    // The null row adds nothing. It has to be skipped because update() throws on a value that is
    // not an object.
    if (c.message.is_object()) value.update(c.message);
    forum_->setSwitch("forumdisplay", value);
    KYUserCenterViewController* page = openForum();
    ASSERT_NE(page, nullptr);
    Driver::advance(0);
    EXPECT_EQ(alerts(), c.alerts);
    // The failed load must still clear the loading flag and return the header to Normal, or the
    // pull further down could not start a new load.
    EXPECT_FALSE(page->isLoadingPostList());
    EXPECT_EQ(list(page)->headerPullRefreshView()->state(), os::ui::PullRefreshState::Normal);
    if (!c.alerts.empty()) {
      ASSERT_TRUE(Driver::clickAlertButton(0));
    }
    EXPECT_TRUE(alerts().empty());
    // A pull afterwards runs a load that ends.
    os::ui::TableView* table = list(page)->tableView();
    Driver::dragScrollView(table, os::ui::Point{0, 400});
    ASSERT_TRUE(Driver::releaseScrollView(table));
    EXPECT_TRUE(page->isLoadingPostList());
    Driver::advance(0.3);
    ASSERT_TRUE(settleUntil([&] { return !page->isLoadingPostList(); }));
    // The second load can raise an alert as well. Closing until no click succeeds leaves none
    // behind for the next row's comparison.
    while (Driver::clickAlertButton(0)) {
    }
    KYSDKRootViewController::currentSDKRootViewController()->dismiss();
    Driver::advance(1);
    // Without this the next row would open the forum with this row's cookies.
    KYCookieStore::sharedCookieStore().cleanCookies();
  }
}

TEST_F(BadReplies, AnUnreadableListToastsOnTheListAndLeavesTheTitleWithoutItsMenu) {
  logIn();
  forum_->setSwitch("forumdisplay", {{"body", "not json"}});
  KYUserCenterViewController* page = openForum();
  ASSERT_NE(page, nullptr);
  KYPostListView* shown = list(page);
  std::vector<std::string> toasts;
  // The overlays are looked up on the post list itself, so a toast placed on another view would
  // not be found.
  for (os::ui::ProgressOverlay* overlay : os::ui::ProgressOverlay::overlaysOf(shown)) toasts.push_back(overlay->labelText());
  EXPECT_EQ(toasts, (std::vector<std::string>{"网络连接错误"}));
  EXPECT_EQ(shown->topBar()->title(), "帖子列表");
  EXPECT_FALSE(shown->topBar()->titleButton()->isEnabled());
  EXPECT_EQ(page->bbsTopBarMenuInfo(), nullptr);
  EXPECT_TRUE(alerts().empty());
}

TEST_F(BadReplies, ARefusedForumLoginMarksTheTokenClosesTheCentreAndStartsALogin) {
  logIn();
  forum_->setSwitch("login", {{"messageval", "login_error_is_token_10004"}});
  EXPECT_EQ(ReZuzIravurev::defaultPlatform().KyEnterDiscuzPage(), 0);
  // Time moves by zero before the next checks, so the refusal must already have been handled by
  // then. The page's closing is checked only after a further second.
  Driver::advance(0);
  EXPECT_TRUE(KYSDKGlobal::sharedInstance().isTokenInvalid());
  EXPECT_EQ(closings_, 1);
  EXPECT_EQ(screens_.argumentsOf("showLoginPage").size(), 1u);
  Driver::advance(1);
  EXPECT_EQ(KYSDKRootViewController::currentSDKRootViewController(), nullptr);
  // Outstanding work is let finish first, so that a late thread-list or account request would be
  // recorded and fail the two checks below.
  settle();
  EXPECT_TRUE(forumRequests("forumdisplay").empty());
  EXPECT_TRUE(accountRequests("/m/api/getUserInfo").empty());
}

// The account keeps the fixture's id and token and carries the markup as its nick, which the
// personal page shows as the user name.
nlohmann::json markupUsers() {
  return {{{"user_id", uctest::kUserId}, {"token", uctest::kToken}, {"nick", kMarkup}, {"source", 0}}};
}

// Feeds the markup in from both servers by overriding the fixture's data: the account's nick and
// the forum's name. The subject and author come from the test's own switch.
class MarkupTexts : public BadReplies {
 protected:
  nlohmann::json accountUsers() override { return markupUsers(); }
  nlohmann::json forumState() override {
    // With no sub-boards the forum's own name is the one to appear as the list's title.
    return {{"forum_name", kMarkup}, {"sublist", nlohmann::json::array()}};
  }
};

TEST_F(MarkupTexts, ServerTextsThatLookLikeMarkupAreShownAsTheyAre) {
  logIn();
  forum_->setSwitch("forumdisplay",
                    {{"variables",
                      {{"forum_threadlist",
                        {{{"tid", 1}, {"subject", kMarkup}, {"author", kMarkup}, {"dbdateline", 1700000000}, {"replies", 3}}}}}}});
  KYUserCenterViewController* forum = openForum();
  ASSERT_NE(forum, nullptr);
  Driver::layout();
  EXPECT_EQ(list(forum)->topBar()->title(), kMarkup);
  EXPECT_EQ(list(forum)->topBar()->titleButton()->currentTitle(), kMarkup);
  // The layout pass above comes first so that the table has its row. The cast gives null for a
  // missing cell as well as for one of another class.
  auto* cell = dynamic_cast<KYBBSTableViewCell*>(list(forum)->tableView()->cellForRow({0, 0}));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->titleLabel()->text(), kMarkup);
  EXPECT_EQ(cell->postUserLabel()->text(), kMarkup);
  KYSDKRootViewController::currentSDKRootViewController()->dismiss();
  Driver::advance(1);

  KYUserCenterViewController* page = enter(&ReZuzIravurev::KyEnterUserSetting);
  ASSERT_NE(page, nullptr);
  // The nick arrives with the user info, and until then the label holds a placeholder, so the name
  // is read only after this load.
  ASSERT_TRUE(settleUntil([&] { return !page->isLoadingUserInfo(); }));
  os::ui::Label* name = page->bbsView()->personalSettingView()->userNameLabel();
  EXPECT_EQ(name->text(), kMarkup);
  EXPECT_EQ(name->shownText(), kMarkup);
  // Drawn as its characters: as wide as the plain text measures, not as a bold "x & {y}".
  EXPECT_DOUBLE_EQ(name->frame().size.width, os::ui::measureText(kMarkup, name->font()).width);
}

}  // namespace

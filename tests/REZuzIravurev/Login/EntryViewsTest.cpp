// The login page's two entry views and the account drop-down, driven as a player meets them in
// the key window: the list's heights, choosing and deleting accounts with their confirmation and
// the order of what the delegate hears, the icons, and the close button's enlarged area and the
// pass-through of the bare background.
#include <gtest/gtest.h>

#include "REZuzIravurev/Screens/Login/KYAccountListLoginView.h"
#include "REZuzIravurev/Screens/Login/KYFirstLoginView.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "os/ui/Driver.h"
#include "os/ui/PopoverView.h"
#include "tests/REZuzIravurev/Login/LoginTestSupport.h"

namespace {

using logintest::entries;
using logintest::entry;
using os::Ref;
using os::ui::Driver;
using os::ui::Rect;

// Writes down what the entry views tell their delegate.
class EntryRecorder : public os::Object, public KYAccountListLoginViewDelegate, public KYFirstLoginViewDelegate {
 public:
  void loginWithAccount(const Ref<os::Dictionary>& account) override {
    // A null account is a legal argument here: the login button passes one when the list is empty,
    // and it is written down as "(none)" instead of being dereferenced.
    calls.push_back("login " + (account ? os::stringOf(account->object("nickName")) : std::string("(none)")));
  }
  void loginWithTarvo() override { calls.push_back("tarvo"); }
  void loginWithSina() override { calls.push_back("sina"); }
  void loginWithQQ() override { calls.push_back("qq"); }
  void loginWithKyrano() override { calls.push_back("kyrano"); }
  void loginFast() override { calls.push_back("fast"); }
  void loginViewDidDeleteAccount(const Ref<os::Dictionary>& account, int index) override {
    calls.push_back("delete " + os::stringOf(account->object("nickName")) + " " + std::to_string(index));
  }
  void loginDismissButtonTapped() override { calls.push_back("dismiss"); }
  std::vector<std::string> calls;
};

// Writes down the drop-down's own reports.
class SelectRecorder : public os::Object, public KYAccountSelectViewDelegate {
 public:
  void accountSelectViewDidSelectAccount(KYAccountSelectView*, const Ref<os::Dictionary>& a, int index) override {
    calls.push_back("select " + os::stringOf(a->object("nickName")) + " " + std::to_string(index));
  }
  void accountSelectViewDidDeleteAccount(KYAccountSelectView*, const Ref<os::Dictionary>& a, int index) override {
    calls.push_back("delete " + os::stringOf(a->object("nickName")) + " " + std::to_string(index));
  }
  std::vector<std::string> calls;
};

// n may be 0 to 5, since there are five nicknames. The second argument of entry runs 0 to 3 and
// starts again, so the fifth account has 0 like the first. accounts(2) holds 晨星 with 0, "user0",
// "100" and 夜雨 with 1, "user1", "101".
Ref<os::Array> accounts(int n) {
  const char* nicks[] = {"晨星", "夜雨", "远山", "清风", "明月"};
  Ref<os::Array> out = os::Array::make();
  for (int i = 0; i < n; ++i) out->add(entry(nicks[i], i % 4, "user" + std::to_string(i), std::to_string(100 + i)));
  return out;
}

class EntryViews : public logintest::LoginScreenTest {
 protected:
  // The account-list view centred in the window, its delegate the recorder.
  KYAccountListLoginView* showList(const Ref<os::Array>& list) {
    Ref<KYAccountListLoginView> v = KYAccountListLoginView::kyAccountListLoginViewWithAccountList(list);
    v->setCenter(os::ui::Point{160, 240});
    v->setDelegate(recorder.get());
    window->addSubview(v);
    Driver::layout();
    // The local Ref ends with this function, so the returned pointer is good only while the window
    // holds the view. Tests that show several views remove each one last in its pass and do not
    // touch the pointer afterwards.
    return v.get();
  }
  // Opens the drop-down's popover list by a tap on the field.
  os::ui::TableView* openList(KYAccountListLoginView* v) {
    // This is an EXPECT because a gtest ASSERT can only be used in a function returning void. A
    // failed tap is recorded and the function still runs on to return the table.
    EXPECT_TRUE(Driver::tap(v->accountSelectView()));
    Driver::advance(0.3);
    Driver::layout();
    return v->accountSelectView()->accountListTableView();
  }
  // A tap on the delete button of the row, then on the alert's button `index`.
  void deleteRow(os::ui::TableView* table, int row, int index) {
    os::ui::TableViewCell* cell = table->cellForRow(os::ui::IndexPath{0, row});
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(Driver::tap(cell->accessoryView()));
    os::ui::AlertView* alert = newestAlert();
    ASSERT_NE(alert, nullptr);
    // The alert's tag carries the row to be deleted as an offset from 444, so row 2 gives 446.
    // Checking it shows that the alert belongs to the row whose button was tapped.
    EXPECT_EQ(alert->tag(), 444 + row);
    EXPECT_EQ(alert->message(), "确定要删除此账号在本设备上的登录记录？（不会删除账号本身）");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "删除");
    // Index 0 cancels and 1 deletes, matching the titles checked above. A failed ASSERT in this
    // helper leaves only the helper, and the calling test goes on.
    ASSERT_TRUE(Driver::clickAlertButton(index));
    Driver::advance(0.5);
    Driver::layout();
  }
  Ref<EntryRecorder> recorder = os::make<EntryRecorder>();
};

TEST_F(EntryViews, TheListIsFortyFourPointsARowUpToThreeRowsAndScrollsBeyond) {
  for (auto [n, height] : std::vector<std::pair<int, double>>{{1, 44}, {2, 88}, {3, 132}, {4, 132}, {5, 132}}) {
    KYAccountListLoginView* v = showList(accounts(n));
    os::ui::TableView* table = openList(v);
    ASSERT_NE(table, nullptr) << n;
    EXPECT_EQ(table->frame().size.height, height) << n;
    EXPECT_EQ(table->frame().size.width, v->accountSelectView()->frame().size.width);
    // The footer counts in the content but not in the frame. Four rows give 4 x 44 + 1 = 177
    // points of content in a list 132 high, so the rest is reached by scrolling.
    EXPECT_EQ(table->contentSize().height, 44.0 * n + 1) << "rows and the 1-pt footer";
    EXPECT_EQ(table->separatorInset(), os::ui::EdgeInsets{}) << "edge to edge above 6.1";
    EXPECT_EQ(Driver::shownPopovers().size(), 1u);
    // The popover is closed before its view is removed, because the next pass expects exactly one
    // popover to be shown.
    Driver::tapOutsidePopover();
    Driver::advance(0.5);
    v->removeFromSuperview();
  }
}

TEST_F(EntryViews, ChoosingAnotherAccountChangesWhatTheLoginButtonSendsAndTheSelectedOneChangesNothing) {
  KYAccountListLoginView* v = showList(accounts(3));
  EXPECT_EQ(v->accountSelectView()->text(), "晨星");
  auto select = os::make<SelectRecorder>();
  os::ui::TableView* table = openList(v);
  ASSERT_TRUE(Driver::tap(table->cellForRow(os::ui::IndexPath{0, 0})));  // the selected one
  Driver::advance(0.5);
  EXPECT_TRUE(Driver::shownPopovers().empty()) << "choosing closes the list";
  EXPECT_EQ(v->selectedIndex(), 0);
  // Choosing a row closed the list, so it is opened again and the table asked for anew before the
  // next row is looked up.
  table = openList(v);
  ASSERT_TRUE(Driver::tap(table->cellForRow(os::ui::IndexPath{0, 2})));
  Driver::advance(0.5);
  EXPECT_EQ(v->accountSelectView()->text(), "远山");
  EXPECT_EQ(v->selectedIndex(), 2);
  ASSERT_TRUE(Driver::tap(v->loginButton()));
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"login 远山"}));
  EXPECT_FALSE(v->accountSelectView()->isFirstResponder()) << "a tap never starts editing";
}

TEST_F(EntryViews, DeletingFollowsTheConfirmationAndReportsInOrder) {
  struct Case {
    const char* name;
    int rows, selectFirst, deleteRow, button;
    std::vector<std::string> heard;
    const char* shown;
    double height;
  };
  // selectFirst is a row to choose before deleting, or -1 for none. In the last case row 2 of four
  // is chosen and then deleted, and the selection falls back to row 0, 晨星. In the third, deleting
  // row 0 moves 夜雨 up, so it is reported as the new selection with index 0. Three rows left still
  // give 132 points, two give 88.
  const Case cases[] = {
      {"cancel", 3, -1, 1, 0, {}, "晨星", 132},
      {"another than the selected", 3, -1, 1, 1, {"delete 夜雨 1"}, "晨星", 88},
      {"the selected", 3, -1, 0, 1, {"delete 晨星 0", "select 夜雨 0"}, "夜雨", 88},
      {"the selected after a choice", 4, 2, 2, 1, {"select 远山 2", "delete 远山 2", "select 晨星 0"}, "晨星", 132},
  };
  for (const Case& c : cases) {
    KYAccountListLoginView* v = showList(accounts(c.rows));
    auto select = os::make<SelectRecorder>();
    // The drop-down's own delegate is replaced to hear its select reports too, since the entry
    // view's delegate has no operation for a selection. The recorder lives for one pass, and the
    // view is removed before the pass ends.
    v->accountSelectView()->setAccountDelegate(select.get());
    os::ui::TableView* table = openList(v);
    if (c.selectFirst >= 0) {
      ASSERT_TRUE(Driver::tap(table->cellForRow(os::ui::IndexPath{0, c.selectFirst})));
      Driver::advance(0.5);
      table = openList(v);
    }
    deleteRow(table, c.deleteRow, c.button);
    EXPECT_EQ(select->calls, c.heard) << c.name;
    EXPECT_EQ(v->accountSelectView()->text(), c.shown) << c.name;
    EXPECT_EQ(table->frame().size.height, c.height) << c.name;
    // A row leaves the table only when the deletion was confirmed; after a cancel the count is
    // still c.rows.
    EXPECT_EQ(table->numberOfRows(0), c.rows - (c.button == 1 ? 1 : 0)) << c.name;
    EXPECT_EQ(Driver::shownPopovers().size(), 1u) << c.name << ": the list stays open";
    Driver::tapOutsidePopover();
    Driver::advance(0.5);
    v->removeFromSuperview();
  }
}

TEST_F(EntryViews, DeletingTheLastAccountClosesTheListEmptiesTheFieldAndReportsIt) {
  KYAccountListLoginView* v = showList(accounts(1));
  deleteRow(openList(v), 0, 1);
  // With no account left to fall back to, the deletion is the whole report. Unlike a deletion that
  // leaves rows, this one also closes the popover and lets go of its content view.
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"delete 晨星 0"}));
  EXPECT_TRUE(Driver::shownPopovers().empty());
  EXPECT_EQ(v->accountSelectView()->text(), "");
  EXPECT_EQ(v->accountSelectView()->selectedAccount(), nullptr);
  EXPECT_EQ(v->accountSelectView()->popoverContentView(), nullptr);
  EXPECT_EQ(v->accountLists()->count(), 0u);
}

TEST_F(EntryViews, RowsShowTheirTypesIconAndATypeOutsideTheTableShowsNone) {
  // Types 0 and -1 share the tarvo icon and 1 has the QQ one. Type 7 is in no row of the table of
  // icons and stands last, below the three rows that fit in the list.
  Ref<os::Array> list = entries({entry("官方", 0, "a", "1"), entry("试玩", -1, "b", "2"), entry("企鹅", 1, "c", "3"),
                                 entry("微博", 2, "d", "4"), entry("凯罗诺", 3, "e", "5"), entry("别的", 7, "f", "6")});
  KYAccountListLoginView* v = showList(list);
  os::ui::TableView* table = openList(v);
  const char* icons[] = {"bbs_setting_tarvo_icon.png", "bbs_setting_tarvo_icon.png", "bbs_setting_qq_icon.png"};
  for (int row = 0; row < 3; ++row) {
    os::ui::TableViewCell* cell = table->cellForRow(os::ui::IndexPath{0, row});
    ASSERT_NE(cell->imageView()->image(), nullptr);
    // Pixels are compared rather than image objects, so the check does not depend on both lookups
    // returning the same object.
    EXPECT_EQ(cell->imageView()->image()->pixels(), KYResourceBundle::image(icons[row])->pixels()) << row;
  }
  // Only three rows show at once, so row 5 must be scrolled into view before the table has a cell
  // for it. That cell may have served an earlier row, which is why its icon has to be cleared
  // explicitly.
  table->scrollToRow(os::ui::IndexPath{0, 5});
  Driver::layout();
  os::ui::TableViewCell* other = table->cellForRow(os::ui::IndexPath{0, 5});
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->shownText(), "别的");
  EXPECT_EQ(other->imageView()->image(), nullptr) << "a reused cell shows no earlier icon";
}

TEST_F(EntryViews, WithNoAccountsTheLoginButtonSendsNothingAndNoDelegateMeansNoCalls) {
  KYAccountListLoginView* v = showList(os::Array::make());
  EXPECT_EQ(v->selectedAccount(), nullptr);
  ASSERT_TRUE(Driver::tap(v->loginButton()));
  // The tap still reaches the delegate with an empty list, but with a null account. The delegate
  // has to cope with that; only a cleared delegate keeps the call from being made.
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"login (none)"}));
  v->setDelegate(nullptr);
  ASSERT_TRUE(Driver::tap(v->loginButton()));
  EXPECT_EQ(recorder->calls.size(), 1u);
}

TEST_F(EntryViews, TheButtonsReachTheirDelegateOperations) {
  KYAccountListLoginView* list = showList(accounts(1));
  for (const Ref<os::ui::View>& b : list->loginOthersView()->lSubviews()) ASSERT_TRUE(Driver::tap(b.get()));
  list->removeFromSuperview();
  Ref<KYFirstLoginView> first = KYFirstLoginView::kyFirstLoginView();
  first->setCenter(os::ui::Point{160, 240});
  first->setDelegate(recorder.get());
  window->addSubview(first);
  Driver::layout();
  ASSERT_TRUE(Driver::tap(Driver::findByText("快速开始")));
  ASSERT_TRUE(Driver::tap(Driver::findByText("登录已有的塔沃游戏账号")));
  for (const Ref<os::ui::View>& b : first->loginOthersView()->lSubviews()) ASSERT_TRUE(Driver::tap(b.get()));
  // The row of other logins differs between the views. In the list view it holds four buttons,
  // tarvo first. In the first-login view it holds three, and tarvo is reached through the text
  // button tapped just after the quick start.
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"tarvo", "sina", "qq", "kyrano", "fast", "tarvo", "sina", "qq",
                                                       "kyrano"}));
}

TEST_F(EntryViews, TheCloseButtonTakesTapsNearItAndTheBareBackgroundPassesThrough) {
  for (bool listView : {true, false}) {
    Ref<KYBaseView> v;
    KYButton* close = nullptr;
    if (listView) {
      auto l = KYAccountListLoginView::kyAccountListLoginViewWithAccountList(accounts(1));
      l->setDelegate(recorder.get());
      close = l->dismissButton();
      v = l;
    } else {
      auto f = KYFirstLoginView::kyFirstLoginView();
      f->setDelegate(recorder.get());
      close = f->dismissButton();
      v = f;
    }
    v->setCenter(os::ui::Point{160, 240});
    // The recording view goes in before the entry view and so lies beneath it; it logs a touch
    // only when the entry view lets that touch through.
    auto behind = uitest::RecordingView::make(window->bounds(), "behind", &log);
    window->addSubview(behind);
    window->addSubview(v);
    Driver::layout();
    const Rect f = close->frame();
    EXPECT_EQ(f.maxX(), 300) << "top-right corner";
    EXPECT_EQ(f.minY(), 0);
    // The enlarged area is a 50 x 50 square around the button's centre, so it reaches 25 points
    // each way. An offset of 22 falls inside it and the 26 used below falls outside. Both points
    // go left and down, because the button sits in the top-right corner.
    const os::ui::Point inSquare{f.midX() - 22, f.midY() + 22};  // inside the view, off the button
    ASSERT_FALSE(f.contains(inSquare));
    EXPECT_EQ(v->hitTest(inSquare), close);
    EXPECT_EQ(v->hitTest(os::ui::Point{f.midX() - 26, f.midY() + 26}), nullptr) << "outside the 50 x 50 square";
    const os::ui::Point bare{5, 200};
    EXPECT_EQ(v->hitTest(bare), nullptr);
    const os::ui::Point screen = v->convertPointTo(bare, nullptr);
    Driver::tapAt(screen.x, screen.y);
    EXPECT_EQ(log, (std::vector<std::string>{"behind began 1", "behind ended 1"})) << "passed through";
    close->setHidden(true);
    // Letting touches through depends on the close button being shown. With it hidden the same
    // bare point belongs to the entry view itself, so nothing behind it is touched. The button is
    // shown again before the tap that must dismiss.
    EXPECT_EQ(v->hitTest(bare), v.get()) << "taken while the button is hidden";
    close->setHidden(false);
    const os::ui::Point tapPoint = v->convertPointTo(inSquare, nullptr);
    Driver::tapAt(tapPoint.x, tapPoint.y);
    EXPECT_EQ(recorder->calls.back(), "dismiss");
    // The log is shared by both passes and compared as a whole, so the touches of this pass must
    // be gone before the next one starts.
    log.clear();
    v->removeFromSuperview();
    behind->removeFromSuperview();
  }
}

}  // namespace

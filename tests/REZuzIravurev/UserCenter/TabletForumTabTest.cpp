// The user centre's forum tab on the phone in portrait and landscape and on the tablet in both
// orientations, against the loopback forum server: the side bar drawn on the device's side, the
// board menu and the "more" menu opening under their buttons in the turned interface, and the
// tablet's refresh button turning into its spinner while the list reloads.
#include <string>
#include <vector>

#include "REZuzIravurev/UserCenter/KYPostListView.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/PopoverList.h"
#include "tests/REZuzIravurev/UserCenter/UserCentreFixture.h"

namespace {

using os::ui::Driver;
using os::ui::Point;
using os::ui::Rect;
using os::ui::Size;
using screentest::DeviceRow;
using screentest::shownGrey;

class TabletForumTab : public uctest::UserCentreTest, public ::testing::WithParamInterface<DeviceRow> {
 protected:
  void SetUp() override {
    useDevice(GetParam().pad);
    uctest::UserCentreTest::SetUp();
    ReZuzIravurev::defaultPlatform().KySetScreenOrientation(GetParam().orientation);
  }
  bool pad() const { return GetParam().pad; }
  bool landscape() const { return GetParam().orientation == 3 || GetParam().orientation == 4; }
  // The menu's tip and box in the post list's own (turned) coordinates: the tip at `point`, the
  // box hanging below it around it.
  static void expectUnder(const os::ui::PopoverList* menu, const os::ui::View* list, Point point) {
    const Point tip = menu->convertPointTo(menu->arrowTip(), list);
    EXPECT_NEAR(tip.x, point.x, 0.5);
    EXPECT_NEAR(tip.y, point.y, 0.5);
    EXPECT_TRUE(screentest::opensBelow(menu, list, point));
  }
};

TEST_P(TabletForumTab, TheMenusOpenUnderTheirButtonsAndTheTabletsRefreshButtonSpinsWhileTheListReloads) {
  std::vector<std::string> opened;
  KYUserCenterViewController::pages().forumProfile = [&] {
    opened.push_back("profile");
    return os::ui::ViewController::make();
  };
  logIn();
  KYUserCenterViewController* page = enter(&ReZuzIravurev::KyEnterDiscuzPage);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(settleUntil([&] { return !page->isLoadingPostList(); }));
  KYBBSView* frame = page->bbsView();
  KYPostListView* list = frame->postListView();
  KYBBSTopBar* bar = list->topBar();
  EXPECT_EQ(frame->frame().size, (pad() ? Size{650, 550} : landscape() ? Size{446, 300} : Size{300, 446}));

  // The side bar's own grey beside its tabs: along the bottom on the phone in portrait, down the
  // left side elsewhere; the tablet's is #F1F1F1.
  const Rect side = frame->sideBar()->frame();
  const Point empty = pad() ? Point{37, 500} : landscape() ? Point{37, 250} : Point{250, side.midY()};
  ASSERT_TRUE(side.contains(empty));
  EXPECT_EQ(shownGrey(frame, empty), pad() ? 241 : 248);

  // The board menu under the title: centred on the bar in portrait on the phone, 20 points left
  // of its centre elsewhere.
  ASSERT_TRUE(Driver::tap(bar->titleButton()));
  ASSERT_EQ(Driver::shownPopovers().size(), 1u);
  auto* boards = dynamic_cast<os::ui::PopoverList*>(Driver::shownPopovers()[0]);
  ASSERT_NE(boards, nullptr);
  EXPECT_EQ(boards->tag(), KYPostListView::kTitlePopoverTag);
  const Point barCentre = bar->center();
  const Point titlePoint{barCentre.x - (pad() || landscape() ? 20 : 0), barCentre.y + 10};
  EXPECT_EQ(list->titlePopoverCenter(), titlePoint);
  expectUnder(boards, list, titlePoint);
  ASSERT_TRUE(Driver::tapPopoverListRow(2));
  Driver::advance(0.6);
  settle();
  EXPECT_EQ(bar->title(), "玩家建议");
  EXPECT_TRUE(Driver::shownPopovers().empty());

  // The "more" menu under the more button; its last entry opens the forum profile.
  ASSERT_TRUE(Driver::tap(bar->moreButton()));
  ASSERT_EQ(Driver::shownPopovers().size(), 1u);
  auto* more = dynamic_cast<os::ui::PopoverList*>(Driver::shownPopovers()[0]);
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->items(), (std::vector<std::string>{"搜索帖子", "查看置顶", "我的资料"}));
  EXPECT_EQ(more->arrowMargin(), 80);
  const Point morePoint{bar->moreButton()->center().x, bar->moreButton()->center().y + 10};
  expectUnder(more, list, morePoint);
  ASSERT_TRUE(Driver::tapPopoverListRow(2));
  EXPECT_EQ(opened, (std::vector<std::string>{"profile"}));
  Driver::advance(1);
  page->navigationController()->popViewController(false);
  Driver::advance(1);

  // Only the tablet's bar has the refresh button: it reloads the list, its spinner in its place
  // and the title button off until the reply has come.
  ASSERT_EQ(bar->refreshButton() != nullptr, pad());
  if (!pad()) return;
  const std::size_t before = forumRequests("forumdisplay").size();
  forum_->setSwitch("forumdisplay", {{"delay", 3}}, 1);  // the reply waits while the bar is looked at
  ASSERT_TRUE(Driver::tap(bar->refreshButton()));
  Driver::advance(0.3);  // the animated pull-down
  EXPECT_TRUE(page->isLoadingPostList());
  Driver::advance(0.3);  // the trigger's delay: the reload starts
  EXPECT_TRUE(bar->refreshButton()->isHidden());
  EXPECT_FALSE(bar->refreshAct()->isHidden());
  EXPECT_TRUE(bar->refreshAct()->isAnimating());
  EXPECT_EQ(bar->refreshAct()->center(), bar->refreshButton()->center());
  EXPECT_FALSE(bar->titleButton()->isEnabled());
  ASSERT_TRUE(settleUntil([&] { return !page->isLoadingPostList(); }));
  EXPECT_EQ(forumRequests("forumdisplay").size(), before + 1);
  EXPECT_FALSE(bar->refreshButton()->isHidden());
  EXPECT_FALSE(bar->refreshAct()->isAnimating());
  EXPECT_TRUE(bar->refreshAct()->isHidden());
  EXPECT_TRUE(bar->titleButton()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Devices, TabletForumTab, ::testing::ValuesIn(screentest::kDeviceRows), screentest::rowName);

}  // namespace

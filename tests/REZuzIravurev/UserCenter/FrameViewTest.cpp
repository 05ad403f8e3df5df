// The user centre's frame view on the phone in portrait and landscape and on the tablet: where the
// side bar, its tabs, the two content views and the forum's top bar lie, which touches the top
// bar's tool buttons take and which fall through, and that a tab touch only tells the delegate.
#include <vector>

#include "REZuzIravurev/UserCenter/KYBBSView.h"
#include "os/ui/Window.h"
#include "tests/REZuzIravurev/Screens/ScreenTestSupport.h"

namespace {

using os::ui::Driver;
using os::ui::Point;
using os::ui::Rect;
using screentest::DeviceRow;

// Writes down what the frame view's delegate hears.
class RecordingHost : public os::Object, public KYBBSViewDelegate {
 public:
  void sideBarButtonDidTouchDown(int index) override { heard.push_back("tab " + std::to_string(index)); }
  void settingViewButtonDidTapped(int index) override { heard.push_back("setting " + std::to_string(index)); }
  void postListTopBarButtonDidTapped(int index) override { heard.push_back("bar " + std::to_string(index)); }
  void pullRefreshViewDidTriggerRefresh(os::ui::PullRefreshView*) override { heard.push_back("refresh"); }
  void bottomPullRefreshTriggered(os::ui::BottomPullRefreshManager*) override { heard.push_back("more"); }
  std::vector<std::string> heard;
};

class FrameView : public screentest::ScreenTest, public ::testing::WithParamInterface<DeviceRow> {
 protected:
  void SetUp() override {
    useDevice(GetParam().pad);
    screentest::ScreenTest::SetUp();
    ReZuzIravurev::defaultPlatform().KySetScreenOrientation(GetParam().orientation);
    frame = KYBBSView::kyBBSView();
    frame->setDelegate(host.get());
    window->addSubview(frame);
    Driver::layout();
  }
  void TearDown() override {
    frame->removeFromSuperview();
    frame = nullptr;
    screentest::ScreenTest::TearDown();
  }
  bool landscape() const { return GetParam().orientation == 3 || GetParam().orientation == 4; }
  // What a touch at a point of `v` reaches inside the frame view (the window is not turned with
  // the status bar, so landscape points can lie beyond it).
  os::ui::View* hit(const os::ui::View* v, Point p) const { return frame->hitTest(v->convertPointTo(p, frame.get())); }

  os::Ref<RecordingHost> host = os::make<RecordingHost>();
  os::Ref<KYBBSView> frame;
};

TEST_P(FrameView, TheSideBarTheContentAndTheTopBarLieWhereTheDeviceWantsThem) {
  struct Layout {
    Rect view, bar, content, tab0, tab1;
    double rule, titleOffset, postX;
  } expected;
  if (GetParam().pad)
    expected = {Rect(0, 0, 650, 550), Rect(0, 0, 75, 550), Rect(75, 0, 575, 550), Rect(0, 0, 75, 70), Rect(0, 70, 75, 70), 535, 20, 20};
  else if (landscape())
    expected = {Rect(0, 0, 446, 300), Rect(0, 0, 75, 300), Rect(75, 0, 371, 300), Rect(0, 0, 75, 67), Rect(0, 67, 75, 67), 358, 20, 10};
  else
    expected = {Rect(0, 0, 300, 446), Rect(0, 379, 300, 67), Rect(0, 0, 300, 379), Rect(0, 0, 100, 67), Rect(100, 0, 100, 67), 280, 10, 10};
  EXPECT_EQ(frame->frame(), expected.view);
  EXPECT_EQ(frame->sideBar()->frame(), expected.bar);
  EXPECT_EQ(frame->personalSettingView()->frame(), expected.content);
  EXPECT_EQ(frame->postListView()->frame(), expected.content);
  ASSERT_EQ(frame->sideBar()->buttonContainer().size(), 2u);
  EXPECT_EQ(frame->sideBar()->buttonContainer()[0]->frame(), expected.tab0);
  EXPECT_EQ(frame->sideBar()->buttonContainer()[1]->frame(), expected.tab1);
  EXPECT_EQ(frame->sideBar()->buttonContainer()[1]->currentTitle(), "社区");

  KYBBSTopBar* bar = frame->postListView()->topBar();
  const double width = expected.content.size.width;
  EXPECT_EQ(bar->frame(), Rect(0, 0, width, 56));
  EXPECT_EQ(frame->postListView()->tableView()->frame(), Rect(0, 56, width, expected.content.size.height - 56));
  EXPECT_EQ(bar->separatorImage()->frame().size.width, expected.rule);
  EXPECT_EQ(bar->separatorImage()->frame().maxY(), 56);
  EXPECT_EQ(bar->titleButton()->center().x, width / 2 - expected.titleOffset);
  EXPECT_EQ(bar->postButton()->frame().minX(), expected.postX);
  EXPECT_EQ(bar->moreButton()->frame().maxX(), width - 62.5);
  EXPECT_EQ(bar->refreshButton() != nullptr, GetParam().pad);
  EXPECT_EQ(bar->title(), "帖子列表");
  EXPECT_FALSE(bar->titleButton()->isEnabled());  // no boards yet
  EXPECT_TRUE(bar->titleIcon()->isHidden());
  // On the phone in portrait the right 100 points of the bar stay empty.
  if (!GetParam().pad && !landscape()) {
    EXPECT_EQ(hit(frame->sideBar(), Point{250, 30}), frame->sideBar());
  }
}

TEST_P(FrameView, AToolButtonTakesTouchesNearItsCentreAndTheBarsEmptyPartLetsThemThrough) {
  frame->setSideBarIndex(1);
  KYPostListView* list = frame->postListView();
  KYBBSTopBar* bar = list->topBar();
  for (os::ui::Button* button : {bar->postButton(), bar->moreButton()}) {
    const Point c = button->center();
    for (Point offset : {Point{19, 0}, Point{0, 19}, Point{19, -19}})
      EXPECT_EQ(hit(bar, Point{c.x + offset.x, c.y + offset.y}), button) << button->tag();
    EXPECT_NE(hit(bar, Point{c.x + 21, c.y}), button) << button->tag();
  }
  // Between the post button's square and the title the bar takes nothing: the post list beneath
  // gets it.
  const Point empty{(bar->postButton()->center().x + 20 + bar->titleButton()->frame().minX()) / 2, 6};
  EXPECT_EQ(hit(bar, empty), list);
  // A tap on the post button reaches the host as 1.
  ASSERT_TRUE(Driver::tap(bar->postButton()));
  EXPECT_EQ(host->heard, (std::vector<std::string>{"bar 1"}));
}

TEST_P(FrameView, ATabTouchOnlyTellsTheHostAndTheHostsIndexSwitchesTheContent) {
  KYBBSSideBar* bar = frame->sideBar();
  ASSERT_TRUE(Driver::tap(bar->buttonContainer()[1].get()));
  EXPECT_EQ(host->heard, (std::vector<std::string>{"tab 1"}));
  EXPECT_EQ(frame->sideBarIndex(), 0);
  EXPECT_EQ(bar->index(), 0);
  EXPECT_FALSE(frame->personalSettingView()->isHidden());
  EXPECT_TRUE(frame->postListView()->isHidden());
  EXPECT_EQ(bar->buttonContainer()[0]->backgroundColor(), os::ui::Color::white(1));
  EXPECT_EQ(bar->buttonContainer()[1]->backgroundColor(), os::ui::Color::clear());

  // The host's answer switches; the same index again shows the same.
  for (int repeat = 0; repeat < 2; ++repeat) {
    frame->setSideBarIndex(1);
    EXPECT_TRUE(frame->personalSettingView()->isHidden());
    EXPECT_FALSE(frame->postListView()->isHidden());
    EXPECT_EQ(bar->buttonContainer()[1]->backgroundColor(), os::ui::Color::white(1));
    EXPECT_EQ(bar->buttonContainer()[1]->titleColorForState(os::ui::kControlStateNormal), KYButton::highlightedColor());
    EXPECT_EQ(bar->buttonContainer()[0]->titleColorForState(os::ui::kControlStateNormal), KYButton::normalColor());
  }
}

TEST_P(FrameView, ThePersonalPagesSectionsFollowTheDevicesMarginsAndWidths) {
  struct Metrics {
    double m, a, w, g;
  } k = GetParam().pad ? Metrics{20, 16, 100, 10} : landscape() ? Metrics{20, 7, 100, 10} : Metrics{10, 7, 85, 13};
  KYPersonalSettingView* page = frame->personalSettingView();
  const double width = page->bounds().size.width;
  EXPECT_EQ(page->topBar()->frame(), Rect(0, 0, width, 56));
  EXPECT_EQ(page->contentScrollView()->frame(), Rect(0, 56, width, page->bounds().size.height - 56));
  EXPECT_EQ(page->contentScrollView()->contentSize().height, GetParam().pad ? 600 : 446);
  EXPECT_EQ(page->avatarImageView()->center(), (Point{34 + k.m, 69.5}));
  EXPECT_EQ(page->settingButton()->frame(), Rect(k.m + 68 + k.a, 70, k.w, 28));
  // The placeholders look like a guest: log-out in the settings button's place; a full account
  // puts it 10 points right of it.
  EXPECT_EQ(page->logoutButton()->center(), page->settingButton()->center());
  page->setUserType(0);
  EXPECT_EQ(page->logoutButton()->frame(), Rect(page->settingButton()->frame().maxX() + 10, 70, k.w, 28));
  EXPECT_FALSE(page->settingButton()->isHidden());
  page->setUserType(-1);
  EXPECT_EQ(page->myGameScrollView()->frame(), Rect(k.m, 33, width - 40, 71));
  EXPECT_EQ(page->myGameView()->frame().minY(), 117);  // no order section without the setting
  EXPECT_EQ(page->myBBSView()->frame().minY(), 234);
  EXPECT_EQ(page->integralLabel()->frame(), Rect(k.m, 40, 130, 20));
  std::vector<double> xs;
  for (int tag : {103003, 103004, 103005}) xs.push_back(page->viewWithTag(tag)->frame().minX());
  EXPECT_EQ(xs, (std::vector<double>{k.m, k.m + k.w + k.g, k.m + 2 * (k.w + k.g)}));
  EXPECT_EQ(page->myUpgradeView()->frame().minY(), 122);
  // The placeholders until the host has data: a guest-looking page saying it loads.
  EXPECT_EQ(page->userNameLabel()->text(), "加载中...");
  EXPECT_EQ(page->integralLabel()->text(), "我的积分：-");
  EXPECT_EQ(page->orderPriceLabel()->text(), "金额：￥-");
  EXPECT_EQ(page->myGameScrollView()->subviews().size(), 1u);
}

const DeviceRow kFrameRows[] = {{false, 1, "PhonePortrait"}, {false, 3, "PhoneLandscape"}, {true, 1, "PadPortrait"}};
INSTANTIATE_TEST_SUITE_P(Devices, FrameView, ::testing::ValuesIn(kFrameRows), screentest::rowName);

}  // namespace

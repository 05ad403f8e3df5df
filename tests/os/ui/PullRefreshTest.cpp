// The list add-ons: a pull-to-refresh header above a table's first row and a pull-up footer
// under its last, fed the table's scroll events by a host as the kit's list pages do, dragged and
// released through the driver's finger.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "os/foundation/Clock.h"
#include "os/ui/BottomPullRefreshManager.h"
#include "os/ui/Compositor.h"
#include "os/ui/Driver.h"
#include "os/ui/PullRefreshView.h"
#include "os/ui/TableView.h"
#include "tests/os/ui/UiTestSupport.h"

namespace {

using os::Ref;
using os::ui::BottomPullRefreshManager;
using os::ui::BottomPullRefreshState;
using os::ui::Driver;
using os::ui::IndexPath;
using os::ui::Point;
using os::ui::PullRefreshKind;
using os::ui::PullRefreshState;
using os::ui::PullRefreshView;
using os::ui::Rect;
using os::ui::ScrollView;
using os::ui::TableView;
using os::ui::TableViewCell;

// A list page: the table's data source and delegate, the header's delegate and the footer's
// client. It passes scrolling to both add-ons and the end of a drag or of a deceleration only
// while it is not loading, as the kit's user centre does.
class Host final : public os::Object,
                   public os::ui::TableViewDataSource,
                   public os::ui::TableViewDelegate,
                   public os::ui::PullRefreshViewDelegate,
                   public os::ui::BottomPullRefreshClient {
 public:
  int numberOfRows(TableView*, int) override { return rows; }
  Ref<TableViewCell> cellForRow(TableView* table, IndexPath path) override {
    Ref<TableViewCell> cell = table->dequeueReusableCell("row");
    if (!cell) cell = TableViewCell::make(os::ui::TableViewCellStyle::Default, "row");
    cell->textLabel()->setText("Row " + std::to_string(path.row));
    return cell;
  }
  void scrollViewDidScroll(ScrollView*) override {
    if (footer) footer->tableViewScrolled();
    if (header) header->scrollViewDidScroll(table);
  }
  void scrollViewDidEndDragging(ScrollView*, bool) override {
    if (loading) return;
    if (footer) footer->tableViewReleased();
    if (header) header->scrollViewDidEndDragging(table);
  }
  void scrollViewDidEndDecelerating(ScrollView*) override {
    if (loading) return;
    if (footer) footer->tableViewDidEndDecelerating();
    if (header) header->scrollViewDidEndDecelerating(table);
  }
  void pullRefreshViewDidTriggerRefresh(PullRefreshView*) override {
    ++refreshes;
    loading = true;
  }
  bool pullRefreshViewIsLoading(PullRefreshView*) override { return loading; }
  std::optional<double> pullRefreshViewLastUpdated(PullRefreshView*) override { return os::clock().unixTime(); }
  void bottomPullRefreshTriggered(BottomPullRefreshManager*) override {
    ++loadMores;
    loading = true;
  }

  int rows = 30;
  bool loading = false;
  int refreshes = 0, loadMores = 0;
  TableView* table = nullptr;
  PullRefreshView* header = nullptr;
  BottomPullRefreshManager* footer = nullptr;
};

class PullRefresh : public uitest::UiTest {
 protected:
  void SetUp() override {
    uitest::UiTest::SetUp();
    window = os::ui::Window::make();
    window->makeKeyAndVisible();
    // 480 points high with 44-point rows: 30 rows are 1,320 points of content.
    table = TableView::make(Rect(0, 0, 320, 480));
    table->setBackgroundColor(os::ui::Color::white(1));
    window->addSubview(table);
    host = os::make<Host>();
    host->table = table.get();
    table->setDataSource(host.get());
    table->setDelegate(host.get());
    Driver::layout();
  }
  // The header as the post list sets it up: the whole table height above the first row.
  void addHeader() {
    header = PullRefreshView::make(Rect(0, -480, 320, 480));
    header->setDelegate(host.get());
    table->addSubview(header);
    host->header = header.get();
  }
  void addFooter() {
    footer = BottomPullRefreshManager::make(48, table.get(), host.get());
    footer->setColorTheme(2);
    footer->setContentAlignment(1);
    host->footer = footer.get();
  }
  // A pull by `dy` finger points, then the finger lifted and the content left to settle.
  void pull(double dy) {
    Driver::dragScrollView(table.get(), Point{0, dy});
    Driver::releaseScrollView(table.get());
    Driver::advance(0.3);
  }
  Ref<os::ui::Window> window;
  Ref<TableView> table;
  Ref<Host> host;
  Ref<PullRefreshView> header;
  Ref<BottomPullRefreshManager> footer;
};

TEST_F(PullRefresh, AHeaderPulledPastItsDistanceRefreshesOnceAndGivesTheInsetBackWhenLoadingFinished) {
  addHeader();
  EXPECT_EQ(header->shownText(), "下拉刷新");
  // The content follows a finger past the top at half its pace: 100 points pull it 50, short of
  // the trigger distance; let go, nothing is asked and the content goes back.
  Driver::dragScrollView(table.get(), Point{0, 100});
  EXPECT_EQ(table->contentOffset().y, -50);
  EXPECT_EQ(header->state(), PullRefreshState::Normal);
  Driver::releaseScrollView(table.get());
  Driver::advance(0.3);
  EXPECT_EQ(host->refreshes, 0);
  EXPECT_EQ(table->contentOffset().y, 0);

  // 160 points pull it 80: "release" while held, then one refresh, "loading", and the content
  // rests with the header's 60 points in view.
  Driver::dragScrollView(table.get(), Point{0, 160});
  EXPECT_EQ(table->contentOffset().y, -80);
  EXPECT_EQ(header->state(), PullRefreshState::Pulling);
  EXPECT_EQ(header->shownText(), "松开即可刷新");
  Driver::releaseScrollView(table.get());
  EXPECT_EQ(host->refreshes, 1);
  EXPECT_EQ(header->state(), PullRefreshState::Loading);
  EXPECT_EQ(header->shownText(), "加载中...");
  EXPECT_TRUE(header->activityIndicator()->isAnimating());
  EXPECT_FALSE(header->activityIndicator()->isHidden());
  EXPECT_EQ(table->contentInset().top, PullRefreshView::kLoadingInset);
  Driver::advance(0.3);
  EXPECT_EQ(table->contentOffset().y, -60);
  EXPECT_EQ(table->presentationBounds().origin.y, -60);
  // A pull while the data source loads starts nothing.
  pull(200);
  EXPECT_EQ(host->refreshes, 1);

  // Loading finished: the inset goes back and the content settles at the top, the date shown.
  host->loading = false;
  header->dataSourceDidFinishLoading(table.get());
  EXPECT_EQ(header->state(), PullRefreshState::Normal);
  EXPECT_TRUE(header->activityIndicator()->isHidden());
  EXPECT_EQ(table->contentInset().top, 0);
  EXPECT_EQ(table->contentOffset().y, 0);
  EXPECT_LT(table->presentationBounds().origin.y, -1);  // on its way
  Driver::advance(0.3);
  EXPECT_EQ(table->presentationBounds().origin.y, 0);
  EXPECT_EQ(header->lastUpdatedLabel()->text().rfind("最后更新: 2023-11-1", 0), 0u) << header->lastUpdatedLabel()->text();
  // Rows are laid out from the top again.
  Driver::layout();
  EXPECT_NE(table->cellForRow(IndexPath{0, 0}), nullptr);

  // Pulled past the distance while a load of the data source's own runs: the header shows that
  // load instead of "release", and a release reaching it all the same refreshes nothing.
  host->loading = true;
  Driver::dragScrollView(table.get(), Point{0, 200});
  EXPECT_EQ(header->state(), PullRefreshState::Normal);
  EXPECT_EQ(header->shownText(), "加载中...");
  header->scrollViewDidEndDragging(table.get());
  EXPECT_EQ(header->shownText(), "下拉刷新");
  Driver::releaseScrollView(table.get());
  Driver::advance(0.3);
  EXPECT_EQ(host->refreshes, 1);
  EXPECT_EQ(table->contentInset().top, 0);
}

TEST_F(PullRefresh, TheAnimatedPullDownToSeventyFiveRefreshesAsAPullByHandWould) {
  addHeader();
  // The user centre's refresh button: the offset animated to -75 over 0.3 s, then set again and
  // the header given the end of a drag and of a deceleration.
  table->setContentOffset(Point{0, -75}, true);
  Driver::advance(0.3);
  table->setContentOffset(Point{0, -75});
  header->scrollViewDidEndDragging(table.get());
  header->scrollViewDidEndDecelerating(table.get());
  EXPECT_EQ(host->refreshes, 1);
  EXPECT_EQ(header->state(), PullRefreshState::Loading);
  host->loading = false;
  header->dataSourceDidFinishLoading(table.get());
  Driver::advance(0.3);
  EXPECT_EQ(table->contentOffset().y, 0);
  EXPECT_EQ(table->contentInset().top, 0);
  // Told at rest (after a load it did not start) the header leaves the page's insets alone.
  table->setContentInset(os::ui::EdgeInsets{10, 0, 0, 0});
  header->dataSourceDidFinishLoading(table.get());
  EXPECT_EQ(table->contentInset().top, 10);
}

TEST_F(PullRefresh, TheFooterLoadsMoreWhenPulledPastItsHeightUnderTheContentAndNotWhenHidden) {
  addFooter();
  os::ui::BottomPullRefreshView* view = footer->footerView();
  EXPECT_EQ(view->superview(), table.get());
  EXPECT_EQ(view->frame(), Rect(0, 1320, 320, 48));
  table->setContentOffset(Point{0, 840});  // the last row at the bottom
  // 80 finger points past the end pull 40, short of 48: nothing.
  pull(-80);
  EXPECT_EQ(host->loadMores, 0);
  EXPECT_EQ(table->contentOffset().y, 840);

  // 120 pull 60: "release" while held, one load-more, and the content rests with the footer in
  // view under the last row.
  Driver::dragScrollView(table.get(), Point{0, -120});
  EXPECT_EQ(table->contentOffset().y, 900);
  EXPECT_EQ(footer->state(), BottomPullRefreshState::Pulled);
  EXPECT_EQ(view->shownText(), "松开加载更多");
  Driver::releaseScrollView(table.get());
  EXPECT_EQ(host->loadMores, 1);
  EXPECT_EQ(footer->state(), BottomPullRefreshState::Loading);
  EXPECT_TRUE(view->activityIndicator()->isAnimating());
  Driver::advance(0.3);
  EXPECT_EQ(table->contentOffset().y, 888);
  // Pulled again while loading: nothing more.
  pull(-120);
  EXPECT_EQ(host->loadMores, 1);

  // The next page came: 20 more rows; told that the reload finished, the footer moves under them
  // and gives the inset back.
  host->rows = 50;
  host->loading = false;
  table->reloadData();
  Driver::layout();
  footer->tableViewReloadFinished();
  EXPECT_EQ(footer->state(), BottomPullRefreshState::Idle);
  EXPECT_TRUE(view->activityIndicator()->isHidden());
  EXPECT_EQ(table->contentInset().bottom, 0);
  EXPECT_EQ(view->frame(), Rect(0, 2200, 320, 48));

  // Every page loaded: the footer hidden, a pull past it loads nothing.
  footer->setPullRefreshViewVisible(false);
  table->setContentOffset(Point{0, 1720});
  pull(-200);
  EXPECT_EQ(host->loadMores, 1);
  EXPECT_FALSE(footer->isPullRefreshViewVisible());
}

TEST_F(PullRefresh, AFooterUnderContentShorterThanTheTableComesIntoViewWhenItLoads) {
  host->rows = 5;  // 220 points in a 480-point table
  table->reloadData();
  Driver::layout();
  addFooter();
  EXPECT_EQ(footer->footerView()->frame(), Rect(0, 480, 320, 48));
  pull(-120);
  EXPECT_EQ(host->loadMores, 1);
  // At rest the footer's 48 points show at the table's bottom.
  EXPECT_EQ(table->contentOffset().y, 48);
  // Hidden while it loads (nothing more to load): the inset is given back too.
  footer->setPullRefreshViewVisible(false);
  EXPECT_EQ(table->contentInset().bottom, 0);
  Driver::advance(0.3);
  EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(PullRefresh, TheOlderLoadMoreFooterFiresFromScrollingAloneAndBothKindsShowTheLastUpdate) {
  // The older pages: a header and a load-more footer, both told of scrolling, only the header of
  // the end of a drag.
  addHeader();
  Ref<PullRefreshView> older = PullRefreshView::make(Rect(), PullRefreshKind::Footer);
  struct Pages final : os::Object, os::ui::PullRefreshViewDelegate {
    void pullRefreshViewDidTriggerRefresh(PullRefreshView* v) override {
      log.push_back(v->refreshKind() == PullRefreshKind::Header ? "header" : "footer");
    }
    std::optional<double> pullRefreshViewLastUpdated(PullRefreshView*) override { return 1700000000.0; }
    std::vector<std::string> log;
  };
  auto pages = os::make<Pages>();
  older->setDelegate(pages.get());
  older->setFrame(Rect(0, 1320, 320, 650));
  table->addSubview(older);
  EXPECT_EQ(older->shownText(), "上拉加载更多");
  table->setContentOffset(Point{0, 840});
  Driver::dragScrollView(table.get(), Point{0, -100});  // pulled 50: short
  older->scrollViewDidScroll(table.get());
  EXPECT_TRUE(pages->log.empty());
  Driver::dragScrollView(table.get(), Point{0, -40});  // pulled 70
  older->scrollViewDidScroll(table.get());
  EXPECT_EQ(pages->log, (std::vector<std::string>{"footer"}));
  EXPECT_EQ(older->state(), PullRefreshState::Loading);
  older->scrollViewDidScroll(table.get());
  EXPECT_EQ(pages->log.size(), 1u);
  Driver::releaseScrollView(table.get());
  Driver::advance(0.3);
  // Loading finished: back to rest with the date of the last update.
  older->dataSourceDidFinishLoading(table.get());
  older->refreshLastUpdatedDate();
  EXPECT_EQ(older->state(), PullRefreshState::Normal);
  EXPECT_EQ(table->contentInset().bottom, 0);
  EXPECT_EQ(older->lastUpdatedLabel()->text().rfind("最后更新: 2023-11-1", 0), 0u);
  EXPECT_EQ(host->refreshes, 0);
}

TEST_F(PullRefresh, TheLoadingHeaderIsDrawnAboveTheFirstRow) {
  addHeader();
  pull(160);
  ASSERT_EQ(header->state(), PullRefreshState::Loading);
  Driver::layout();
  std::vector<std::uint8_t> px = os::ui::Compositor::renderTree(640, 960, 2);
  auto at = [&](int x, int y) {
    const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * 640 + x) * 4];
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  const std::array<int, 4> band{0xe2, 0xe7, 0xed, 255}, white{255, 255, 255, 255};
  auto near = [](std::array<int, 4> a, std::array<int, 4> b) {
    for (int i = 0; i < 4; ++i)
      if (std::abs(a[i] - b[i]) > 1) return false;
    return true;
  };
  // The band fills the table's top 60 points (120 pixels), with the status text's ink in its
  // middle; below it the white rows begin, "Row 0" with them.
  EXPECT_TRUE(near(at(4, 4), band));
  EXPECT_TRUE(near(at(636, 116), band));
  EXPECT_TRUE(near(at(4, 124), white));
  int statusInk = 0, rowInk = 0;
  for (int y = 24; y < 64; ++y)
    for (int x = 200; x < 440; ++x) statusInk += !near(at(x, y), band);
  for (int y = 120; y < 208; ++y)
    for (int x = 20; x < 200; ++x) rowInk += at(x, y)[0] < 128;
  EXPECT_GT(statusInk, 200);
  EXPECT_GT(rowInk, 100);
}

}  // namespace

// Lists: a scroll view dragged and released, and a table that makes cells only for the rows in
// view and hands the ones scrolled out to the next rows.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "os/ui/Driver.h"
#include "os/ui/ImageContext.h"
#include "os/ui/TableView.h"
#include "os/ui/Window.h"
#include "tests/os/ui/UiTestSupport.h"

namespace {

using os::Ref;
using os::ui::IndexPath;
using os::ui::Point;
using os::ui::Rect;
using os::ui::TableView;
using os::ui::TableViewCell;
using Log = std::vector<std::string>;

class Lists : public uitest::UiTest {};

// 1,000 rows of one section; counts what it is asked and which cells it made.
class Rows final : public os::Object, public os::ui::TableViewDataSource, public os::ui::TableViewDelegate {
 public:
  int numberOfRows(TableView*, int) override {
    ++countAsks;
    return 1000;
  }
  Ref<TableViewCell> cellForRow(TableView* table, IndexPath path) override {
    ++cellAsks;
    Ref<TableViewCell> cell = table->dequeueReusableCell("row");
    if (!cell) {
      cell = TableViewCell::make(os::ui::TableViewCellStyle::Default, "row");
      made.insert(cell.get());
    }
    cell->textLabel()->setText("Row " + std::to_string(path.row));
    return cell;
  }
  void didSelectRow(TableView*, IndexPath path) override { log.push_back("select " + std::to_string(path.row)); }
  void scrollViewWillBeginDragging(os::ui::ScrollView*) override { log.push_back("begin drag"); }
  void scrollViewDidEndDragging(os::ui::ScrollView*, bool decelerate) override {
    log.push_back(decelerate ? "end drag, settling" : "end drag");
  }
  void scrollViewDidEndDecelerating(os::ui::ScrollView*) override { log.push_back("settled"); }
  int countAsks = 0, cellAsks = 0;
  std::set<const TableViewCell*> made;
  Log log;
};

TEST_F(Lists, ATableOfAThousandRowsMakesOnlyTheCellsInViewAndReusesThem) {
  Ref<os::ui::Window> window = os::ui::Window::make();
  window->makeKeyAndVisible();
  // 440 points high with 44-point rows: ten rows in view.
  Ref<TableView> table = TableView::make(Rect(0, 20, 320, 440));
  window->addSubview(table);
  auto rows = os::make<Rows>();
  table->setDataSource(rows.get());
  table->setDelegate(rows.get());
  // Nothing is asked before the table is laid out.
  EXPECT_EQ(rows->countAsks, 0);
  EXPECT_EQ(rows->cellAsks, 0);
  os::ui::Driver::layout();
  EXPECT_EQ(rows->countAsks, 1);
  EXPECT_EQ(rows->cellAsks, 10);
  EXPECT_EQ(table->contentSize().height, 44000);
  EXPECT_EQ(os::ui::Driver::findByText("Row 9")->superview(), table.get());
  EXPECT_EQ(os::ui::Driver::findByText("Row 10"), nullptr);
  // Laid out again without a change: nothing asked.
  table->setNeedsLayout();
  os::ui::Driver::layout();
  EXPECT_EQ(rows->cellAsks, 10);

  // Scrolled by half a row: one more row in view; by a screen: ten new rows from the same cells.
  table->setContentOffset(Point{0, 22});
  os::ui::Driver::layout();
  EXPECT_EQ(rows->cellAsks, 11);
  table->setContentOffset(Point{0, 22 + 440});
  os::ui::Driver::layout();
  EXPECT_EQ(rows->cellAsks, 21);
  EXPECT_EQ(table->visibleCells().size(), 11u);
  EXPECT_LE(rows->made.size(), 11u);
  // Far down: still only the cells of one screen, and the counts were asked only once.
  for (double y = 880; y < 40000; y += 440) {
    table->setContentOffset(Point{0, y});
    os::ui::Driver::layout();
  }
  EXPECT_LE(rows->made.size(), 12u);
  EXPECT_EQ(rows->countAsks, 1);
  ASSERT_NE(table->cellForRow(IndexPath{0, 900}), nullptr);
  EXPECT_EQ(table->cellForRow(IndexPath{0, 900})->textLabel()->text(), "Row 900");
  EXPECT_EQ(table->cellForRow(IndexPath{0, 0}), nullptr);

  // reloadData asks again, at the next layout.
  table->reloadData();
  EXPECT_EQ(rows->countAsks, 1);
  os::ui::Driver::layout();
  EXPECT_EQ(rows->countAsks, 2);
  EXPECT_LE(rows->made.size(), 12u);

  // A tap on a row selects it.
  table->setContentOffset(Point{0, 0});
  os::ui::Driver::layout();
  os::ui::Driver::tap(table->cellForRow(IndexPath{0, 3}));
  EXPECT_EQ(rows->log, (Log{"select 3"}));
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 3}));
  EXPECT_TRUE(table->cellForRow(IndexPath{0, 3})->isSelected());
  rows->log.clear();

  // Dragged down past the top, the content follows at half pace and settles back at the top
  // when released; dragged up, it stays where the finger left it.
  os::ui::Driver::drag(Point{160, 100}, Point{160, 200});
  EXPECT_EQ(rows->log, (Log{"begin drag", "end drag, settling"}));
  EXPECT_LT(table->presentationBounds().origin.y, -40);
  EXPECT_EQ(table->contentOffset().y, 0);  // where it settles
  os::ui::Driver::advance(0.3);
  EXPECT_EQ(rows->log.back(), "settled");
  rows->log.clear();
  os::ui::Driver::drag(Point{160, 300}, Point{160, 100});
  EXPECT_EQ(rows->log, (Log{"begin drag", "end drag"}));
  EXPECT_EQ(table->contentOffset().y, 200);
  os::ui::Driver::layout();
  EXPECT_NE(table->cellForRow(IndexPath{0, 14}), nullptr);
}

}  // namespace

namespace {

// Two sections of two rows; the first has a 1-point footer view of its own.
class Sections final : public os::Object, public os::ui::TableViewDataSource, public os::ui::TableViewDelegate {
 public:
  int numberOfSections(TableView*) override { return 2; }
  int numberOfRows(TableView*, int) override { return 2; }
  Ref<TableViewCell> cellForRow(TableView*, IndexPath) override {
    return TableViewCell::make(os::ui::TableViewCellStyle::Default, "row");
  }
  double heightForFooterInSection(TableView*, int section) override { return section == 0 ? 1 : -1; }
  Ref<os::ui::View> viewForFooterInSection(TableView*, int section) override {
    if (section != 0) return nullptr;
    footer = os::ui::View::make();
    return footer;
  }
  Ref<os::ui::View> footer;
};

TEST_F(Lists, SectionFootersTakeTheirHeightAndViewAndSeparatorsKeepTheirInset) {
  for (auto style : {os::ui::TableViewStyle::Plain, os::ui::TableViewStyle::Grouped}) {
    Ref<TableView> table = TableView::make(Rect(0, 0, 200, 300), style);
    auto sections = os::make<Sections>();
    table->setDataSource(sections.get());
    table->setDelegate(sections.get());
    table->layoutIfNeeded();
    const bool grouped = style == os::ui::TableViewStyle::Grouped;
    // Grouped: 10-point headers and the default 10-point footer of the second section.
    EXPECT_EQ(table->contentSize().height, grouped ? 10 + 88 + 1 + 10 + 88 + 10 : 88 + 1 + 88);
    ASSERT_NE(sections->footer, nullptr);
    EXPECT_EQ(sections->footer->superview(), table.get());
    EXPECT_EQ(sections->footer->frame(), Rect(0, grouped ? 98 : 88, 200, 1));
    EXPECT_EQ(table->rectForRow(IndexPath{1, 0}).minY(), grouped ? 109 : 89);
  }
  // The separator line starts at the inset: 10 points in by default, at the edge with none.
  for (double left : {10.0, 0.0}) {
    Ref<TableView> table = TableView::make(Rect(0, 0, 200, 100));
    auto sections = os::make<Sections>();
    table->setDataSource(sections.get());
    table->setDelegate(sections.get());
    table->setSeparatorInset(os::ui::EdgeInsets{0, left, 0, 0});
    table->layoutIfNeeded();
    Ref<os::ui::Image> shot = os::ui::ImageContext::imageOfView(table.get(), 1);
    auto grey = [&](int x, int y) { return shot->pixels()[(std::size_t(y) * shot->pixelWidth() + x) * 4] < 230; };
    EXPECT_EQ(grey(5, 43), left == 0) << left;
    EXPECT_TRUE(grey(50, 43)) << left;
  }
}

}  // namespace

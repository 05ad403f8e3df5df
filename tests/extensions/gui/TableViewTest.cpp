// The table view: which cells a fill order and offset show, recycling through the free queue,
// inserting, removing and updating at an index, an empty source, touches on cells through the
// dispatcher, and cell reuse while 1,000 rows scroll by.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "extensions/GUI/scrollview/TableView.h"
#include "extensions/GUI/scrollview/TableViewCell.h"
#include "tessera/platform/linux/ScreenDPI.h"
#include "tests/extensions/gui/GuiTestSupport.h"

using namespace tessera;
using namespace tessera::extension;

namespace {

// `count` rows of 200 x 40; cells come from the free queue when it has one.
class Rows : public TableViewDataSource {
public:
    explicit Rows(unsigned int count) : count(count) {}
    Size cellSizeForTable(TableView*) override { return Size(200, 40); }
    TableViewCell* tableCellAtIndex(TableView* table, unsigned int idx) override {
        asked.push_back(idx);
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            cell->setContentSize(Size(200, 40));
            ++made;
        }
        return cell;
    }
    unsigned int numberOfCellsInTableView(TableView*) override { return count; }

    unsigned int count;
    int made = 0;
    std::vector<unsigned int> asked;
};

class CellLog : public TableViewDelegate {
public:
    void scrollViewDidScroll(ScrollView*) override {}
    void scrollViewDidZoom(ScrollView*) override {}
    void tableCellTouched(TableView*, TableViewCell* cell) override { add("touched", cell); }
    void tableCellHighlight(TableView*, TableViewCell* cell) override { add("highlight", cell); }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override { add("unhighlight", cell); }
    void tableCellWillRecycle(TableView*, TableViewCell* cell) override {
        recycled.push_back(cell);
        add("recycle", cell);
    }
    void add(const std::string& what, TableViewCell* cell) {
        log.push_back(what + ":" + std::to_string(cell->getIdx()));
    }

    std::vector<std::string> log;
    std::vector<TableViewCell*> recycled;
};

std::vector<unsigned int> shown(TableView* table) {
    return std::vector<unsigned int>(table->getUsedIndices().begin(), table->getUsedIndices().end());
}

// The index of every used cell, in the used array's order.
std::vector<unsigned int> usedCellIndices(TableView* table) {
    std::vector<unsigned int> out;
    for (unsigned int i = 0; i < table->getUsedCells()->count(); ++i)
        out.push_back(static_cast<TableViewCell*>(table->getUsedCells()->getObjectAtIndex(i))->getIdx());
    return out;
}

class TableViewTest : public gui_test::GuiFixture {
protected:
    // A table of `rows` in a 200 x `height` view, bottom-up, scrolled to the offset (0, 0).
    TableView* table(unsigned int rows, float height = 200) {
        source.count = rows;
        TableView* t = TableView::create(&source, Size(200, height));
        t->setDelegate(&cells);
        t->setContentOffset(Point(0, 0));
        cells.log.clear();
        cells.recycled.clear();
        source.made = 0;
        return t;
    }
    Rows source{0};
    CellLog cells;
};

TEST_F(TableViewTest, TheOffsetAndFillOrderDecideTheCellsShown) {
    TableView* t = table(10);
    // The view's top edge (200) is where cells 4 and 5 meet: the search meets cell 4 first.
    EXPECT_EQ(shown(t), (std::vector<unsigned int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(usedCellIndices(t), (std::vector<unsigned int>{0, 1, 2, 3, 4}));
    EXPECT_SIZE_EQ(t->getContentSize(), 200, 400);
    EXPECT_EQ(t->cellAtIndex(0)->getPosition(), Point(0, 0));
    EXPECT_EQ(t->cellAtIndex(7), nullptr);

    // Top-down: cell 0 at the top of the content, shown first at the initial offset.
    t->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    EXPECT_EQ(t->cellAtIndex(0)->getPosition(), Point(0, 400 - 40));
    EXPECT_EQ(t->getContentOffset(), Point(0, -200));
    EXPECT_EQ(shown(t), (std::vector<unsigned int>{0, 1, 2, 3, 4}));
}

TEST_F(TableViewTest, CellsLeavingTheViewAreRecycledAndDequeuedAgain) {
    TableView* t = table(10);
    // Cells 5 to 9, shown at the first (top) offset, wait in the queue but one.
    ASSERT_EQ(t->getFreeCells()->count(), 1u);
    EXPECT_EQ(t->dequeueCell()->getIdx(), kInvalidIndex);
    TableViewCell* first = t->cellAtIndex(0);
    t->setContentOffset(Point(0, -50));
    EXPECT_EQ(shown(t), (std::vector<unsigned int>{1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(cells.recycled.size(), 1u);
    EXPECT_EQ(cells.recycled[0], first);
    EXPECT_EQ(cells.log[0], "recycle:0");
    // The first new row took the queue's cell, the next one a new cell.
    EXPECT_EQ(t->cellAtIndex(5), first);
    EXPECT_EQ(source.made, 1);
    EXPECT_EQ(t->dequeueCell(), nullptr);

    // Scrolling on reuses the cell that left for the row that came.
    TableViewCell* leaving = t->cellAtIndex(1);
    t->setContentOffset(Point(0, -90));
    EXPECT_EQ(cells.recycled.back(), leaving);
    EXPECT_EQ(t->cellAtIndex(7), leaving);

    // A removed row's cell waits in the queue, unplaced and out of the scene, for the next dequeue.
    leaving = t->cellAtIndex(7);
    t->removeCellAtIndex(7);
    ASSERT_EQ(t->getFreeCells()->count(), 1u);
    TableViewCell* queued = static_cast<TableViewCell*>(t->getFreeCells()->getObjectAtIndex(0));
    EXPECT_EQ(queued, leaving);
    EXPECT_EQ(queued->getIdx(), kInvalidIndex);
    EXPECT_EQ(queued->getParent(), nullptr);
    EXPECT_EQ(t->dequeueCell(), queued);
    EXPECT_EQ(t->getFreeCells()->count(), 0u);
}

TEST_F(TableViewTest, InsertRemoveAndUpdateMoveTheIndicesAfterThem) {
    TableView* t = table(10, 220);
    ASSERT_EQ(shown(t), (std::vector<unsigned int>{0, 1, 2, 3, 4, 5}));
    TableViewCell* former4 = t->cellAtIndex(4);
    TableViewCell* former5 = t->cellAtIndex(5);

    source.count = 9;
    t->removeCellAtIndex(3);
    EXPECT_EQ(t->cellAtIndex(3), former4);
    EXPECT_EQ(t->cellAtIndex(4), former5);
    EXPECT_EQ(former4->getPosition(), Point(0, 120));
    EXPECT_EQ(shown(t), (std::vector<unsigned int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(usedCellIndices(t), shown(t));
    // The content size stays as it was.
    EXPECT_SIZE_EQ(t->getContentSize(), 200, 400);
    t->removeCellAtIndex(7);  // not shown: nothing
    EXPECT_EQ(shown(t), (std::vector<unsigned int>{0, 1, 2, 3, 4}));

    source.count = 10;
    t->reloadData();
    t->setContentOffset(Point(0, 0));
    std::vector<TableViewCell*> before;
    for (unsigned int i = 0; i <= 5; ++i) before.push_back(t->cellAtIndex(i));
    source.count = 11;
    t->insertCellAtIndex(2);
    for (unsigned int i = 2; i <= 5; ++i) EXPECT_EQ(t->cellAtIndex(i + 1), before[i]);
    ASSERT_NE(t->cellAtIndex(2), nullptr);
    EXPECT_NE(t->cellAtIndex(2), before[2]);
    EXPECT_EQ(shown(t), (std::vector<unsigned int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(usedCellIndices(t), shown(t));
    EXPECT_SIZE_EQ(t->getContentSize(), 200, 440);

    // An update asks the source again for that index alone.
    source.asked.clear();
    t->updateCellAtIndex(1);
    EXPECT_EQ(source.asked, (std::vector<unsigned int>{1}));
    EXPECT_EQ(shown(t), (std::vector<unsigned int>{0, 1, 2, 3, 4, 5, 6}));
    // Out-of-range and invalid indices change nothing.
    for (unsigned int idx : {11u, 50u, kInvalidIndex}) {
        t->updateCellAtIndex(idx);
        t->insertCellAtIndex(idx);
        t->removeCellAtIndex(idx);
    }
    EXPECT_EQ(source.asked, (std::vector<unsigned int>{1}));
}

TEST_F(TableViewTest, AnEmptySourceShowsNothing) {
    TableView* t = table(10);
    source.count = 0;
    t->reloadData();
    EXPECT_EQ(t->getUsedCells()->count(), 0u);
    EXPECT_TRUE(shown(t).empty());
    EXPECT_SIZE_EQ(t->getContentSize(), 0, 0);
    EXPECT_EQ(t->getFreeCells()->count(), 6u);  // the five shown and the one queued
    t->updateCellAtIndex(0);
    EXPECT_EQ(t->getUsedCells()->count(), 0u);
}

TEST_F(TableViewTest, ASourceWithoutACellLeavesItsIndexEmpty) {
    class Gaps : public Rows {
    public:
        Gaps() : Rows(10) {}
        TableViewCell* tableCellAtIndex(TableView* table, unsigned int idx) override {
            return idx == 2 ? nullptr : Rows::tableCellAtIndex(table, idx);
        }
    } gaps;
    TableView* t = TableView::create(&gaps, Size(200, 200));
    t->setContentOffset(Point(0, 0));
    EXPECT_EQ(shown(t), (std::vector<unsigned int>{0, 1, 3, 4}));
    EXPECT_EQ(t->cellAtIndex(2), nullptr);
}

TEST_F(TableViewTest, ATapReportsItsCellAndADragDoesNot) {
    TableView* t = table(10);
    t->setPosition(Point(100, 100));
    runScene(t);
    // Cell 1 spans y 140..180 on screen.
    began(150, 160);
    ended(150, 160);
    EXPECT_EQ(cells.log, (std::vector<std::string>{"highlight:1", "unhighlight:1", "touched:1"}));

    cells.log.clear();
    began(150, 160);
    moved(150, 160 + ScrollView::kMoveInch * static_cast<float>(getScreenDPI()) * 1.2f);
    ended(150, 160);
    ASSERT_GE(cells.log.size(), 2u);
    EXPECT_EQ(cells.log[0], "highlight:1");
    EXPECT_EQ(cells.log[1], "unhighlight:1");
    EXPECT_EQ(std::count(cells.log.begin(), cells.log.end(), "touched:1"), 0);
}

TEST_F(TableViewTest, ScrollingAThousandRowsMakesAtMostTheVisibleCellsPlusOne) {
    TableView* t = table(1000);
    t->setDelegate(nullptr);
    std::size_t mostShown = 0;
    std::size_t mostQueued = 0;
    const float bottom = t->minContainerOffset().y;
    for (float y = 0; y >= bottom; y -= 7) {
        t->setContentOffset(Point(0, y));
        mostShown = std::max<std::size_t>(mostShown, t->getUsedCells()->count());
        mostQueued = std::max<std::size_t>(mostQueued, t->getFreeCells()->count());
        ASSERT_EQ(usedCellIndices(t), shown(t));
    }
    EXPECT_EQ(shown(t).back(), 999u);
    // Six rows span the view; where both of its edges lie on row boundaries the search takes
    // the row before each edge, so seven are shown.
    EXPECT_LE(mostShown, 7u);
    EXPECT_LE(static_cast<std::size_t>(source.made), mostShown + 1);
    EXPECT_LE(mostQueued, 2u);
}

}  // namespace

namespace {

// A table made by its plain constructor (as a script's `new` makes it) has nothing to lay out.
TEST_F(TableViewTest, AnUninitialisedTableDoesNothing) {
    Retained<TableView> t = adoptRetained(new TableView());
    t->reloadData();
    t->setDataSource(&source);
    source.count = 3;
    t->reloadData();
    t->updateCellAtIndex(0);
    t->insertCellAtIndex(0);
    t->removeCellAtIndex(0);
    t->_updateContentSize();
    t->scrollViewDidScroll(t);
    EXPECT_EQ(t->cellAtIndex(0), nullptr);
    EXPECT_EQ(t->dequeueCell(), nullptr);
    Touch touch;
    EXPECT_FALSE(t->ccTouchBegan(&touch, nullptr));
    EXPECT_TRUE(source.asked.empty());
}

}  // namespace

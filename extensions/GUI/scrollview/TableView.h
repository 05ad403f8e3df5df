#pragma once
// A scroll view that shows a list of cells, one row (or column) per index: it asks its data source
// for the number of cells, their sizes and the cell of each index, makes only the visible cells
// and recycles the others through a queue of free cells.
#include <set>
#include <vector>

#include "extensions/GUI/scrollview/ArrayForObjectSorting.h"
#include "extensions/GUI/scrollview/ScrollView.h"
#include "extensions/GUI/scrollview/TableViewCell.h"

namespace tessera::extension {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // By default cellSizeForTable.
    virtual tessera::Size tableCellSizeForIndex(TableView* table, unsigned int idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual tessera::Size cellSizeForTable(TableView* table) {
        (void)table;
        return tessera::Size::ZERO;
    }
    // The cell to show (usually one taken from dequeueCell, else a new one); null leaves the index empty.
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned int idx) = 0;
    virtual unsigned int numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
};

class TableView : public ScrollView, public ScrollViewDelegate {
public:
    enum class VerticalFillOrder : int { TOP_DOWN = 0, BOTTOM_UP = 1 };

    TableView() = default;
    ~TableView() override = default;

    // Sets the data source, initialises and loads the cells; null when initialisation fails.
    static TableView* create(TableViewDataSource* dataSource, const tessera::Size& size,
                             tessera::Node* container = nullptr);

    bool initWithViewSize(const tessera::Size& size, tessera::Node* container = nullptr) override;

    TableViewDataSource* getDataSource() const { return _dataSource; }
    void setDataSource(TableViewDataSource* source) { _dataSource = source; }
    TableViewDelegate* getDelegate() const { return _tableViewDelegate; }
    void setDelegate(TableViewDelegate* delegate) { _tableViewDelegate = delegate; }
    // As ScrollView::holdDelegate: the table keeps `holder` alive while it is the data source or
    // the delegate.
    void holdDataSource(TableViewDataSource* source, tessera::Object* holder) { _dataSource.set(source, holder); }
    void holdDelegate(TableViewDelegate* delegate, tessera::Object* holder) { _tableViewDelegate.set(delegate, holder); }
    using ScrollView::holdDelegate;
    // Reloads when cells are in use.
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return _vordering; }

    // Recycles every cell and lays the table out again.
    void reloadData();
    void updateCellAtIndex(unsigned int idx);
    void insertCellAtIndex(unsigned int idx);
    // The content size is left as it is.
    void removeCellAtIndex(unsigned int idx);
    // The used cell showing the index, or null.
    TableViewCell* cellAtIndex(unsigned int idx);
    // The first free cell (autoreleased), or null.
    TableViewCell* dequeueCell();
    void _updateContentSize();

    // The table is its own scroll view's delegate: every offset change lays out the cells.
    void scrollViewDidScroll(ScrollView* view) override;
    void scrollViewDidZoom(ScrollView* view) override { (void)view; }

    bool ccTouchBegan(tessera::Touch* touch, void* event) override;
    void ccTouchMoved(tessera::Touch* touch, void* event) override;
    void ccTouchEnded(tessera::Touch* touch, void* event) override;
    void ccTouchCancelled(tessera::Touch* touch, void* event) override;

    // What is shown and what waits for reuse (tests and diagnostics).
    ArrayForObjectSorting* getUsedCells() const { return _cellsUsed; }
    ArrayForObjectSorting* getFreeCells() const { return _cellsFreed; }
    const std::set<unsigned int>& getUsedIndices() const { return _indices; }
    const std::vector<float>& getCellPositions() const { return _cellsPositions; }
    TableViewCell* getTouchedCell() const { return _touchedCell; }
    // What the data source reports, 0 without one; a count above the "tableview.maxCells" setting
    // is refused (0) with one log line.
    unsigned int cellCount();
    static constexpr const char* kMaxCellsSetting = "tableview.maxCells";
    static constexpr long long kDefaultMaxCells = 1000000;

protected:
    tessera::Point offsetFromIndex(unsigned int index);
    unsigned int indexFromOffset(tessera::Point offset);
    unsigned int _indexFromOffset(tessera::Point offset);
    // One layout pass reads the count once and hands it down, so a source whose count changes
    // between two reads cannot make the pass index past the positions it made.
    unsigned int indexFromOffsetAmong(tessera::Point offset, unsigned int count);
    unsigned int _indexFromOffsetAmong(tessera::Point offset, unsigned int count);
    void updateCellPositionsFor(unsigned int count);
    void updateContentSize(unsigned int count);
    void layoutVisibleCells(unsigned int count);
    void updateCellAtIndexAmong(unsigned int idx, unsigned int count);
    void setIndexForCell(unsigned int index, TableViewCell* cell);
    void addCellIfNecessary(TableViewCell* cell);
    void moveCellOutOfSight(TableViewCell* cell);
    void updateCellPositions();
    // The index set again from the used cells, after their indices moved.
    void rebuildUsedIndices();

    // Held until the touch ends, so a cell recycled and dropped meanwhile is still the one reported.
    tessera::Retained<TableViewCell> _touchedCell;
    VerticalFillOrder _vordering = VerticalFillOrder::TOP_DOWN;
    std::set<unsigned int> _indices;
    std::vector<float> _cellsPositions;
    tessera::Retained<ArrayForObjectSorting> _cellsUsed;
    tessera::Retained<ArrayForObjectSorting> _cellsFreed;
    DelegatePointer<TableViewDataSource> _dataSource;
    DelegatePointer<TableViewDelegate> _tableViewDelegate;
    Direction _oldDirection = Direction::NONE;

private:
    // Marks a layout pass: cellCount() answers the count the outermost pass read.
    class LayoutPass {
    public:
        LayoutPass(TableView* table, unsigned int count);
        ~LayoutPass();
        LayoutPass(const LayoutPass&) = delete;
        LayoutPass& operator=(const LayoutPass&) = delete;

    private:
        TableView* _table;
    };
    int _passDepth = 0;
    unsigned int _passCount = 0;
};

}  // namespace tessera::extension

/*
 * Lays out a scrolling list of cells, asking the data source for cells as their indices come into
 * view. A reload or an offset change reads the cell count, searches the running cell positions for
 * the first and last visible index, recycles used cells outside that range and fills the gaps. The
 * used array, sorted by index, and the set of used indices must stay in step, while recycled cells
 * wait in the free array for dequeueCell. Positions have to match the count before the content
 * size is derived from them. Touches find their cell through the same position search.
 */
#include "extensions/GUI/scrollview/TableView.h"

#include <algorithm>

#include "os/foundation/Log.h"
#include "os/foundation/Settings.h"
#include "tessera/base/Create.h"
#include "tessera/input/Touch.h"

namespace tessera::extension {

namespace {

// The cast is unchecked, so both the used and the free array may hold nothing but TableViewCell
// objects.
TableViewCell* usedCellAt(ArrayForObjectSorting* cells, unsigned int i) {
    return static_cast<TableViewCell*>(cells->getObjectAtIndex(i));
}

}  // namespace

// The data source is set first because reloadData needs it for the count, sizes and cells. On
// failure the table is not yet in the autorelease pool, so it is deleted directly.
TableView* TableView::create(TableViewDataSource* dataSource, const tessera::Size& size, tessera::Node* container) {
    auto* table = new TableView();
    table->setDataSource(dataSource);
    if (!table->initWithViewSize(size, container)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    table->reloadData();
    return table;
}

// Until the base class has finished, _cellsUsed is null, and scrollViewDidScroll relies on that to
// ignore early offset changes. The fill order becomes BOTTOM_UP here, whatever the member's
// initialiser says.
bool TableView::initWithViewSize(const tessera::Size& size, tessera::Node* container) {
    if (!ScrollView::initWithViewSize(size, container)) return false;
    _cellsUsed = tessera::adoptRetained(new ArrayForObjectSorting());
    _cellsFreed = tessera::adoptRetained(new ArrayForObjectSorting());
    _indices.clear();
    _vordering = VerticalFillOrder::BOTTOM_UP;
    setDirection(Direction::VERTICAL);
    // Qualified because TableView::setDelegate takes the table's own delegate; this one routes
    // scroll events back to the table.
    ScrollView::setDelegate(this);
    return true;
}

// Only the outermost pass stores its count. If a pass over 10 cells moves the offset, the nested
// pass from scrollViewDidScroll also works with 10, even if the source now reports 9.
TableView::LayoutPass::LayoutPass(TableView* table, unsigned int count) : _table(table) {
    if (_table->_passDepth++ == 0) _table->_passCount = count;
}

TableView::LayoutPass::~LayoutPass() { --_table->_passDepth; }

unsigned int TableView::cellCount() {
    // Within a layout pass (and the offset and size changes it makes) the count it read holds.
    if (_passDepth > 0) return _passCount;
    if (!_dataSource) return 0;
    const unsigned int count = _dataSource->numberOfCellsInTableView(this);
    const long long limit = os::Settings::instance().getInt(kMaxCellsSetting, kDefaultMaxCells);
    // Compared as 64-bit values, so a count above INT_MAX does not turn negative and slip under
    // the limit.
    if (static_cast<long long>(count) > limit) {
        os::log("TableView: refused a cell count of %u (more than %lld)", count, limit);
        return 0;
    }
    return count;
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (_vordering == order) return;
    _vordering = order;
    if (_cellsUsed && _cellsUsed->count() > 0) reloadData();
}

// Forgetting the old direction makes updateContentSize put the offset back to its starting point,
// so a reload also loses the scroll position.
void TableView::reloadData() {
    _oldDirection = Direction::NONE;
    if (!_cellsUsed) return;
    // The used array is replaced below, so it keeps every cell alive while they are recycled.
    tessera::Retained<ArrayForObjectSorting> used = _cellsUsed;
    for (unsigned int i = 0; i < used->count(); ++i) {
        TableViewCell* cell = usedCellAt(used, i);
        // The delegate is told before reset(), while the cell still knows which index it showed.
        if (_tableViewDelegate) _tableViewDelegate->tableCellWillRecycle(this, cell);
        _cellsFreed->addObject(cell);
        cell->reset();
        if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
    }
    _indices.clear();
    _cellsUsed = tessera::adoptRetained(new ArrayForObjectSorting());
    const unsigned int count = cellCount();
    LayoutPass pass(this, count);
    updateCellPositionsFor(count);
    updateContentSize(count);
    // An offset change in updateContentSize may have laid out cells already; this call then only
    // asks for indices still without one.
    if (count > 0) layoutVisibleCells(count);
}

// The index set answers first, so the sorted array is searched only for an index known to be in
// use.
TableViewCell* TableView::cellAtIndex(unsigned int idx) {
    if (_indices.find(idx) == _indices.end()) return nullptr;
    return static_cast<TableViewCell*>(_cellsUsed->objectWithObjectID(idx));
}

void TableView::updateCellAtIndex(unsigned int idx) { updateCellAtIndexAmong(idx, cellCount()); }

// Replaces the cell of one index. The shown cell is recycled before the source is asked, so
// dequeueCell can hand it straight back. If the source returns null, the index stays empty.
void TableView::updateCellAtIndexAmong(unsigned int idx, unsigned int count) {
    if (idx == kInvalidIndex) return;
    // Zero is tested first because count - 1 would wrap round to the largest unsigned value.
    if (count == 0 || idx > count - 1 || !_cellsUsed) return;
    if (TableViewCell* shown = cellAtIndex(idx)) moveCellOutOfSight(shown);
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    if (!cell) return;
    setIndexForCell(idx, cell);
    addCellIfNecessary(cell);
}

// The source must already include the new cell: appending index 5 to a list of five is ignored
// unless it reports six.
void TableView::insertCellAtIndex(unsigned int idx) {
    if (idx == kInvalidIndex) return;
    const unsigned int count = cellCount();
    if (count == 0 || idx > count - 1 || !_cellsUsed) return;
    if (TableViewCell* shown = cellAtIndex(idx)) {
        // Raising every following index by one keeps the array sorted. With 3, 4 and 5 in use,
        // inserting at 4 leaves 3, 5 and 6, and index 4 is free for the new cell.
        for (unsigned int i = _cellsUsed->indexOfSortedObject(shown); i < _cellsUsed->count(); ++i) {
            TableViewCell* cell = usedCellAt(_cellsUsed, i);
            setIndexForCell(cell->getIdx() + 1, cell);
        }
        rebuildUsedIndices();
    }
    if (TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx)) {
        setIndexForCell(idx, cell);
        addCellIfNecessary(cell);
    }
    // Read again because the source has run since the first read; positions and content size then
    // share this one value.
    const unsigned int now = cellCount();
    updateCellPositionsFor(now);
    updateContentSize(now);
}

void TableView::removeCellAtIndex(unsigned int idx) {
    if (idx == kInvalidIndex) return;
    const unsigned int count = cellCount();
    if (count == 0 || idx > count - 1) return;
    TableViewCell* cell = cellAtIndex(idx);
    if (!cell) return;
    // Taken before recycling, which resets the cell's index and removes it from the array.
    // Afterwards the same position holds the next cell: removing 4 from 3, 4, 5 gives position 1,
    // where 5 becomes 4.
    const unsigned int position = _cellsUsed->indexOfSortedObject(cell);
    moveCellOutOfSight(cell);
    // Made again before the loop, since setIndexForCell reads the positions to place each
    // following cell.
    updateCellPositionsFor(cellCount());
    for (unsigned int i = position; i < _cellsUsed->count(); ++i) {
        TableViewCell* following = usedCellAt(_cellsUsed, i);
        setIndexForCell(following->getIdx() - 1, following);
    }
    rebuildUsedIndices();
}

TableViewCell* TableView::dequeueCell() {
    if (!_cellsFreed || _cellsFreed->count() == 0) return nullptr;
    TableViewCell* cell = usedCellAt(_cellsFreed, 0);
    // The free array may hold the last reference, so the cell is kept alive until the autorelease
    // pool drains.
    cell->retain();
    cell->autorelease();
    _cellsFreed->removeObjectAtIndex(0, true);
    return cell;
}

void TableView::_updateContentSize() { updateContentSize(cellCount()); }

void TableView::updateContentSize(unsigned int count) {
    // Positions made for another count would be read past their end.
    if (_cellsPositions.size() != static_cast<size_t>(count) + 1) updateCellPositionsFor(count);
    tessera::Size size = tessera::Size::ZERO;
    if (count > 0) {
        // The entry after the last cell's start is the end of that cell, and so the total length.
        const float maxPosition = _cellsPositions[count];
        size = _direction == Direction::HORIZONTAL ? tessera::Size(maxPosition, _viewSize.height)
                                                   : tessera::Size(_viewSize.width, maxPosition);
    }
    setContentSize(size);
    // The offset is reset only after a direction change or a reload; otherwise the user's scroll
    // position survives a new content size.
    if (_oldDirection != _direction) {
        if (_direction == Direction::HORIZONTAL)
            setContentOffset(tessera::Point(0, 0));
        else
            setContentOffset(tessera::Point(0, minContainerOffset().y));
        _oldDirection = _direction;
    }
}

// ---- geometry ----

void TableView::updateCellPositions() { updateCellPositionsFor(cellCount()); }

// Stores the start of each cell plus the end of the last: heights 40, 60 and 50 give 0, 40, 100,
// 150. A count of zero leaves one entry, which the search reads as no cells.
void TableView::updateCellPositionsFor(unsigned int count) {
    _cellsPositions.resize(static_cast<size_t>(count) + 1, 0);
    if (count == 0) return;
    float current = 0;
    for (unsigned int i = 0; i < count; ++i) {
        _cellsPositions[i] = current;
        const tessera::Size size = _dataSource->tableCellSizeForIndex(this, i);
        current += _direction == Direction::HORIZONTAL ? size.width : size.height;
    }
    _cellsPositions[count] = current;
}

// Positions run from the first cell, so TOP_DOWN mirrors them. With a content height of 150, a
// cell starting at 40 and 60 high gets y = 150 - 40 - 60 = 50. An index past the positions starts
// at 0.
tessera::Point TableView::offsetFromIndex(unsigned int index) {
    const float start = index < _cellsPositions.size() ? _cellsPositions[index] : 0;
    tessera::Point offset = _direction == Direction::HORIZONTAL ? tessera::Point(start, 0) : tessera::Point(0, start);
    const tessera::Size cellSize = _dataSource ? _dataSource->tableCellSizeForIndex(this, index) : tessera::Size::ZERO;
    if (_vordering == VerticalFillOrder::TOP_DOWN && getContainer())
        offset.y = getContainer()->getContentSize().height - offset.y - cellSize.height;
    return offset;
}

unsigned int TableView::_indexFromOffset(tessera::Point offset) { return _indexFromOffsetAmong(offset, cellCount()); }

unsigned int TableView::_indexFromOffsetAmong(tessera::Point offset, unsigned int cells) {
    // Only the cells the positions were made for can be searched.
    const size_t positioned = _cellsPositions.empty() ? 0 : _cellsPositions.size() - 1;
    const int count = static_cast<int>(std::min<size_t>(cells, positioned));
    if (count <= 0) return kInvalidIndex;
    const float search = _direction == Direction::HORIZONTAL ? offset.x : offset.y;
    int low = 0;
    int high = count - 1;
    while (high >= low) {
        const int middle = low + (high - low) / 2;
        const float cellStart = _cellsPositions[middle];
        const float cellEnd = _cellsPositions[middle + 1];
        // Both ends count as inside, so a shared border goes to whichever cell is tested first.
        // With positions 0, 40, 100, 150, an offset of 100 tests the middle cell first and yields
        // index 1.
        if (search >= cellStart && search <= cellEnd) return static_cast<unsigned int>(middle);
        if (search < cellStart)
            high = middle - 1;
        else
            low = middle + 1;
    }
    // Before the first cell: the first; past the last: none.
    return low <= 0 ? 0 : kInvalidIndex;
}

unsigned int TableView::indexFromOffset(tessera::Point offset) { return indexFromOffsetAmong(offset, cellCount()); }

unsigned int TableView::indexFromOffsetAmong(tessera::Point offset, unsigned int count) {
    // Turns a height above the bottom into a distance from the top, the way positions are
    // measured: y = 130 in a content height of 150 searches for 20.
    if (_vordering == VerticalFillOrder::TOP_DOWN && getContainer())
        offset.y = getContainer()->getContentSize().height - offset.y;
    return _indexFromOffsetAmong(offset, count);
}

// ---- cells ----

void TableView::setIndexForCell(unsigned int index, TableViewCell* cell) {
    // offsetFromIndex gives the cell's lower left corner, hence the zero anchor.
    cell->setAnchorPoint(tessera::Point(0, 0));
    cell->setPosition(offsetFromIndex(index));
    cell->setIdx(index);
}

void TableView::rebuildUsedIndices() {
    _indices.clear();
    for (unsigned int i = 0; i < _cellsUsed->count(); ++i) _indices.insert(usedCellAt(_cellsUsed, i)->getIdx());
}

// The cell must already carry its index, because the sorted insertion and the index set both use
// it. The parent test avoids adding a child twice.
void TableView::addCellIfNecessary(TableViewCell* cell) {
    if (cell->getParent() != getContainer()) getContainer()->addChild(cell);
    _cellsUsed->insertSortedObject(cell);
    _indices.insert(cell->getIdx());
}

// The order matters: the free array takes the cell before the used array lets it go, and reset()
// waits until the delegate, the sorted removal and the index set have used the old index.
void TableView::moveCellOutOfSight(TableViewCell* cell) {
    if (_tableViewDelegate) _tableViewDelegate->tableCellWillRecycle(this, cell);
    _cellsFreed->addObject(cell);
    _cellsUsed->removeSortedObject(cell);
    _indices.erase(cell->getIdx());
    cell->reset();
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
}

void TableView::scrollViewDidScroll(ScrollView*) {
    // Offsets set while the view is being made come before there are cells to lay out.
    if (!_cellsUsed || !getContainer()) return;
    const unsigned int count = cellCount();
    LayoutPass pass(this, count);
    layoutVisibleCells(count);
}

// Finds the visible index range, trims the used cells at both ends and fills what is missing. The
// delegate hears of a scroll on a reload too.
void TableView::layoutVisibleCells(unsigned int count) {
    if (count == 0 || !_cellsUsed || !getContainer()) return;
    if (_tableViewDelegate) _tableViewDelegate->scrollViewDidScroll(this);

    const float scaleX = getContainer()->getScaleX();
    const float scaleY = getContainer()->getScaleY();
    // The container moves against the scroll, so at y = -200 the view's lower edge lies at 200 in
    // the container. The view size is divided by the scale because an enlarged container shows
    // less of itself.
    tessera::Point offset = getContentOffset() * -1;
    const unsigned int maxIdx = count - 1;
    // In TOP_DOWN order the lowest visible index is at the view's upper edge, so the search starts
    // there and then drops to the lower edge.
    if (_vordering == VerticalFillOrder::TOP_DOWN) offset.y += _viewSize.height / scaleY;
    unsigned int startIdx = indexFromOffsetAmong(offset, count);
    if (startIdx == kInvalidIndex) startIdx = count - 1;

    if (_vordering == VerticalFillOrder::TOP_DOWN)
        offset.y -= _viewSize.height / scaleY;
    else
        offset.y += _viewSize.height / scaleY;
    offset.x += _viewSize.width / scaleX;
    // For BOTTOM_UP at scale 1, with 20 rows 50 high, a view 120 high and an offset of -200, the
    // searches for 200 and 320 give indices 4 and 6.
    unsigned int endIdx = indexFromOffsetAmong(offset, count);
    if (endIdx == kInvalidIndex) endIdx = count - 1;

    // Trimming comes before filling so the source can reuse these cells. The array is sorted, so
    // the loop stops at the first cell inside the range.
    while (_cellsUsed->count() > 0) {
        TableViewCell* cell = usedCellAt(_cellsUsed, 0);
        if (cell->getIdx() >= startIdx) break;
        moveCellOutOfSight(cell);
    }
    while (_cellsUsed->count() > 0) {
        TableViewCell* cell = usedCellAt(_cellsUsed, _cellsUsed->count() - 1);
        const unsigned int idx = cell->getIdx();
        if (!(idx <= maxIdx && idx > endIdx)) break;
        moveCellOutOfSight(cell);
    }
    for (unsigned int i = startIdx; i <= endIdx; ++i) {
        // Cells still in view are kept as they are; an index the source left empty is asked for
        // again on each layout.
        if (_indices.find(i) == _indices.end()) updateCellAtIndexAmong(i, count);
    }
}

// ---- touches ----

bool TableView::ccTouchBegan(tessera::Touch* touch, void* event) {
    if (!isVisible()) return false;
    const bool claimed = ScrollView::ccTouchBegan(touch, event);
    if (!_touches) return claimed;
    // A single touch may become a tap on the cell under it; a further touch withdraws the
    // highlight and the tap.
    if (_touches->count() == 1) {
        const unsigned int index = indexFromOffset(getContainer()->convertTouchToNodeSpace(touch));
        _touchedCell = index == kInvalidIndex ? nullptr : cellAtIndex(index);
        if (_touchedCell && _tableViewDelegate) _tableViewDelegate->tableCellHighlight(this, _touchedCell);
    } else if (_touchedCell) {
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
        _touchedCell = nullptr;
    }
    return claimed;
}

void TableView::ccTouchMoved(tessera::Touch* touch, void* event) {
    ScrollView::ccTouchMoved(touch, event);
    // Once the touch counts as a drag the cell is dropped, so ccTouchEnded reports no tap.
    if (_touchedCell && isTouchMoved()) {
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
        _touchedCell = nullptr;
    }
}

void TableView::ccTouchEnded(tessera::Touch* touch, void* event) {
    if (!isVisible()) return;
    if (_touchedCell) {
        tessera::Rect box = getBoundingBox();
        // The bounding box is in the parent's space and the touch in world space, so the origin is
        // converted before they are compared.
        if (tessera::Node* parent = getParent()) box.origin = parent->convertToWorldSpace(box.origin);
        if (box.containsPoint(touch->getLocation()) && _tableViewDelegate) {
            _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
            _tableViewDelegate->tableCellTouched(this, _touchedCell);
        }
        _touchedCell = nullptr;
    }
    ScrollView::ccTouchEnded(touch, event);
}

void TableView::ccTouchCancelled(tessera::Touch* touch, void* event) {
    ScrollView::ccTouchCancelled(touch, event);
    // A cancelled touch removes the highlight but never reports the cell as touched.
    if (_touchedCell) {
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
        _touchedCell = nullptr;
    }
}

}  // namespace tessera::extension

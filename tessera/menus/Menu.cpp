/*
 * Turns one touch at a time into press, release and activate calls on menu items, and lays the
 * items out in lines, rows or columns around the menu's origin. ccTouchBegan claims a touch only
 * in the Idle state and over an item, which moves the menu to Tracking; moves then shift the press
 * between items, and an end or a cancel returns it to Idle. _selectedItem carries the pressed item
 * between those calls and is null while the finger is off the items. The layout methods share the
 * child walk and the extent helper below and write nothing but child positions.
 */
#include "tessera/menus/Menu.h"

#include <cmath>
#include <cstdarg>
#include <vector>

#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/base/Integer.h"
#include "tessera/director/Director.h"
#include "tessera/input/Touch.h"
#include "tessera/input/TouchDispatcher.h"
#include "tessera/menus/MenuItem.h"

namespace tessera {

namespace {

// The larger of `current` and `extent`, truncated to unsigned; a NaN extent keeps `current`.
unsigned int largerExtent(unsigned int current, float extent) {
    // Converting a NaN or a negative float to unsigned is undefined; both leave here, the negative
    // one because `current` is at least 0. An extent of 30.7 against 30 passes the test and
    // truncates back to 30.
    if (std::isnan(extent) || static_cast<float>(current) >= extent) return current;
    return static_cast<unsigned int>(extent);
}

// The counts of an Integer list, read as unsigned.
std::vector<unsigned int> counts(Array* list) {
    std::vector<unsigned int> values;
    // A null list gives no counts, so the layouts that use it place no child.
    if (!list) return values;
    for (unsigned int i = 0; i < list->count(); ++i) {
        auto* number = dynamic_cast<Integer*>(list->getObjectAtIndex(i));
        // An entry that is not an Integer still holds its place, as a 0, so the later counts keep
        // their row or column.
        values.push_back(number ? static_cast<unsigned int>(number->getValue()) : 0u);
    }
    return values;
}

// Calls `each` on the children in array order until it returns false. The cast is unchecked, so
// the array must hold nothing but Nodes; a null array counts as empty.
template <typename Each>
void forEachNode(Array* children, Each each) {
    if (!children) return;
    for (unsigned int i = 0; i < children->count(); ++i)
        if (!each(static_cast<Node*>(children->getObjectAtIndex(i)))) return;
}

// One line of children centred on the origin, `padding` apart, with their scaled extents: left
// to right from the first child, or top to bottom.
void alignInLine(Array* children, float padding, bool horizontal) {
    auto extent = [horizontal](Node* child) {
        return horizontal ? child->getContentSize().width * child->getScaleX()
                          : child->getContentSize().height * child->getScaleY();
    };
    // Starting at minus one padding cancels the one added after the last child. Three children 20
    // wide with padding 5 give -5 + 3 * 25 = 70.
    float total = -padding;
    forEachNode(children, [&](Node* child) {
        total += extent(child) + padding;
        return true;
    });
    // Distance from the first child's far edge, moving along the line.
    float along = total / 2.0f;
    // With that total of 70, `along` starts at 35 and the centres come out as 25, 0 and -25.
    // Horizontally they are negated, so the first child sits at x = -25; vertically they are used
    // as they are, so the first child is on top at y = 25.
    forEachNode(children, [&](Node* child) {
        float size = extent(child);
        float centre = along - size / 2.0f;
        child->setPosition(horizontal ? Point(-centre, 0) : Point(0, centre));
        along -= size + padding;
        return true;
    });
}

}  // namespace

Menu* Menu::create() { return createWithArray(nullptr); }

// The argument list carries no count, so the closing null is what ends the loop. A null first item
// skips the loop and makes an empty menu.
Menu* Menu::create(MenuItem* item, ...) {
    Array* items = nullptr;
    if (item) {
        items = Array::createWithObjects(item, nullptr);
        va_list args;
        va_start(args, item);
        while (MenuItem* next = va_arg(args, MenuItem*)) items->addObject(next);
        va_end(args);
    }
    return createWithArray(items);
}

Menu* Menu::createWithArray(Array* items) { return makeAutoreleased<Menu>(&Menu::initWithArray, items); }

bool Menu::init() { return initWithArray(nullptr); }

bool Menu::initWithArray(Array* items) {
    if (!Layer::init()) return false;
    // registerWithTouchDispatcher reads this priority, so it is set before touches are enabled.
    setTouchPriority(kMenuHandlerPriority);
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    _enabled = true;

    // With the anchor ignored, the position places the menu's origin rather than its middle.
    // Children laid out around (0, 0) therefore appear around the window's centre.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    Size size = Director::getInstance()->getWinSize();
    setContentSize(size);
    setPosition(Point(size.width / 2, size.height / 2));

    if (items) {
        // The index doubles as the z-order, so the items stack in list order.
        for (unsigned int i = 0; i < items->count(); ++i)
            addChild(static_cast<Node*>(items->getObjectAtIndex(i)), static_cast<int>(i));
    }
    _selectedItem = nullptr;
    _state = MenuState::Idle;
    // LayerRGBA leaves both cascades off; with them on, fading or tinting the menu reaches its
    // items.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void Menu::setHandlerPriority(int priority) {
    Director::getInstance()->getTouchDispatcher()->setPriority(priority, this);
}

void Menu::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

void Menu::addChild(Node* child) { Node::addChild(child); }
void Menu::addChild(Node* child, int zOrder) { Node::addChild(child, zOrder); }
void Menu::addChild(Node* child, int zOrder, int tag) { Node::addChild(child, zOrder, tag); }

void Menu::removeChild(Node* child, bool cleanup) {
    // _selectedItem is not retained, so it is cleared before the removal can free the child. The
    // state stays Tracking, and a later move can still pick up another item.
    if (child && child == static_cast<Node*>(_selectedItem)) _selectedItem = nullptr;
    Node::removeChild(child, cleanup);
}

void Menu::onExit() {
    // Leaving in the middle of a touch releases the pressed item and goes back to Idle. Left in
    // Tracking, the menu would have ccTouchBegan refuse every touch after it is shown again.
    if (_state == MenuState::Tracking) {
        if (_selectedItem) {
            _selectedItem->unselected();
            _selectedItem = nullptr;
        }
        _state = MenuState::Idle;
    }
    Layer::onExit();
}

// ---- touches ----

bool Menu::ccTouchBegan(Touch* touch, void*) {
    // Returning false leaves the touch unclaimed. The Idle test also turns away a second finger
    // while the first is being followed.
    if (_state != MenuState::Idle || !_visible || !_enabled) return false;
    // _visible is the menu's own flag, so a hidden ancestor has to be looked for separately.
    for (Node* ancestor = _parent; ancestor; ancestor = ancestor->getParent())
        if (!ancestor->isVisible()) return false;
    _selectedItem = findItemForTouch(touch);
    if (!_selectedItem) return false;
    _state = MenuState::Tracking;
    _selectedItem->selected();
    return true;
}

// Either side of the change can be null: sliding off an item releases it, and sliding back presses
// it again. The old item is released before the new one is pressed, so two are not pressed at
// once.
void Menu::ccTouchMoved(Touch* touch, void*) {
    MenuItem* current = findItemForTouch(touch);
    if (current == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = current;
    if (_selectedItem) _selectedItem->selected();
}

void Menu::ccTouchEnded(Touch*, void*) {
    if (_selectedItem) {
        // The release comes before the activation, so the item is no longer marked as selected
        // when its callback runs. For a label item, activate() also cuts short the zoom that
        // unselected() has just started.
        _selectedItem->unselected();
        _selectedItem->activate();
    }
    _state = MenuState::Idle;
}

void Menu::ccTouchCancelled(Touch*, void*) {
    if (_selectedItem) _selectedItem->unselected();
    _state = MenuState::Idle;
}

// The touch is converted into the item's own space, which takes account of its scale and rotation.
// There the box starts at (0, 0), so rect() serves for its size alone: a 100 x 40 item anchored at
// its middle is tested from (0, 0), not from its corner in the menu.
MenuItem* Menu::findItemForTouch(Touch* touch) {
    Point location = touch->getLocation();
    MenuItem* hit = nullptr;
    forEachNode(_children, [&](Node* child) {
        auto* item = dynamic_cast<MenuItem*>(child);
        // In this visitor true means carry on with the next child and false means stop, so the
        // first hit wins.
        if (!item || !item->isVisible() || !item->isEnabled()) return true;
        Point local = item->convertToNodeSpace(location);
        Rect box = item->rect();
        box.origin = Point();
        if (!box.containsPoint(local)) return true;
        hit = item;
        return false;
    });
    return hit;
}

// ---- layout ----

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(5); }

void Menu::alignItemsVerticallyWithPadding(float padding) { alignInLine(_children, padding, false); }

void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }

void Menu::alignItemsHorizontallyWithPadding(float padding) { alignInLine(_children, padding, true); }

// Rows {2, 1} of children 40 high in a window 480 wide give a height of -5 + 45 + 45 = 85, and y
// starts at 42. The first row has steps of 480 / 3 = 160, so x is -80 and 80 with y = 42 - 20 =
// 22. The next row starts 45 lower, at -3, and its child lands at (0, -23).
void Menu::alignItemsInColumns(Array* rowList) {
    const std::vector<unsigned int> rows = counts(rowList);
    // First pass: the total height of the rows the list covers (a last row the children do not
    // fill counts as well).
    int height = -5;
    std::size_t row = 0;
    unsigned int rowHeight = 0;
    unsigned int columnsOccupied = 0;
    forEachNode(_children, [&](Node* child) {
        if (row >= rows.size()) return false;
        rowHeight = largerExtent(rowHeight, child->getContentSize().height);
        // The test follows the increment, so a row with a count of 0 still takes one child. The
        // second pass counts the same way, which keeps the rows of both passes in step.
        if (++columnsOccupied >= rows[row]) {
            height += static_cast<int>(rowHeight + 5);
            columnsOccupied = 0;
            rowHeight = 0;
            ++row;
        }
        return true;
    });
    if (columnsOccupied > 0) height += static_cast<int>(rowHeight + 5);

    // Second pass: each row spread evenly across the window width, top row first.
    Size window = Director::getInstance()->getWinSize();
    row = 0;
    rowHeight = 0;
    columnsOccupied = 0;
    unsigned int rowColumns = 0;
    float y = static_cast<float>(height / 2);
    float w = 0;
    float x = 0;
    forEachNode(_children, [&](Node* child) {
        if (rowColumns == 0) {
            // Children beyond the last count keep the position they had.
            if (row >= rows.size()) return false;
            rowColumns = rows[row];
            // n columns make n + 1 equal gaps, so the outer children stay clear of the window's
            // edges.
            w = window.width / static_cast<float>(rowColumns + 1);
            x = w;
        }
        float childHeight = child->getContentSize().height;
        rowHeight = largerExtent(rowHeight, childHeight);
        child->setPosition(Point(x - window.width / 2, y - childHeight / 2));
        x += w;
        if (++columnsOccupied >= rowColumns) {
            y -= static_cast<float>(rowHeight + 5);
            columnsOccupied = 0;
            rowColumns = 0;
            rowHeight = 0;
            ++row;
        }
        return true;
    });
}

// Measures whole columns before placing anything, because a child is centred on its column's full
// width, which later children may still widen. Two children of 100 x 40 in one column give a
// height of -5 + 45 + 45 = 85 and a total width of -10 + 110 = 100, so x starts at -50.
void Menu::alignItemsInRows(Array* columnList) {
    const std::vector<unsigned int> columns = counts(columnList);
    // First pass: each column's width and height, and the total width.
    int width = -10;
    int columnHeight = -5;
    std::size_t column = 0;
    unsigned int columnWidth = 0;
    unsigned int rowsOccupied = 0;
    std::vector<unsigned int> columnWidths;
    std::vector<int> columnHeights;
    auto closeColumn = [&] {
        columnWidths.push_back(columnWidth);
        columnHeights.push_back(columnHeight);
        width += static_cast<int>(columnWidth + 10);
        rowsOccupied = 0;
        columnWidth = 0;
        columnHeight = -5;
        ++column;
    };
    forEachNode(_children, [&](Node* child) {
        if (column >= columns.size()) return false;
        const Size& size = child->getContentSize();
        columnWidth = largerExtent(columnWidth, size.width);
        columnHeight += static_cast<int>(size.height + 5);
        if (++rowsOccupied >= columns[column]) closeColumn();
        return true;
    });
    // A last column the children do not fill is placed as it stands.
    if (rowsOccupied > 0) closeColumn();

    // Second pass: columns left to right, each from its own height down.
    Size window = Director::getInstance()->getWinSize();
    column = 0;
    columnWidth = 0;
    rowsOccupied = 0;
    unsigned int columnRows = 0;
    float x = static_cast<float>(-(width / 2));
    float y = 0;
    forEachNode(_children, [&](Node* child) {
        if (columnRows == 0) {
            // columnWidths has no more entries than `columns`, since a column is closed only while
            // its count exists. This one test therefore guards the index into all three vectors.
            if (column >= columnWidths.size()) return false;
            columnRows = columns[column];
            y = static_cast<float>(static_cast<unsigned int>(columnHeights[column]));
        }
        const Size& size = child->getContentSize();
        columnWidth = largerExtent(columnWidth, size.width);
        child->setPosition(Point(x + static_cast<float>(columnWidths[column] / 2), y - window.height / 2));
        y -= size.height + 10;
        if (++rowsOccupied >= columnRows) {
            x += static_cast<float>(columnWidth + 5);
            rowsOccupied = 0;
            columnRows = 0;
            columnWidth = 0;
            ++column;
        }
        return true;
    });
}

}  // namespace tessera

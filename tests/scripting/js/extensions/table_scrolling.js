// A script's own table: its data source and delegate are plain script objects; the table runs in a
// scene and is scrolled by touches through the director's touch dispatcher; the callbacks see the
// right indices, and every object survives shrinking collections.
__testHost.openView();
var director = cc.Director.getInstance();
director.setProjection(0);  // 2D: touch points convert exactly

var ROWS = 100, ROW = 40;
var seen = {counted: 0, asked: [], touched: [], highlighted: [], recycled: [], scrolled: 0};
var made = 0;

function makeSource() {
    return {
        numberOfCellsInTableView: function (table) {
            seen.counted++;
            assert(table instanceof cc.TableView);
            return ROWS;
        },
        tableCellSizeForIndex: function (table, idx) { return {width: 200, height: ROW}; },
        tableCellAtIndex: function (table, idx) {
            seen.asked.push(idx);
            var cell = table.dequeueCell();
            if (cell === null) {
                cell = new cc.TableViewCell();
                cell.serial = ++made;
            }
            cell.row = idx;
            return cell;
        },
    };
}
function makeDelegate() {
    return {
        scrollViewDidScroll: function (table) { seen.scrolled++; },
        tableCellTouched: function (table, cell) { seen.touched.push(cell.getIdx() + ":" + cell.row); },
        tableCellHighlight: function (table, cell) { seen.highlighted.push(cell.getIdx()); },
        tableCellWillRecycle: function (table, cell) { seen.recycled.push(cell.getIdx()); },
    };
}

var table = cc.TableView.create(makeSource(), {width: 200, height: 200});
table.setDelegate(makeDelegate());
table.setVerticalFillOrder(0);  // index 0 at the top
table.setPositionX(100);
table.setPositionY(100);
var scene = cc.Scene.create();
scene.addChild(table);
director.runWithScene(scene);
director.drawScene();

function shown() {
    var out = [];
    for (var i = 0; i < ROWS; ++i) if (table.cellAtIndex(i) !== null) out.push(i);
    return out;
}
// The row under a screen point, from the table's offset (top-down rows of ROW points).
function rowAt(y) {
    var inContainer = y - 100 - table.getContentOffset().y;
    return Math.floor((ROWS * ROW - inContainer) / ROW);
}

test("the data source lays out the first rows at the top", function () {
    assert(seen.counted > 0);
    // The view's bottom edge lies where rows 4 and 5 meet; the search meets row 5 first.
    assert.deepEqual(shown(), [0, 1, 2, 3, 4, 5]);
    assert.equal(table.getContentSize().height, ROWS * ROW);
    assert.equal(table.cellAtIndex(0).row, 0);
    __testHost.shrinkingGC();
    assert.equal(table.cellAtIndex(2).row, 2, "a cell keeps its script object's properties");
});

test("a tap reports its cell", function () {
    seen.touched = [];
    __testHost.touch("began", 150, 240);
    __testHost.touch("ended", 150, 240);
    assert.deepEqual(seen.highlighted, [1]);
    assert.deepEqual(seen.touched, ["1:1"]);
});

test("a drag scrolls, decelerates and recycles the rows that left into the rows that came", function () {
    __testHost.shrinkingGC();
    seen.recycled = [];
    seen.touched = [];
    var before = table.getContentOffset().y;
    var madeBefore = made;
    __testHost.touch("began", 150, 150);
    var y = 150;
    for (var step = 0; step < 8; ++step) {
        y += 25;
        __testHost.touch("moved", 150, Math.min(y, 290));
        __testHost.frames(1);
    }
    __testHost.touch("ended", 150, 290);
    __testHost.shrinkingGC();
    __testHost.frames(90);
    var after = table.getContentOffset().y;
    assert(after > before + 100, "scrolled from " + before + " to " + after);
    var first = rowAt(299);
    var rows = shown();
    assert(rows[0] <= first && rows[rows.length - 1] >= rowAt(101), "shows " + rows + " for row " + first);
    // The rows that scrolled off the top were recycled, in order, and their cells reused.
    assert.equal(seen.recycled[0], 0);
    for (var i = 1; i < seen.recycled.length; ++i) assert(seen.recycled[i] > seen.recycled[i - 1]);
    assert(made - madeBefore <= 2, "new cells while scrolling: " + (made - madeBefore));
    rows.forEach(function (r) { assert.equal(table.cellAtIndex(r).row, r); });
    // No tap came of the drag.
    assert.deepEqual(seen.touched, []);
});

test("after scrolling a tap reports the row under the finger", function () {
    __testHost.shrinkingGC();
    seen.touched = [];
    var expected = rowAt(170);
    __testHost.touch("began", 150, 170);
    __testHost.touch("ended", 150, 170);
    assert.deepEqual(seen.touched, [expected + ":" + expected]);
});

test("a new delegate replaces the old one", function () {
    var heard = [];
    table.setDelegate({tableCellTouched: function (t, cell) { heard.push(cell.getIdx()); }});
    __testHost.shrinkingGC();
    seen.touched = [];
    var expected = rowAt(250);
    __testHost.touch("began", 150, 250);
    __testHost.touch("ended", 150, 250);
    assert.deepEqual(heard, [expected]);
    assert.deepEqual(seen.touched, []);
});

// Script objects as data sources and delegates: what each answer gives the table, the members
// that install them with their messages, a node's own script object as delegate, and
// cc.TableView.create.
__testHost.openView();
cc.Director.getInstance().setProjection(0);
var size = {width: 200, height: 200};

function message(fn) {
    try {
        fn();
    } catch (e) {
        return e.message;
    }
    return "(no error)";
}
function errorLines() {
    return __testHost.logLines().filter(function (l) { return /jsb: ERROR|Invalid Native|Error processing/.test(l); });
}
function rows(count, extra) {
    var source = {
        numberOfCellsInTableView: function () { return count; },
        tableCellAtIndex: function (table, idx) {
            var cell = table.dequeueCell() || new cc.TableViewCell();
            return cell;
        },
    };
    for (var k in extra) source[k] = extra[k];
    return source;
}
function shown(table, upTo) {
    var out = [];
    for (var i = 0; i < upTo; ++i) if (table.cellAtIndex(i) !== null) out.push(i);
    return out;
}

test("cellSizeForTable sizes every cell when there is no tableCellSizeForIndex", function () {
    var table = cc.TableView.create(rows(10, {cellSizeForTable: function () { return {width: 200, height: 50}; }}), size);
    assert.equal(table.getContentSize().height, 500);
    assert.equal(table.cellAtIndex(9).getPositionY(), 450);
    var sized = cc.TableView.create(rows(10, {
        tableCellSizeForIndex: function (t, idx) { return {width: 200, height: idx === 0 ? 100 : 10}; },
        cellSizeForTable: function () { throw new Error("not asked while the other answers"); },
    }), size);
    assert.equal(sized.getContentSize().height, 190);
});

test("the count: digits in a string are a number, an object is 0 and an error", function () {
    var table = cc.TableView.create(rows("12", {cellSizeForTable: function () { return {width: 200, height: 40}; }}), size);
    assert.equal(table.getContentSize().height, 480);
    errorLines();
    var none = cc.TableView.create(rows({}, {cellSizeForTable: function () { return {width: 200, height: 40}; }}), size);
    assert.deepEqual(none.getContentSize(), {width: 0, height: 0});
    assert(errorLines().some(function (l) { return /Error processing arguments/.test(l); }));
});

test("a size that is no size is the zero size and an error; a cell that is no cell stays empty", function () {
    errorLines();
    var table = cc.TableView.create(rows(4, {
        tableCellSizeForIndex: function (t, idx) { return idx === 1 ? null : {width: 200, height: 40}; },
        tableCellAtIndex: function (t, idx) { return idx === 2 ? {} : new cc.TableViewCell(); },
    }), size);
    assert.equal(table.getContentSize().height, 120);
    var lines = errorLines();
    assert(lines.some(function (l) { return /Function: tableCellAtIndex/.test(l); }), lines.join("\n"));
    assert(lines.some(function (l) { return /Invalid Native Object/.test(l); }));
    table.setContentOffset({x: 0, y: 0});
    assert.deepEqual(shown(table, 4), [0, 1, 3]);
});

test("the members that install delegates and their messages", function () {
    var table = cc.TableView.create(rows(3, {cellSizeForTable: function () { return {width: 200, height: 40}; }}), size);
    var cases = [
        [function () { table.setDelegate(); }, "wrong number of arguments: 0, was expecting 1"],
        [function () { table.setDelegate({}, {}); }, "wrong number of arguments: 2, was expecting 1"],
        [function () { table.setDataSource(); }, "wrong number of arguments"],
        [function () { cc.ScrollView.create().setDelegate(1, 2); }, "wrong number of arguments: 2, was expecting 1"],
        [function () { cc.EditBox.create(size, cc.Scale9Sprite.create()).setDelegate(); },
         "wrong number of arguments: 0, was expecting 1"],
        [function () { cc.TableView.prototype.setDelegate.call({}, {}); }, "Invalid Native Object"],
        [function () { cc.ScrollView.prototype.setDelegate.call(table.getContainer(), {}); }, "Invalid Native Object"],
        [function () { cc.TableView.create({}); }, "wrong number of arguments"],
        [function () { cc.TableView.create({}, size, cc.Node.create(), 4); }, "wrong number of arguments"],
        [function () { cc.TableView.create({}, size, {}); }, "Invalid Native Object"],
        [function () { cc.TableView.create({}, null); }, "Error processing arguments"],
    ];
    cases.forEach(function (c) { assert.equal(message(c[0]), c[1], String(c[0])); });
    assert(__testHost.logLines().some(function (l) { return /Function: js_tessera_CCTableView_setDelegate/.test(l); }));
    // With a container the table is built inside it.
    var container = cc.Layer.create();
    assert.equal(cc.TableView.create(rows(2, {}), size, container).getContainer(), container);
});

test("a scroll view's delegate hears every offset change", function () {
    var view = cc.ScrollView.create(size);
    var heard = [];
    view.setDelegate({scrollViewDidScroll: function (v) { heard.push(v); }});
    view.setContentOffset({x: -5, y: 0});
    view.setContentOffset({x: -6, y: 0});
    assert.equal(heard.length, 2);
    assert.equal(heard[0], view);
});

test("a node's own script object as delegate is called while the node lives, and not kept by it", function () {
    var table = cc.TableView.create(rows(5, {cellSizeForTable: function () { return {width: 200, height: 40}; }}), size);
    table.setPositionX(100);
    table.setPositionY(100);
    var scene = cc.Scene.create();
    scene.addChild(table);
    cc.Director.getInstance().runWithScene(scene);
    cc.Director.getInstance().drawScene();

    var owner = cc.Layer.create();
    var touched = [];
    owner.tableCellTouched = function (t, cell) { touched.push(cell.getIdx()); };
    table.setDelegate(owner);
    scene.addChild(owner);
    __testHost.touch("began", 150, 110);
    __testHost.touch("ended", 150, 110);
    assert.deepEqual(touched, [0]);

    // Once the node is gone the delegate calls nothing (and nothing fails).
    scene.removeChild(owner, true);
    owner = null;
    __testHost.frames(1);
    __testHost.shrinkingGC();
    errorLines();
    __testHost.touch("began", 150, 110);
    __testHost.touch("ended", 150, 110);
    assert.deepEqual(touched, [0]);

    // A delegate without tableCellTouched is skipped silently.
    table.setDelegate({});
    __testHost.touch("began", 150, 110);
    __testHost.touch("ended", 150, 110);
    assert.deepEqual(errorLines(), []);
    cc.Director.getInstance().replaceScene(cc.Scene.create());
    cc.Director.getInstance().drawScene();
});

test("the edit box takes a script delegate", function () {
    var box = cc.EditBox.create(size, cc.Scale9Sprite.create());
    box.setDelegate({editBoxReturn: function () {}});
    box.setDelegate({});
    __testHost.shrinkingGC();
    assert.equal(box.getText(), null);
});

test("the forwarders live as long as their view uses them, whatever the script does to its user object", function () {
    var counts = 0, scrolled = [];
    var table = cc.TableView.create(rows(4, {
        numberOfCellsInTableView: function () { counts++; return 4; },
        cellSizeForTable: function () { return {width: 200, height: 40}; },
    }), size);
    table.retain();
    table.setDelegate({scrollViewDidScroll: function () { scrolled.push("table"); }});
    var view = cc.ScrollView.create(size);
    view.retain();
    view.setDelegate({scrollViewDidScroll: function () { scrolled.push("view"); }});
    // The user object let go of (or replaced by a scroll view's forwarder) while the views go on.
    [function () { table.setUserObject(cc.Node.create()); view.setUserObject(cc.Node.create()); },
     function () { cc.ScrollView.prototype.setDelegate.call(table, {scrollViewDidScroll: function () { scrolled.push("as view"); }}); }]
        .forEach(function (change, i) {
            change();
            scrolled = [];
            __testHost.frames(1);
            __testHost.shrinkingGC();
            counts = 0;
            table.reloadData();
            assert(counts > 0, "case " + i + ": the data source still answers");
            view.setContentOffset({x: -i - 1, y: 0});
            table.setContentOffset({x: 0, y: -i - 1});
            assert(scrolled.indexOf("view") >= 0, "case " + i + ": the scroll view's delegate still hears");
            assert(scrolled.indexOf(i === 0 ? "table" : "as view") >= 0, "case " + i + ": " + scrolled);
        });
    table.release();
    view.release();
});

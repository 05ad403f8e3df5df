// A script data source's cell count: counts that convert to 2^32-1 or exceed the limit are refused
// with one log line and show an empty table; a count that changes on every read lays out only the
// cells of the count the pass read.
__testHost.openView();
var director = cc.Director.getInstance();
var scene = cc.Scene.create();
director.runWithScene(scene);

function makeSource(count) {
    return {
        reads: 0,
        numberOfCellsInTableView: function () { this.reads++; return typeof count === "function" ? count(this.reads) : count; },
        tableCellSizeForIndex: function () { return {width: 200, height: 40}; },
        tableCellAtIndex: function (table) { return table.dequeueCell() || new cc.TableViewCell(); },
    };
}
function shownCount(table, upTo) {
    var n = 0;
    for (var i = 0; i < upTo; ++i) if (table.cellAtIndex(i) !== null) n++;
    return n;
}

test("counts above the limit are refused with one log line each", function () {
    [Infinity, 1e10, 4294967295, 1000001].forEach(function (count) {
        __testHost.logLines();
        var table = cc.TableView.create(makeSource(count), {width: 200, height: 200});
        // Making the table is one layout pass.
        var refusals = __testHost.logLines().filter(function (l) { return l.indexOf("refused a cell count") >= 0; });
        assert.equal(refusals.length, 1, "count " + count + ": " + refusals);
        scene.addChild(table);
        assert.equal(table.getContentSize().height, 0, "count " + count);
        assert.equal(shownCount(table, 8), 0, "count " + count);
        table.setContentOffset({x: 0, y: -100});
        assert.equal(shownCount(table, 8), 0, "count " + count);
        table.removeFromParent();
    });
});

test("a count at the limit is laid out", function () {
    __testHost.setting("tableview.maxCells", 1000);
    var table = cc.TableView.create(makeSource(1000), {width: 200, height: 200});
    scene.addChild(table);
    assert.equal(table.getContentSize().height, 40000);
    assert(shownCount(table, 1000) >= 5);
    table.removeFromParent();
    __testHost.setting("tableview.maxCells", 1000000);
});

test("a count that changes between reads never lays out past the positions", function () {
    // Grows by a thousand on every read: each pass sees a count the previous one did not make.
    var source = makeSource(function (reads) { return 10 + 1000 * (reads % 7); });
    var table = cc.TableView.create(source, {width: 200, height: 200});
    scene.addChild(table);
    for (var y = 0; y > -2000; y -= 150) {
        table.setContentOffset({x: 0, y: y});
        table.reloadData();
        table.updateCellAtIndex(5000);
        table.insertCellAtIndex(3);
        table.removeCellAtIndex(2);
    }
    director.drawScene();
    assert(source.reads > 20);
    table.removeFromParent();
});

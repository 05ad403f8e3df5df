// cc.GridBase, cc.Grid3D and cc.TiledGrid3D: the creates' overloads, the plain stores, the
// subclasses' virtual operations through either prototype, and grids that were never initialised.
require("action_reports.js");
assert(__testHost.openView(), "a headless GL view");

var ERR = "Error processing arguments", INVALID = "Invalid Native Object", MISS = "wrong number of arguments";
var size = {width: 4, height: 3};

test("each class's create makes a grid of its class with its size and step", function () {
    [cc.GridBase, cc.Grid3D, cc.TiledGrid3D].forEach(function (cls) {
        var grid = cls.create(size);
        assert.equal(Object.getPrototypeOf(grid), cls.prototype);
        assert.deepEqual(grid.getGridSize(), size);
        assert.equal(grid.isActive(), false);
        assert.equal(grid.isTextureFlipped(), false);
        assert.equal(grid.getReuseGrid(), 0);
        var step = grid.getStep();
        assert(step.x > 0 && step.y > 0);
        var texture = cc.Sprite.create(__testHost.fixture("../sprites/sheet0.png")).getTexture();
        var flipped = cls.create({width: 2, height: 2}, texture, true);
        assert.equal(flipped.isTextureFlipped(), true);
        assert.deepEqual(flipped.getStep(), {x: 64, y: 64}, "128 x 128 points in 2 x 2 cells");
        assert.equal(cls.create({width: 0, height: 3}), null, "the engine refuses an empty grid");
    });
});

test("the stores keep what they were given; the mesh stays", function () {
    var grid = cc.Grid3D.create(size);
    grid.setGridSize({width: 8, height: 6});
    assert.deepEqual(grid.getGridSize(), {width: 8, height: 6});
    grid.blit();  // the old mesh is too small for the new size: nothing is drawn from beyond it
    grid.setReuseGrid(3);
    assert.equal(grid.getReuseGrid(), 3);
    grid.reuse();
    assert.equal(grid.getReuseGrid(), 2);
    grid.setStep({x: 5, y: 7});
    assert.deepEqual(grid.getStep(), {x: 5, y: 7});
    grid.setTextureFlipped(true);
    assert.equal(grid.isTextureFlipped(), true);
    grid.setActive(true);
    assert.equal(grid.isActive(), true);
    grid.setActive(false);
    // The subclass's operations run whichever prototype the method comes from.
    var base = cc.GridBase.create(size);
    base.setReuseGrid(2);
    base.reuse();
    assert.equal(base.getReuseGrid(), 2, "GridBase's own reuse does nothing");
    var tiles = cc.TiledGrid3D.create(size);
    tiles.setReuseGrid(2);
    cc.GridBase.prototype.reuse.call(tiles);
    assert.equal(tiles.getReuseGrid(), 1, "TiledGrid3D's reuse through cc.GridBase's method");
    assert.equal(grid.initWithSize({width: 2, height: 2}), true);
    assert.deepEqual(grid.getGridSize(), {width: 2, height: 2});
    assert.equal(grid.getReuseGrid(), 0);
});

test("grids made by their constructors have no texture and draw nothing", function () {
    var node = new cc.Node();
    [new cc.GridBase(), new cc.Grid3D(), new cc.TiledGrid3D(), cc.Grid3D.prototype.ctor].forEach(function (made) {
        var grid = typeof made === "function" ? Object.create(cc.Grid3D.prototype) : made;
        if (typeof made === "function") made.call(grid);
        assert.deepEqual(grid.getGridSize(), {width: 0, height: 0});
        grid.calculateVertexPoints();
        grid.blit();
        grid.beforeDraw();
        grid.afterDraw(node);
        grid.setActive(true);
        node.setGrid(grid);
        node.visit();
    });
});

test("the grids' refusals", function () {
    var grid = cc.Grid3D.create(size), base = cc.GridBase.create(size);
    checkTable([
        [function () { cc.GridBase.create(size, null); }, MISS, []],
        [function () { cc.Grid3D.create(size, null, true); }, MISS, []],
        [function () { cc.TiledGrid3D.create(size, {}, true); }, INVALID, ["js_tessera_TiledGrid3D_create: " + INVALID]],
        [function () { cc.GridBase.create(null); }, MISS, ["jsval_to_ccsize: " + ERR]],
        [function () { grid.initWithSize(size, null); }, MISS, []],
        [function () { grid.initWithSize(size, {}, false); }, INVALID, ["js_tessera_GridBase_initWithSize: " + INVALID]],
        [function () { grid.afterDraw(null); }, ERR, ["js_tessera_GridBase_afterDraw: " + ERR]],
        [function () { grid.afterDraw({}); }, INVALID, ["js_tessera_GridBase_afterDraw: " + INVALID]],
        [function () { grid.setReuseGrid(NaN); }, ERR, ["jsval_to_int32: " + ERR, "js_tessera_GridBase_setReuseGrid: " + ERR]],
        [function () { cc.Grid3D.prototype.blit.call(base); }, INVALID, ["js_tessera_Grid3D_blit: " + INVALID]],
        [function () { cc.TiledGrid3D.prototype.reuse.call(grid); }, INVALID, ["js_tessera_TiledGrid3D_reuse: " + INVALID]],
        [function () { cc.GridBase.prototype.isActive.call(new cc.Node()); }, INVALID,
         ["js_tessera_GridBase_isActive: " + INVALID]],
        [function () { grid.setGridSize(); }, "wrong number of arguments: 0, was expecting 1", []],
    ]);
});

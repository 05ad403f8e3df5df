// The tile-map classes: the descriptions a parsed map is made of, the tiled map and its layers;
// tiles read and changed by coordinate, properties, object groups, and the tile operations'
// guards outside the layer.
require("class_surface.js");
require("action_reports.js");
assert(__testHost.openView(), "a headless GL view: the layers load their tileset images");

var ERR = "Error processing arguments", INVALID = "Invalid Native Object", MISS = "wrong number of arguments";
function counts(given, expected) { return "wrong number of arguments: " + given + ", was expecting " + expected; }
var MAP = __testHost.fixture("../tilemap/ortho_plain.tmx");

var classes = [
    ["TileMapAtlas", "AtlasNode", S, "initWithTileFile/4 releaseMap/0 getTGAInfo/0 getTileAt/1 setTile/2 " +
        "setTGAInfo/1 ctor/0", "create/4"],
    ["TMXTiledMap", "Node", S, "setObjectGroups/1 getProperty/1 setMapSize/1 getObjectGroup/1 getPropertiesForGID/1 " +
        "getObjectGroups/0 initWithTMXFile/1 getTileSize/0 getMapSize/0 getProperties/0 setTileSize/1 initWithXML/2 " +
        "getLayer/1 getMapOrientation/0 setMapOrientation/1 setProperties/1 ctor/0", "create/1 createWithXML/2"],
    ["TMXObjectGroup", null, S, "setPositionOffset/1 getProperty/1 getPositionOffset/0 getObject/1 getObjects/0 " +
        "setGroupName/1 getProperties/0 getGroupName/0 setProperties/1 setObjects/1 ctor/0", ""],
    ["TMXLayer", "SpriteBatchNode", S, "addChild/3 getTileGIDAt/1 getPositionAt/1 setLayerOrientation/1 releaseMap/0 " +
        "setTiles/1 getLayerSize/0 setMapTileSize/1 getLayerOrientation/0 setProperties/1 setLayerName/1 " +
        "removeTileAt/1 initWithTilesetInfo/3 setupTiles/0 setTileGID/2 getMapTileSize/0 getProperty/1 " +
        "setLayerSize/1 getLayerName/0 setTileSet/1 removeChild/2 getTileSet/0 getProperties/0 getTileAt/1 ctor/0",
     "create/3"],
    ["TMXLayerInfo", null, S, "setProperties/1 getProperties/0 ctor/0", ""],
    ["TMXTilesetInfo", null, S, "rectForGID/1 ctor/0", ""],
    ["TMXMapInfo", null, S, "setObjectGroups/1 setTileSize/1 initWithTMXFile/1 getOrientation/0 " +
        "isStoringCharacters/0 setLayers/1 parseXMLFile/1 getParentElement/0 setTMXFileName/1 parseXMLString/1 " +
        "getLayers/0 getTilesets/0 getParentGID/0 setParentElement/1 initWithXML/2 setParentGID/1 " +
        "getLayerAttribs/0 getTileSize/0 getTileProperties/0 getObjectGroups/0 getTMXFileName/0 " +
        "setCurrentString/1 setProperties/1 setOrientation/1 setTileProperties/1 setMapSize/1 " +
        "setStoringCharacters/1 getMapSize/0 setTilesets/1 getProperties/0 getCurrentString/0 " +
        "setLayerAttribs/1 ctor/0", "create/1 createWithXML/2"],
];

test("each class: parent, methods in order with their lengths, static functions", function () {
    checkSurface(classes);
});

test("the three constructor kinds", function () {
    checkConstructors(classes);
});

test("cc receives the tile-map classes in the core list's order", function () {
    checkOrder(classes);
});

test("a map from its file: layers, tiles, properties and object groups", function () {
    var map = cc.TMXTiledMap.create(MAP);
    assert(map instanceof cc.TMXTiledMap);
    assert.deepEqual(map.getMapSize(), {width: 4, height: 3});
    assert.deepEqual(map.getTileSize(), {width: 32, height: 32});
    assert.equal(map.getProperties().title, "Fixture");
    assert.equal(map.getProperty("title"), "Fixture");
    assert.equal(map.getProperty("none"), null);
    var ground = map.getLayer("ground");
    assert(ground instanceof cc.TMXLayer);
    assert.equal(map.getLayer("ground"), ground);
    assert.equal(map.getLayer("nope"), null);
    assert.equal(ground.getLayerName(), "ground");
    assert.deepEqual(ground.getLayerSize(), {width: 4, height: 3});
    // Row by row; the flip bits are cleared from the GIDs.
    var row = [0, 1, 2, 3].map(function (x) { return ground.getTileGIDAt({x: x, y: 1}); });
    assert.deepEqual(row, [5, 0, 7, 2]);
    assert.equal(ground.getTileGIDAt({x: 3, y: 1}, "ignored"), 2);
    assert(ground.getTileAt({x: 0, y: 0}) instanceof cc.Sprite);
    assert.equal(ground.getTileAt({x: 1, y: 1}), null);
    assert.equal(map.getLayer("faded").getProperty("kind"), "deco");
    assert.equal(map.getLayer("faded").getProperties().kind, "deco");
    // Tile properties by GID: the tileset's tile 1 is GID 2.
    assert.deepEqual(map.getPropertiesForGID(2), {kind: "marker"});
    assert.deepEqual(map.getPropertiesForGID(5), {});
    var things = map.getObjectGroup("things");
    assert(things instanceof cc.TMXObjectGroup);
    assert.equal(things.getGroupName(), "things");
    assert.equal(things.getProperty("team"), "red");
    assert.equal(things.getProperty("none"), null);
    assert.equal(things.getObject("door").name, "door");
    assert.equal(things.getObject("door").target, "level2");
    assert.deepEqual(things.getObject("nope"), {});
    assert.deepEqual(things.getObjects().map(function (o) { return o.name; }), ["door", "zone", "line", "empty"]);
    assert.equal(map.getObjectGroups()[0], things);
    assert.equal(map.getObjectGroup("nope"), null);
});

test("tiles change through setTileGID and removeTileAt only", function () {
    var map = cc.TMXTiledMap.create(MAP), ground = map.getLayer("ground"), at = {x: 0, y: 0};
    var F = "js_tessera_TMXLayer_";
    ground.setTileGID(5, at);
    assert.equal(ground.getTileGIDAt(at), 5);
    ground.setTileGID(3, at, 0);
    assert.equal(ground.getTileGIDAt(at), 3);
    ground.setTileGID(0, at);
    assert.equal(ground.getTileAt(at), null);
    ground.setTileGID(4, at);
    ground.removeTileAt(at);
    assert.equal(ground.getTileGIDAt(at), 0);
    var before = ground.getChildrenCount();
    assert.equal(ground.setTiles([1, 2, 3]), undefined);
    assert.equal(ground.getTileGIDAt({x: 1, y: 0}), 2);
    var sprite = new cc.Sprite();
    assert.equal(ground.addChild(sprite, 0, 0), undefined);
    assert.equal(ground.getChildrenCount(), before);
    checkTable([
        [function () { ground.setTileGID(5); }, MISS, []],
        [function () { ground.setTileGID(5, at, 0, 1); }, MISS, []],
        [function () { ground.getTileGIDAt(); }, counts(0, 1), []],
        [function () { ground.getTileGIDAt(at, 1, 2); }, counts(3, 1), []],
        [function () { ground.setTiles(); }, counts(0, 1), []],
        [function () { ground.addChild(null, 0, 0); }, ERR, [F + "addChild: " + ERR]],
        [function () { cc.TMXLayer.create(new cc.TMXTilesetInfo(), null, new cc.TMXMapInfo()); }, ERR,
         [F + "create: " + ERR]],
        [function () { cc.TMXLayer.prototype.getLayerName.call(new cc.Node()); }, INVALID, [F + "getLayerName: " + INVALID]],
    ]);
    assert.equal(ground.getTileGIDAt({x: 1, y: 0}), 2, "unchanged by the refused calls");
    assert.equal(new cc.TMXLayer().getTileSet(), null);
    ground.setLayerOrientation(2);
    assert.equal(ground.getLayerOrientation(), 2);
});

test("outside the layer and after releaseMap: zero or null, no change, one log line each", function () {
    var ground = cc.TMXTiledMap.create(MAP).getLayer("ground");
    __testHost.logLines();
    assert.equal(ground.getTileGIDAt({x: 4, y: 0}), 0);
    assert.equal(ground.getTileAt({x: -1, y: 0}), null);
    ground.setTileGID(5, {x: 0, y: 3});
    ground.removeTileAt({x: 9, y: 9});
    assert.equal(__testHost.logLines().length, 4);
    ground.releaseMap();
    assert.equal(ground.getTileGIDAt({x: 0, y: 0}), 0);
    ground.setTileGID(5, {x: 0, y: 0});
    assert.equal(__testHost.logLines().length, 2);
});

test("map descriptions: parsed, made empty, and their setters", function () {
    var info = cc.TMXMapInfo.create(MAP);
    assert(info instanceof cc.TMXMapInfo);
    var layers = info.getLayers();
    assert.equal(layers.length, 3);
    assert(layers[0] instanceof cc.TMXLayerInfo);
    assert.equal(info.getLayers()[0], layers[0], "the same script objects again");
    assert.deepEqual(layers[2].getProperties(), {kind: "deco"});
    var tileset = info.getTilesets()[0];
    assert(tileset instanceof cc.TMXTilesetInfo);
    assert.deepEqual(tileset.rectForGID(2 + 0x80000000), tileset.rectForGID(2));
    assert(info.getObjectGroups()[0] instanceof cc.TMXObjectGroup);
    assert.deepEqual(info.getTileProperties(), {}, "keyed by GIDs, which are not names");
    assert.equal(info.getOrientation(), 0);
    var empty = new cc.TMXMapInfo();
    assert.deepEqual([empty.getLayers(), empty.getTilesets(), empty.getObjectGroups()], [[], [], []]);
    assert.deepEqual([empty.getProperties(), empty.getTileProperties()], [{}, {}]);
    empty.setLayers([layers[1], null, undefined, layers[0]]);
    assert.deepEqual(empty.getLayers(), [layers[1], layers[0]]);
    empty.setStoringCharacters(0);
    assert.equal(empty.isStoringCharacters(), false);
    empty.setStoringCharacters("yes");
    assert.equal(empty.isStoringCharacters(), true);
    var group = new cc.TMXObjectGroup();
    assert.equal(group.getGroupName(), null);
    assert.deepEqual([group.getObjects(), group.getProperties(), group.getObject("x")], [[], {}, {}]);
    group.setObjects([{name: "a", x: 1}]);
    assert.equal(group.getObject("a").x, 1);
    checkTable([
        [function () { cc.TMXMapInfo.createWithXML("<map/>"); }, MISS, []],
        [function () { empty.initWithXML("<map/>"); }, counts(1, 2), []],
        [function () { cc.TMXTiledMap.create(); }, MISS, []],
    ]);
    assert.equal(cc.TMXTiledMap.create(__testHost.fixture("../tilemap/no-such.tmx")), null);
});

test("the tile-map atlas: cells read and changed by colour, the TGA record out of reach, the guards", function () {
    var TILES = __testHost.fixture("../tilemap/tiles.png"), TGA = __testHost.fixture("../tilemap/atlas_map.tga");
    var F = "js_tessera_TileMapAtlas_", atlas = cc.TileMapAtlas.create(TILES, TGA, 32, 32);
    assert(atlas instanceof cc.TileMapAtlas && atlas instanceof cc.AtlasNode);
    assert.deepEqual(atlas.getTileAt({x: 1, y: 0}), {r: 1, g: 0, b: 0});
    assert.deepEqual(atlas.getTileAt({x: 0, y: 1}), {r: 2, g: 0, b: 0});
    atlas.setTile({r: 7, g: 8, b: 9}, {x: 1, y: 0});
    assert.deepEqual(atlas.getTileAt({x: 1, y: 0}), {r: 7, g: 8, b: 9});
    atlas.setTile({r: 3, g: 0, b: 0}, {x: 0, y: 0});  // an empty cell stays empty
    assert.deepEqual(atlas.getTileAt({x: 0, y: 0}), {r: 0, g: 0, b: 0});
    assert.equal(atlas.getTGAInfo(), undefined);
    assert.equal(atlas.setTGAInfo(null), undefined);
    assert.deepEqual(atlas.getTileAt({x: 1, y: 0}), {r: 7, g: 8, b: 9});

    var made = new cc.TileMapAtlas();
    assert.equal(made.initWithTileFile(TILES, TGA, 32, 32), true);
    assert.equal(cc.TileMapAtlas.create(TILES, "no-such.tga", 32, 32), null);
    checkTable([
        [function () { atlas.setTGAInfo(); }, counts(0, 1), []],
        [function () { atlas.getTGAInfo(1); }, counts(1, 0), []],
        [function () { cc.TileMapAtlas.create(TILES, TGA, 32); }, MISS, []],
        [function () { cc.TileMapAtlas.create(TILES, TGA, {}, 32); }, ERR,
         ["jsval_to_int32: " + ERR, F + "create: " + ERR]],
        [function () { cc.TileMapAtlas.prototype.getTileAt.call({}, {x: 0, y: 0}); }, INVALID,
         [F + "getTileAt: " + INVALID]],
        // Outside the map, and after the map is released: black, no change, one log line.
        [function () { assert.deepEqual(atlas.getTileAt({x: 2, y: 0}), {r: 0, g: 0, b: 0}); }, "",
         ["Tessera: TileMapAtlas: getTileAt of cell (2, 0) outside the map does nothing"]],
    ]);
    atlas.releaseMap();
    checkTable([
        [function () { assert.deepEqual(atlas.getTileAt({x: 1, y: 0}), {r: 0, g: 0, b: 0}); }, "",
         ["Tessera: TileMapAtlas: getTileAt without a map does nothing"]],
        [function () { atlas.setTile({r: 1, g: 0, b: 0}, {x: 1, y: 0}); }, "",
         ["Tessera: TileMapAtlas: setTile without a map does nothing"]],
    ]);
});

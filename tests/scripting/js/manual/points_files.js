// Point arithmetic in 32-bit floats on plain {x, y} objects, the vertex-attribute switch, and the
// file utilities' search lists, file contents and property-list dictionaries.
require("action_reports.js");
var f32 = Math.fround;
var counts = function (given, expected) { return "wrong number of arguments: " + given + ", was expecting " + expected; };

test("each point function's result", function () {
    var a = {x: 3, y: 4}, b = {x: 1, y: -2};
    [
        ["pAdd", [a, b], {x: 4, y: 2}],
        ["pSub", [a, b], {x: 2, y: 6}],
        ["pNeg", [a], {x: -3, y: -4}],
        ["pMult", [a, 0.5], {x: 1.5, y: 2}],
        ["pMidpoint", [a, b], {x: 2, y: 1}],
        ["pDot", [a, b], -5],
        ["pCross", [a, b], -10],
        ["pPerp", [a], {x: -4, y: 3}],
        ["pRPerp", [a], {x: 4, y: -3}],
        ["pProject", [a, {x: 2, y: 0}], {x: 3, y: 0}],
        ["pRotate", [a, b], {x: 11, y: -2}],
        ["pNormalize", [a], {x: f32(0.6), y: f32(0.8)}],
        ["pNormalize", [{x: 0, y: 0}], {x: 1, y: 0}],
        ["pClamp", [{x: 15, y: -5}, {x: 10, y: 0}, {x: 0, y: 10}], {x: 10, y: 0}],
        ["pClamp", [{x: 5, y: 20}, {x: 0, y: 0}, {x: 10, y: 10}], {x: 5, y: 10}],
        ["pLengthSQ", [a], 25],
        ["pLength", [a], 5],
        ["pDistanceSQ", [a, b], 40],
        ["pDistance", [a, b], f32(Math.sqrt(40))],
        ["pMult", [{x: 0.1, y: 1}, 3], {x: f32(f32(0.1) * 3), y: 3}],
    ].forEach(function (c) {
        assert.deepEqual(cc[c[0]].apply(cc, c[1]), c[2], c[0] + JSON.stringify(c[1]));
    });
    var projected = cc.pProject(a, {x: 0, y: 0});
    assert(isNaN(projected.x) && isNaN(projected.y), "onto the zero vector: NaN");
    var scaled = cc.pMult(a, "not a number");
    assert(isNaN(scaled.x) && isNaN(scaled.y));
});

test("the point functions' counts and conversions", function () {
    checkTable([
        [function () { cc.pAdd({x: 1, y: 1}); }, counts(1, 2), []],
        [function () { cc.pClamp({x: 1, y: 1}, {x: 1, y: 1}); }, counts(2, 3), []],
        [function () { cc.pLength(); }, counts(0, 1), []],
        [function () { cc.pNeg({x: 1, y: 1}, {x: 1, y: 1}); }, counts(2, 1), []],
        [function () { cc.pAdd(null, {x: 1, y: 1}); }, "Error processing arguments",
         ["jsval_to_ccpoint: Error processing arguments", "js_tessera_ccpAdd: Error processing arguments"]],
        [function () { cc.pMult({x: 1, y: 1}, {valueOf: function () { throw new Error("scale"); }}); }, "scale",
         ["js_tessera_ccpMult: Error processing arguments"]],
        [function () { cc.glEnableVertexAttribs(); }, counts(0, 1), []],
        [function () { cc.glEnableVertexAttribs(NaN); }, "Error processing arguments",
         ["jsval_to_uint32: Error processing arguments", "js_tessera_ccGLEnableVertexAttribs: Error processing arguments"]],
    ]);
    assert.equal(cc.glEnableVertexAttribs(1), null);
});

test("search paths and resolution orders as string lists", function () {
    var files = cc.FileUtils.getInstance();
    var before = files.getSearchPaths();
    files.setSearchPaths(["a/", 5, "b/", null, {}]);
    // The file utilities keep the bundle root last; an empty text comes back as null.
    var paths = files.getSearchPaths();
    assert.deepEqual(paths.slice(0, 2), ["a/", "b/"], "only the strings, in order");
    assert(paths.length <= 3);
    files.setSearchPaths(before);
    files.setSearchResolutionsOrder(["hd/", "sd/"]);
    assert.deepEqual(files.getSearchResolutionsOrder().slice(0, 2), ["hd/", "sd/"]);
    files.setSearchResolutionsOrder([""]);
    checkTable([
        [function () { files.setSearchPaths("a/"); }, "Object must be an array",
         ["jsval_to_string_vector: Object must be an array",
          "js_tessera_CCFileUtils_setSearchPaths: Error processing arguments"]],
        [function () { files.setSearchPaths(null); }, "can't convert null to object",
         ["jsval_to_string_vector: Error converting value to object",
          "js_tessera_CCFileUtils_setSearchPaths: Error processing arguments"]],
        [function () { files.getSearchPaths(1); }, counts(1, 0), []],
        [function () { cc.FileUtils.prototype.getSearchPaths.call({}); }, "Invalid Native Object",
         ["js_tessera_CCFileUtils_getSearchPaths: Invalid Native Object"]],
    ]);
});

test("file contents as a string, as bytes and as a dictionary", function () {
    var files = cc.FileUtils.getInstance();
    var text = __testHost.fixture("manual_text.txt");
    assert.equal(files.getStringFromFile(text), "h\u00e9llo\n");
    var bytes = files.getByteArrayFromFile(__testHost.fixture("manual_bytes.bin"));
    assert(bytes instanceof Uint8Array);
    assert.deepEqual(Array.from(bytes), [0, 255, 10]);
    var dict = files.createDictionaryWithContentsOfFile(__testHost.fixture("manual_dict.plist"));
    assert.deepEqual(dict, {name: "hero", speed: "3"});
    assert.deepEqual(files.createDictionaryWithContentsOfFile("no-such.plist"), {});
    var empty = __testHost.fixture("manual_empty.txt");
    checkTable([
        [function () { files.getStringFromFile(empty); }, "get file(" + empty + ") data fails", []],
        [function () { files.getByteArrayFromFile("no-such.bin"); }, "get file(no-such.bin) data fails", []],
        [function () { files.getStringFromFile(); }, counts(0, 1), []],
        [function () { cc.FileUtils.prototype.getStringFromFile.call({}, "x"); }, "Invalid Native Object",
         ["js_tessera_CCFileUtils_getStringFromFile: Invalid Native Object"]],
    ]);
});

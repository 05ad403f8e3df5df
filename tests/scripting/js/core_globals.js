// The host's own globals, as every script sees them.

function descriptor(owner, name) {
    var d = Object.getOwnPropertyDescriptor(owner, name);
    return d ? [d.enumerable, d.writable, d.configurable].join() : "missing";
}

test("cc and __jsc__ exist", function () {
    assert.equal(typeof cc, "object");
    assert.equal(typeof __jsc__, "object");
    assert.deepEqual(Object.keys(__jsc__),
                     ["garbageCollect", "dumpRoot", "addGCRootObject", "removeGCRootObject", "executeScript"]);
});

test("declared lengths and attributes", function () {
    var jsc = {garbageCollect: 0, dumpRoot: 0, addGCRootObject: 1, removeGCRootObject: 1, executeScript: 1};
    for (var name in jsc) {
        assert.equal(__jsc__[name].length, jsc[name], name + ".length");
        assert.equal(descriptor(__jsc__, name), "true,false,false", name);
    }
    var globals = {require: 1, log: 0, executeScript: 1, forceGC: 0, getQudao: 0, __getPlatform: 0,
                   __getOS: 0, __getVersion: 0};
    for (var g in globals) {
        assert.equal(this[g].length, globals[g], g + ".length");
        assert.equal(descriptor(this, g), "false,false,false", g);
    }
    assert.equal(__restartVM.length, 0);
    assert.equal(descriptor(this, "__restartVM"), "true,false,false");
});

test("getQudao gives the channel 6 whatever its arguments", function () {
    assert.equal(getQudao(), 6);
    assert.equal(getQudao(1, "x"), 6);
});

test("platform, OS and version", function () {
    assert.equal(__getPlatform(), "mobile");
    assert.equal(__getOS(), "ios");
    assert.equal(__getVersion(), "3.0-pre-alpha0 - 0.3-beta");
    assert.throws(function () { __getPlatform(1); }, "Invalid number of arguments in __getPlatform");
    assert.throws(function () { __getOS(1); }, "Invalid number of arguments in __getOS");
    assert.throws(function () { __getVersion(1); }, "Invalid number of arguments in __getVersion");
});

test("__restartVM with an argument fails", function () {
    assert.throws(function () { __restartVM(1); }, "Invalid number of arguments in executeScript");
});

test("log, dumpRoot and forceGC give undefined", function () {
    assert.equal(log(), undefined);
    assert.equal(log("text", 1, 2), undefined);
    assert.equal(__jsc__.dumpRoot(), undefined);
    assert.equal(forceGC(), undefined);
    assert.equal(__jsc__.garbageCollect(1), undefined);
});

test("executeScript without arguments does nothing", function () {
    assert.equal(executeScript(), undefined);
    assert.equal(__jsc__.executeScript(), undefined);
});

test("require runs the file every time", function () {
    require("counter.js");
    var first = counterRuns;
    require("counter.js");
    executeScript("counter.js");
    __jsc__.executeScript("counter.js");
    assert.equal(counterRuns, first + 3);
    // A second argument that is not a string runs the file in the caller's global.
    require("counter.js", 5);
    assert.equal(counterRuns, first + 4);
});

test("require with a global name that is not known", function () {
    assert.throws(function () { require("counter.js", "other"); }, "Invalid global object: other");
    assert.throws(function () { executeScript("counter.js", ""); }, "Invalid global object: ");
});

test("a required file that throws passes its error to the caller", function () {
    assert.throws(function () { require("throws.js"); }, "thrown by throws.js");
    assert.throws(function () { require("no-such-file.js"); }, /can't open/);
});

test("addGCRootObject and removeGCRootObject", function () {
    var kept = {v: 1};
    assert.equal(__jsc__.addGCRootObject(kept), undefined);
    forceGC();
    assert.equal(kept.v, 1);
    assert.equal(__jsc__.removeGCRootObject(kept), undefined);
    assert.equal(__jsc__.removeGCRootObject({}), undefined);
    assert.equal(__jsc__.removeGCRootObject(null), undefined);
    assert.equal(__jsc__.addGCRootObject(null), undefined);
    assert.throws(function () { __jsc__.addGCRootObject("text"); },
                  "addGCRootObject: the argument is not an object");
});

test("the global is a standard one with Reflect.parse", function () {
    assert.equal(typeof Reflect.parse, "function");
    assert.equal(typeof Debugger, "undefined");
    assert.equal(Reflect.parse("1 + 2").body[0].type, "ExpressionStatement");
});

test("characters beyond the BMP stay surrogate pairs", function () {
    var s = "\u{1F600}";
    assert.equal(s.length, 2);
    assert.equal(s.codePointAt(0), 0x1F600);
});

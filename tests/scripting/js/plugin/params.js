// plugin.PluginParam and the call-by-name functions of every protocol object.
var manager = plugin.PluginManager.getInstance();
var user = manager.loadPlugin("TestUserPlugin");
var P = plugin.PluginParam;

test("each kind reaches the plugin as its value; several become a Param dictionary", function () {
    var cases = [
        [[], "TestUserPlugin.m()"],
        [[new P(1, 7)], "TestUserPlugin.m:(int 7)"],
        [[new P(1, "12")], "TestUserPlugin.m:(int 12)"],
        [[new P(2, 0.5)], "TestUserPlugin.m:(real 0.5)"],
        [[new P(3, true)], "TestUserPlugin.m:(bool 1)"],
        [[new P(3, "")], "TestUserPlugin.m:(bool 0)"],
        [[new P(4, "abc")], "TestUserPlugin.m:(\"abc\")"],
        [[new P(5, {url: "x"})], "TestUserPlugin.m:({url: \"x\"})"],
        [[new P(1, 5), new P(4, "x")], "TestUserPlugin.m:({Param1: int 5, Param2: \"x\"})"],
        [[new P(1, 1), null, new P(1, 3)], "TestUserPlugin.m:(int 1)"],
        [[new P(1, 1), undefined, new P(1, 3)], "TestUserPlugin.m:(int 1)"],
        [[new P(1, 1), new P(1, 2), null, new P(1, 3)], "TestUserPlugin.m:({Param1: int 1, Param2: int 2})"],
        [[null, new P(1, 3)], "TestUserPlugin.m()"],
    ];
    cases.forEach(function (c) {
        __pluginTest.clearCalls();
        user.callFuncWithParam.apply(user, ["m"].concat(c[0]));
        assert.deepEqual(__pluginTest.calls(), [c[1]], JSON.stringify(c[1]));
    });
});

test("typed forms give the plugin's answer or the default", function () {
    assert.equal(user.callFuncWithParam("answer"), undefined);
    assert.equal(user.callIntFuncWithParam("answer"), 42);
    assert.equal(user.callFloatFuncWithParam("half"), 0.5);
    assert.equal(user.callBoolFuncWithParam("yes"), true);
    assert.equal(user.callStringFuncWithParam("word"), "text");
    assert.equal(user.callIntFuncWithParam("nothere", new P(1, 1)), 0);
    assert.equal(user.callStringFuncWithParam("nothere"), "");
    assert.equal(user.callBoolFuncWithParam("nothere"), false);
    assert(Object.is(user.callFloatFuncWithParam("nothere"), 0));
});

test("call functions refuse what is no parameter and a this without a protocol", function () {
    __pluginTest.clearCalls();
    assert.throws(function () { user.callFuncWithParam(); }, "wrong number of arguments");
    assert.throws(function () { user.callFuncWithParam("m", {}); }, "Invalid Native Object");
    assert.throws(function () { user.callFuncWithParam("m", 5); }, "Invalid Native Object");
    assert.throws(function () { user.callFuncWithParam("m", manager); }, "Invalid Native Object");
    assert.throws(function () { user.callFuncWithParam.call({}, "m"); }, "Invalid Native Object");
    assert.throws(function () { user.callFuncWithParam.call(new P(1, 1), "m"); }, "Invalid Native Object");
    assert.deepEqual(__pluginTest.calls(), []);
});

test("the constructor takes a kind of 1 to 5 and a value that converts", function () {
    [[], [1], [1, 2, 3], [6, {}], [0, 1], [1, NaN], [1, "abc"], [5, "text"], [5, null], [4, "\ud800"],
     ["x", 1]].forEach(function (a) {
        assert.throws(function () { return new P(a[0], a[1], a[2]); }, "wrong number of arguments", JSON.stringify(a));
    });
    var p = new P(4, "s");
    assert(p instanceof P);
    assert.equal(Object.getPrototypeOf(p), P.prototype);
    assert.deepEqual(Object.getOwnPropertyNames(P.prototype), ["constructor"]);
});

test("parameters dropped by scripts are deleted by the collector, exactly once", function () {
    __pluginTest.gc();
    var before = __pluginTest.counts();
    (function () {
        for (var i = 0; i < 200; ++i) user.callFuncWithParam("m", new P(4, "dropped " + i), new P(1, i));
    })();
    var kept = new P(5, {k: "v"});
    assert(__pluginTest.counts().scripts >= before.scripts + 1);
    __pluginTest.gc();
    __pluginTest.gc();
    var after = __pluginTest.counts();
    assert.equal(after.scripts, before.scripts + 1);
    assert.equal(after.natives, before.natives + 1);
    __pluginTest.clearCalls();
    user.callFuncWithParam("m", kept);
    assert.deepEqual(__pluginTest.calls(), ["TestUserPlugin.m:({k: \"v\"})"]);
});

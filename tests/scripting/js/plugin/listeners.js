// Results of plugins reach the script listeners' named functions, through shrinking collections.
var manager = plugin.PluginManager.getInstance();
var P = plugin.PluginParam;

test("a login result reaches onActionResult with the plugin, the code and the message", function () {
    var user = manager.loadPlugin("TestUserPlugin");
    var heard = [];
    user.setActionListener({onActionResult: function (p, code, msg) { heard.push([p === user, code, msg]); }});
    __pluginTest.gc();
    user.login();
    user.logout();
    assert.deepEqual(heard, [[true, 0, "success"], [true, 2, "logout"]]);
});

test("a second listener replaces the first", function () {
    var user = manager.loadPlugin("TestUserPlugin");
    var first = [], second = [];
    user.setActionListener({onActionResult: function (p, c) { first.push(c); }});
    user.setActionListener({onActionResult: function (p, c) { second.push(c); }});
    __pluginTest.gc();
    user.login();
    assert.deepEqual(first, []);
    assert.deepEqual(second, [0]);
});

test("a listener hears a plugin's results without the plugin; with it only while the plugin has a script object", function () {
    var shareHeard = [];
    (function () {
        manager.loadPlugin("TestSharePlugin").setResultListener({
            onShareResult: function (code, msg) { shareHeard.push([code, msg]); },
        });
    })();
    __pluginTest.gc();
    __pluginTest.gc();
    manager.loadPlugin("TestSharePlugin").callFuncWithParam("reportAsShare", new P(1, 5));
    assert.deepEqual(shareHeard, [[5, "shared"]]);

    var userHeard = [];
    (function () {
        manager.loadPlugin("TestUserPlugin").setActionListener({
            onActionResult: function (p, code) { userHeard.push([p instanceof plugin.ProtocolUser, code]); },
        });
    })();
    __pluginTest.gc();
    __pluginTest.gc();
    // Reported by native code while the plugin has no script object: nobody is called.
    __pluginTest.reportAsUser("TestUserPlugin", 9);
    assert.deepEqual(userHeard, []);
    // Once scripts have its object again, the listener hears it.
    var user = manager.loadPlugin("TestUserPlugin");
    __pluginTest.reportAsUser("TestUserPlugin", 10);
    assert.deepEqual(userHeard, [[true, 10]]);
    assert(user instanceof plugin.ProtocolUser);
});

test("payment results carry the product info; a missing or undefined function is not called", function () {
    var iap = manager.loadPlugin("TestPayUserPlugin");
    var heard = [];
    iap.setResultListener({onPayResult: function (code, msg, info) { heard.push([code, msg, info]); }});
    iap.payForProduct({productId: "p1", price: "6"});
    iap.payForProduct({productId: "p2"});
    __pluginTest.gc();
    iap.callFuncWithParam("finishPay", new P(1, 0));
    iap.payForProduct({});
    assert.deepEqual(heard, [[0, "paid", {price: "6", productId: "p1"}], [1, "Product info error", {}]]);
    var d = Object.getOwnPropertyDescriptor(heard[0][2], "productId");
    assert.equal(d.enumerable, true);
    assert.equal(d.configurable, false);

    iap.setResultListener({onPayResult: undefined});
    iap.payForProduct({productId: "p3"});
    iap.callFuncWithParam("finishPay", new P(1, 0));
    iap.setResultListener({});
    iap.payForProduct({productId: "p4"});
    iap.callFuncWithParam("finishPay", new P(1, 0));
});

test("ads results and points reach the ads listener; getAdsListener gives it back", function () {
    var ads = manager.loadPlugin("TestAdsPlugin");
    assert.equal(ads.getAdsListener(), null);
    var heard = [];
    var listener = {
        onAdsResult: function (code, msg) { heard.push(["result", code, msg]); },
        onPlayerGetPoints: function (p, points) { heard.push(["points", p === ads, points]); },
    };
    ads.setAdsListener(listener);
    assert.equal(ads.getAdsListener(), listener);
    __pluginTest.gc();
    ads.callFuncWithParam("reportPoints", new P(1, 30));
    assert.deepEqual(heard, [["points", true, 30], ["result", 1, "ads"]]);
});

test("an exception a listener throws inside the call reaches the calling script", function () {
    var user = manager.loadPlugin("TestUserPlugin");
    user.setActionListener({onActionResult: function () { throw new Error("listener broke"); }});
    assert.throws(function () { user.login(); }, "listener broke");
    assert.throws(function () { user.callFuncWithParam("reportAsUser", new P(1, 1)); }, "listener broke");
    assert.equal(user.isLogined(), true, "the plugin ran its login");
});

test("setters refuse a wrong count, a this without a protocol and a listener that is no object", function () {
    var user = manager.loadPlugin("TestUserPlugin");
    assert.throws(function () { user.setActionListener(); }, "wrong number of arguments: 0, was expecting 1");
    assert.throws(function () { user.setActionListener({}, {}); }, "wrong number of arguments: 2, was expecting 1");
    assert.throws(function () { plugin.ProtocolUser.prototype.setActionListener({}); }, "Invalid Native Object");
    assert.throws(function () { user.setActionListener(null); }, "Error processing arguments");
    var d = Object.getOwnPropertyDescriptor(plugin.ProtocolUser.prototype, "setActionListener");
    assert.equal(d.writable, false);
    assert.equal(d.configurable, false);
});

test("an unloaded plugin's listener is dropped with it", function () {
    var user = manager.loadPlugin("TestUserPlugin");
    var heard = [];
    user.setActionListener({onActionResult: function (p, c) { heard.push(c); }});
    manager.unloadPlugin("TestUserPlugin");
    var fresh = manager.loadPlugin("TestUserPlugin");
    fresh.login();
    assert.deepEqual(heard, []);
});

// The plugin classes in "plugin": their shape, the manager, and the exact errors of their methods.
var manager = plugin.PluginManager.getInstance();

function load(name) {
    var p = manager.loadPlugin(name);
    assert(p, "loaded " + name);
    return p;
}

test("the namespace lists the registered classes, enumerable and read-only", function () {
    var names = Object.keys(plugin);
    ["PluginProtocol", "ProtocolUser", "ProtocolShare", "ProtocolIAP", "ProtocolSocial", "ProtocolAnalytics",
     "ProtocolAds", "PluginManager", "PluginParam"].forEach(function (name) {
        assert(names.indexOf(name) >= 0, name + " is listed");
        var d = Object.getOwnPropertyDescriptor(plugin, name);
        assert.equal(d.writable, false, name + " is read-only");
    });
});

test("a user plugin has its own methods and the protocol's through the prototype chain", function () {
    var user = load("TestUserPlugin");
    assert(user instanceof plugin.ProtocolUser);
    assert(user instanceof plugin.PluginProtocol);
    assert.equal(Object.getPrototypeOf(Object.getPrototypeOf(user)), plugin.PluginProtocol.prototype);
    ["login", "logout", "isLogined", "getSessionID", "configDeveloperInfo"].forEach(function (m) {
        assert(plugin.ProtocolUser.prototype.hasOwnProperty(m), m);
    });
    ["getPluginName", "getPluginVersion", "getSDKVersion", "setDebugMode"].forEach(function (m) {
        assert(plugin.PluginProtocol.prototype.hasOwnProperty(m), m);
        assert.equal(typeof user[m], "function", m);
    });
    var d = Object.getOwnPropertyDescriptor(plugin.ProtocolUser.prototype, "login");
    assert.equal(d.enumerable, true);
    assert.equal(d.configurable, false);
    assert.equal(plugin.ProtocolAnalytics.prototype.logEvent.length, 1);
    assert.equal(plugin.ProtocolIAP.prototype.onPayResult.length, 2);
    assert.equal(user.getPluginName(), "TestUserPlugin");
    assert.equal(user.getPluginVersion(), "plugin-1");
    assert.equal(user.getSDKVersion(), "sdk-1");
    assert.equal(user.isLogined(), false);
    user.login();
    assert.equal(user.isLogined(), true);
    assert.equal(user.getSessionID(), "session-1");
});

test("the same plugin comes back as the same object, also after shrinking collections", function () {
    var share = load("TestSharePlugin");
    share.marker = 7;
    __pluginTest.gc();
    var again = manager.loadPlugin("TestSharePlugin");
    assert.equal(again, share);
    assert.equal(again.marker, 7);
    assert.equal(plugin.PluginManager.getInstance(), manager);
    assert(load("TestPayUserPlugin") instanceof plugin.ProtocolIAP, "payment before user");
    assert.equal(manager.loadPlugin(""), null);
    assert.equal(manager.loadPlugin("NoSuchPluginClass"), null);
});

test("a this without its native is refused with Invalid Native Object", function () {
    var user = load("TestUserPlugin");
    assert.throws(function () { plugin.ProtocolUser.prototype.login(); }, "Invalid Native Object");
    assert.throws(function () { user.login.call({}); }, "Invalid Native Object");
    // A protocol object of another kind is no user plugin.
    var share = load("TestSharePlugin");
    assert.throws(function () { user.login.call(share); }, "Invalid Native Object");
    assert.throws(function () { share.getPluginName.call(manager); }, "Invalid Native Object");
});

test("argument counts are refused with the counts, static ones without", function () {
    var analytics = load("TestAnalyticsPlugin");
    assert.throws(function () { analytics.logEvent(); }, "wrong number of arguments: 0, was expecting 1");
    assert.throws(function () { analytics.logEvent("a", {}, 3); }, "wrong number of arguments: 3, was expecting 1");
    assert.throws(function () { analytics.logError("a"); }, "wrong number of arguments: 1, was expecting 2");
    assert.throws(function () { load("TestUserPlugin").login(1); }, "wrong number of arguments: 1, was expecting 0");
    assert.throws(function () { plugin.PluginManager.getInstance(1); }, "wrong number of arguments");
    assert.throws(function () { plugin.PluginManager.end(1); }, "wrong number of arguments");
});

test("arguments convert like the plugin bindings say, and a failed one calls nothing", function () {
    var ads = load("TestAdsPlugin");
    __pluginTest.clearCalls();
    var e = assert.throws(function () { ads.spendPoints("abc"); }, "Error processing arguments");
    assert(e instanceof Error);
    ads.spendPoints("12");
    ads.spendPoints(3.9);
    ads.spendPoints(-1.9);
    ads.spendPoints(1e10);
    ads.spendPoints(-1e10);
    ads.showAds({type: "banner"});
    ads.showAds({type: "banner"}, 5);
    ads.configDeveloperInfo({a: "1", b: 2, 1: "y"});
    assert.throws(function () { ads.configDeveloperInfo(null); }, "Error processing arguments");
    assert.throws(function () { ads.showAds("text"); }, "Error processing arguments");
    assert.deepEqual(__pluginTest.calls(), [
        "TestAdsPlugin.spendPoints:(int 12)",
        "TestAdsPlugin.spendPoints:(int 3)",
        "TestAdsPlugin.spendPoints:(int -1)",
        "TestAdsPlugin.spendPoints:(int 2147483647)",
        "TestAdsPlugin.spendPoints:(int -2147483648)",
        "TestAdsPlugin.showAds:position:({type: \"banner\"}, int 0)",
        "TestAdsPlugin.showAds:position:({type: \"banner\"}, int 5)",
        "TestAdsPlugin.configDeveloperInfo:({a: \"1\"})",
    ]);
});

test("booleans convert by truth, strings by the language's conversion", function () {
    var user = load("TestUserPlugin");
    var analytics = load("TestAnalyticsPlugin");
    __pluginTest.clearCalls();
    user.setDebugMode("false");
    user.setDebugMode(0);
    analytics.startSession(2.5);
    analytics.startSession(undefined);
    analytics.startSession("a\u0000b");
    analytics.startSession("\ud83d\ude00");
    assert.throws(function () { analytics.startSession("\ud800"); }, "Error processing arguments");
    analytics.logEvent("ev", {eventLabel: "l\u00e9"});
    assert.throws(function () { analytics.logEvent("ev", "not an object"); }, "Error processing arguments");
    assert.deepEqual(__pluginTest.calls(), [
        "TestUserPlugin.setDebugMode:(bool 1)",
        "TestUserPlugin.setDebugMode:(bool 0)",
        "TestAnalyticsPlugin.startSession:(\"2.5\")",
        "TestAnalyticsPlugin.startSession:(\"undefined\")",
        "TestAnalyticsPlugin.startSession:(\"a\")",
        "TestAnalyticsPlugin.startSession:(\"\ud83d\ude00\")",
        "TestAnalyticsPlugin.logEvent:withParam:(\"ev\", {eventLabel: \"l\u00e9\"})",
    ]);
});

test("no class can be constructed: the error is catchable", function () {
    ["PluginProtocol", "ProtocolUser", "ProtocolAds", "PluginManager"].forEach(function (name) {
        assert.throws(function () { return new plugin[name](); }, name + " cannot be constructed");
    });
});

test("an unloaded plugin's old object has no native any more", function () {
    var user = load("TestUserPlugin");
    manager.unloadPlugin("TestUserPlugin");
    assert.throws(function () { user.login(); }, "Invalid Native Object");
    var fresh = load("TestUserPlugin");
    assert.notEqual(fresh, user);
    assert.equal(fresh.isLogined(), false);
    assert.throws(function () { user.getPluginName(); }, "Invalid Native Object");
});

test("end destroys every plugin and the manager; the next manager is a new one", function () {
    var old = plugin.PluginManager.getInstance();
    var share = old.loadPlugin("TestSharePlugin");
    plugin.PluginManager.end();
    assert.throws(function () { share.share({SharedText: "x"}); }, "Invalid Native Object");
    assert.throws(function () { old.loadPlugin("TestSharePlugin"); }, "Invalid Native Object");
    var fresh = plugin.PluginManager.getInstance();
    assert.notEqual(fresh, old);
    assert(fresh.loadPlugin("TestSharePlugin") instanceof plugin.ProtocolShare);
    manager = fresh;
});

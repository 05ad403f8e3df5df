// The game's statistics and sharing plugins, loaded by name through the manager, over the
// recorders of the statistics and WeChat clients.
var manager = plugin.PluginManager.getInstance();
var P = plugin.PluginParam;

test("the statistics plugin configures its client in order and logs events", function () {
    __pluginTest.resetRecorders();
    var stats = manager.loadPlugin("AnalyticsBaidu");
    assert(stats instanceof plugin.ProtocolAnalytics);
    assert.equal(stats.getSDKVersion(), "v3.2");
    assert.equal(stats.getPluginVersion(), "v1.0");
    stats.startSession("stat-key");
    __pluginTest.gc();
    stats.setSessionContinueMillis(30000);
    stats.setCaptureUncaughtException(false);
    stats.stopSession();
    stats.logError("e1", "boom");
    stats.logEvent("open");
    stats.logEvent("level", {eventLabel: "lvl", duration: "1500"});
    stats.logTimedEventBegin("fight");
    __pluginTest.gc();
    stats.logTimedEventEnd("fight");
    stats.callFuncWithParam("setChannle", new P(4, "appstore"));
    stats.callFuncWithParam("logEvent", new P(4, "tap"));
    assert.deepEqual(__pluginTest.statistics(), [
        "setEnableExceptionLog(on)", "setLogStrategy(2)", "setLogSendInterval(1)", "setLogSendWifiOnly(on)",
        "setSessionResumeInterval(60)", "setEnableDebug(off)", "startWithAppKey(set)",
        "setSessionResumeInterval(30000)", "setEnableExceptionLog(on)",
        "logEventWithDuration(open, , 0)", "logEventWithDuration(level, lvl, 1500)",
        "eventStart(fight, )", "eventEnd(fight, )", "setChannelId(appstore)", "logEvent(tap, )",
    ]);
});

test("the sharing plugin sends text-only messages and its listener hears nothing", function () {
    __pluginTest.resetRecorders();
    var share = manager.loadPlugin("ShareWeixin");
    assert(share instanceof plugin.ProtocolShare);
    assert.equal(share.getSDKVersion(), "1.4.2");
    var heard = [];
    share.setResultListener({onShareResult: function (code, msg) { heard.push([code, msg]); }});
    share.configDeveloperInfo({appId: "wx-app"});
    share.share({SharedText: "level 3 cleared"});
    __pluginTest.gc();
    share.share({title: "no text"});
    share.callFuncWithParam("shareText", new P(4, "hello"));
    share.callFuncWithParam("share", new P(5, {SharedText: "by name"}));
    share.setDebugMode(true);
    share.callFuncWithParam("shareText", new P(4, "traced"));
    assert.equal(share.callBoolFuncWithParam("isWXAppInstalled"), false);
    __pluginTest.setWeChatInstalled(true);
    assert.equal(share.callBoolFuncWithParam("isWXAppInstalled"), true);
    __pluginTest.setWeChatInstalled(false);
    assert.deepEqual(__pluginTest.wechat(), [
        "sendReq(level 3 cleared, textOnly, 1)", "sendReq(, textOnly, 1)", "sendReq(hello, textOnly, 0)",
        "sendReq(by name, textOnly, 1)", "sendReq(traced, textOnly, 0)",
        "isWXAppInstalled(NO)", "isWXAppInstalled(YES)",
    ]);
    assert.deepEqual(heard, []);
    // An empty share never reaches the plugin; the framework itself reports the failure.
    share.share({});
    assert.deepEqual(heard, [[1, "Share info error"]]);
    assert.equal(__pluginTest.wechat().length, 7);
});

test("a test plugin reporting through the share and user wrappers reaches the script listeners", function () {
    var share = manager.loadPlugin("TestSharePlugin");
    var heard = [];
    share.setResultListener({onShareResult: function (code, msg) { heard.push(["share", code, msg]); }});
    var user = manager.loadPlugin("TestUserPlugin");
    user.setActionListener({onActionResult: function (p, code, msg) { heard.push(["user", p === user, code, msg]); }});
    __pluginTest.gc();
    share.callFuncWithParam("reportAsShare", new P(1, 0));
    __pluginTest.gc();
    user.login();
    // The share plugin is no user protocol object: the user wrapper refuses it.
    share.callFuncWithParam("reportAsUser", new P(1, 4));
    assert.deepEqual(heard, [["share", 0, "shared"], ["user", true, 0, "success"]]);
});

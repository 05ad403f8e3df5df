// The user and payment plugin in the real script engine, with the account, kit and log servers on
// loopback: a remembered account signs in, the kit server confirms it, and the payment half runs
// in the VM a restart makes (usertarvo_after_restart.js).
var fakes = __testHost.platformFakes();
var P = plugin.PluginParam;

function requests(name, path) {
    return JSON.parse(__testHost.platformRequests(name)).filter(function (r) { return r.path === path; });
}

test("a remembered account signs in through UserTarvo and the kit server confirms it", function () {
    var user = plugin.PluginManager.getInstance().loadPlugin("UserTarvo");
    assert(user instanceof plugin.ProtocolUser);
    assert.equal(user.isLogined(), true, "always, as the plugin answers");
    assert.equal(user.getSessionID(), "");
    var heard = [];
    user.setActionListener({onActionResult: function (p, code, msg) { heard.push([p === user, code, msg]); }});
    user.configDeveloperInfo({a: "1"});
    __testHost.shrinkingGC();
    user.login();
    __testHost.shrinkingGC();
    assert(__testHost.runFramesUntil(function () { return heard.length > 0; }, 20), "no login result");
    assert.deepEqual(heard, [[true, 0, "success"]]);

    var confirmations = requests("kit", "/sdkapi/user/login");
    assert.equal(confirmations.length, 1);
    assert.deepEqual(confirmations[0].problems, []);
    assert.equal(confirmations[0].body.platUid, fakes.userId);
    var token = user.getSessionID();
    assert.equal(token.indexOf("kt-"), 0, token);
    assert.notEqual(token, fakes.token);
    var uid = user.callStringFuncWithParam("nickName");
    assert.equal(uid.indexOf("ku"), 0, uid);
    assert.equal(user.callStringFuncWithParam("loginUin"), uid);
    assert.equal(token.indexOf(uid), 3, "the kit's token is the kit user's");

    var pings = requests("log", "/open");
    assert.equal(pings.length, 1);
    assert.deepEqual(pings[0].open.problems, []);
    assert.equal(pings[0].open.sign.matched, true);
    globalThis.kitUser = uid;
});

test("a second configuration delivers each result once", function () {
    var user = plugin.PluginManager.getInstance().loadPlugin("UserTarvo");
    var heard = [];
    user.setActionListener({onActionResult: function (p, code, msg) { heard.push([code, msg]); }});
    user.configDeveloperInfo({a: "1"});
    user.configDeveloperInfo({b: "2"});
    // This plugin object is new and no kit user changed: its session is the kit's.
    assert.equal(user.callStringFuncWithParam("nickName"), globalThis.kitUser);
    __testHost.continueAfterRestart("usertarvo_after_restart.js");
    __restartVM();
});

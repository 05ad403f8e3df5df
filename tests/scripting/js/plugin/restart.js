// A restart of the VM with plugins loaded and listeners installed leaves nothing of the old VM in
// the plugin bindings; the second half runs in the new VM (plugin_after_restart.js).
test("plugins, listeners and parameters are in use when the VM restarts", function () {
    var manager = plugin.PluginManager.getInstance();
    var user = manager.loadPlugin("TestUserPlugin");
    var share = manager.loadPlugin("ShareWeixin");
    var heard = [];
    user.setActionListener({onActionResult: function (p, code) { heard.push(code); }});
    share.setResultListener({onShareResult: function () {}});
    manager.loadPlugin("TestAdsPlugin").setAdsListener({});
    globalThis.kept = [new plugin.PluginParam(4, "kept"), new plugin.PluginParam(5, {a: "b"})];
    user.login();
    assert.deepEqual(heard, [0]);
    var counts = __pluginTest.counts();
    assert.equal(counts.types, 9);
    assert(counts.natives >= 6 && counts.natives === counts.scripts, JSON.stringify(counts));
    __testHost.continueAfterRestart("plugin_after_restart.js");
    __restartVM();
});

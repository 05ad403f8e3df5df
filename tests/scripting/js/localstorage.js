// sys.localStorage over the SQLite store in the app's writable folder.

var store = sys.localStorage;

test("functions, declared lengths and attributes", function () {
    var lengths = {getItem: 1, setItem: 2, removeItem: 1};
    for (var name in lengths) {
        assert.equal(store[name].length, lengths[name], name);
        var d = Object.getOwnPropertyDescriptor(store, name);
        assert.equal([d.enumerable, d.writable, d.configurable].join(), "true,false,false", name);
    }
});

test("set replaces, absent and empty values read as null", function () {
    assert.equal(store.getItem("never set"), null);
    store.setItem("k", "one");
    store.setItem("k", "two");
    assert.equal(store.getItem("k"), "two");
    store.setItem("empty", "");
    assert.equal(store.getItem("empty"), null);
    assert.equal(store.removeItem("absent"), undefined);
    store.removeItem("k");
    assert.equal(store.getItem("k"), null);
});

test("arguments are converted to strings", function () {
    assert.equal(store.setItem(1, 2), undefined);
    assert.equal(store.getItem("1"), "2");
    store.setItem("obj", {toString: function () { return "text"; }});
    assert.equal(store.getItem("obj"), "text");
    store.setItem("unicode", "\u4f60\u597d \ud83d\ude00");
    assert.equal(store.getItem("unicode"), "\u4f60\u597d \ud83d\ude00");
});

test("a key that looks like SQL is only a key", function () {
    var key = "a'); DROP TABLE data;--";
    store.setItem(key, "v");
    assert.equal(store.getItem(key), "v");
    store.setItem("after", "still here");
    assert.equal(store.getItem("after"), "still here");
});

test("argument counts", function () {
    var cases = [
        function () { store.getItem(); },
        function () { store.getItem("a", "b"); },
        function () { store.setItem("a"); },
        function () { store.setItem("a", "b", "c"); },
        function () { store.removeItem(); },
    ];
    cases.forEach(function (call) { assert.throws(call, "Invalid number of arguments"); });
});

test("values outlive a restart of the VM", function () {
    store.setItem("persist", "across restart");
    __testHost.continueAfterRestart("localstorage_after_restart.js");
    __restartVM();
});

// XMLHttpRequest against the loopback HTTP peer.

var base = __testHost.httpPeer();

// Sends a request and runs frames until its one onreadystatechange call; returns the request.
function fetch(method, path, options) {
    options = options || {};
    var xhr = new XMLHttpRequest();
    xhr.open(method, base + path);
    if (options.responseType) xhr.responseType = options.responseType;
    (options.headers || []).forEach(function (h) { xhr.setRequestHeader(h[0], h[1]); });
    var calls = [];
    xhr.onreadystatechange = function () { calls.push([xhr.readyState, xhr.status]); };
    xhr.send(options.data);
    assert(__testHost.runFramesUntil(function () { return calls.length > 0; }), "no answer for " + path);
    __testHost.frames(2);
    xhr.calls = calls;
    return xhr;
}

test("a text answer", function () {
    var xhr = fetch("GET", "/text");
    assert.deepEqual(xhr.calls, [[4, 200]]);
    assert.equal(xhr.responseText, "hello");
    assert.equal(xhr.response, "hello");
    assert.equal(xhr.statusText, "200 OK");
    assert.equal(xhr.responseXML, null);
});

test("a .json URL parses without responseType, bad JSON stays text", function () {
    var xhr = fetch("GET", "/data.json");
    assert.deepEqual(xhr.response, {a: 1, b: [1, 2]});
    assert.equal(fetch("GET", "/bad.json").response, "not json {");
    var typed = fetch("GET", "/echo", {responseType: "json"});
    assert.equal(typed.response.method, "GET");
});

test("arraybuffer reads give a fresh buffer with every byte", function () {
    var xhr = fetch("GET", "/bytes", {responseType: "arraybuffer"});
    assert.equal(xhr.responseType, "");
    var first = xhr.response, second = xhr.response;
    assert(first instanceof ArrayBuffer);
    assert(first !== second);
    assert.deepEqual(Array.from(new Uint8Array(first)), [97, 0, 98, 0, 99]);
    assert.deepEqual(Array.from(new Uint8Array(second)), [97, 0, 98, 0, 99]);
    // Text stops at the first NUL.
    assert.equal(xhr.responseText, "a");
});

test("repeated request headers are joined, POST sends its body", function () {
    var xhr = fetch("POST", "/echo", {headers: [["X-A", "1"], ["X-A", "2"], ["X-B", "b"]], data: "x=1&y=2"});
    var echo = JSON.parse(xhr.responseText);
    assert.equal(echo.method, "POST");
    assert.equal(echo.headers["X-A"], "1,2");
    assert.equal(echo.headers["X-B"], "b");
    assert.equal(echo.body, "x=1&y=2");
});

test("only post and POST post; other methods get", function () {
    [["Post", "GET"], ["PUT", "GET"], ["post", "POST"]].forEach(function (c) {
        var echo = JSON.parse(fetch(c[0], "/echo", {data: "d"}).responseText);
        assert.equal(echo.method, c[1], c[0]);
    });
});

test("a 404 calls once with readyState 1 and the status", function () {
    var xhr = fetch("GET", "/status/404");
    assert.deepEqual(xhr.calls, [[1, 404]]);
    assert.equal(xhr.responseText, "");
    var redirected = fetch("POST", "/redirect?to=/echo", {data: "d"});
    assert.deepEqual(redirected.calls, [[1, 302]]);
    var refused = new XMLHttpRequest();
    var done = false;
    refused.open("GET", __testHost.wsPeer().refused.replace("ws:", "http:") + "/");
    refused.onreadystatechange = function () { done = true; };
    refused.send();
    assert(__testHost.runFramesUntil(function () { return done; }));
    assert.equal(refused.status, -1);
    assert.equal(refused.readyState, 1);
});

test("response header lookups", function () {
    var xhr = fetch("GET", "/status/200");
    assert.equal(xhr.getResponseHeader("Content-Type"), "text/plain");
    assert.equal(xhr.getResponseHeader("content-type"), null);
    assert.equal(xhr.getResponseHeader("X-Peer"), "yes");
    var all = xhr.getAllResponseHeaders();
    assert(all.indexOf("Content-Type: text/plain\n") >= 0, all);
    assert(all.indexOf("X-Peer: yes\n") >= 0, all);
    var names = all.split("\n").filter(Boolean).map(function (l) { return l.split(":")[0]; });
    assert.deepEqual(names, names.slice().sort(), "byte order");
    assert.equal(fetch("GET", "/dup-header").getResponseHeader("X-Dup"), "two");
    assert.equal(new XMLHttpRequest().getAllResponseHeaders(), "");
});

test("a redirected GET keeps the last status line and headers", function () {
    var xhr = fetch("GET", "/redirect?to=/text");
    assert.equal(xhr.status, 200);
    assert.equal(xhr.statusText, "200 OK");
    assert.equal(xhr.responseText, "hello");
});

test("a kept request survives forced collections; a dropped one still answers", function () {
    var kept = fetch("GET", "/text");
    forceGC();
    __testHost.frames(3);
    forceGC();
    assert.equal(kept.status, 200);
    assert.equal(kept.responseText, "hello");

    var answered = false;
    (function () {
        var dropped = new XMLHttpRequest();
        dropped.open("GET", base + "/text");
        dropped.onreadystatechange = function () { answered = true; };
        dropped.send();
    })();
    forceGC();
    assert(__testHost.runFramesUntil(function () { return answered; }));
    forceGC();
    __testHost.frames(3);
});

test("file and other schemes are refused", function () {
    var xhr = new XMLHttpRequest();
    assert.throws(function () { xhr.open("GET", "file:///etc/passwd"); },
                  "XMLHttpRequest: only http and https URLs can be opened");
    assert.throws(function () { xhr.open("GET", "ftp://127.0.0.1/"); });
    assert.equal(xhr.readyState, 0);
    var redirected = fetch("GET", "/redirect?to=file:///etc/passwd");
    assert.equal(redirected.status, -1);
    assert.equal(redirected.responseText, "");
});

test("the property quirks", function () {
    var xhr = new XMLHttpRequest();
    assert.equal(xhr.onreadystatechange, null);
    var f = function () {};
    xhr.onreadystatechange = f;
    assert.equal(xhr.onreadystatechange, f);
    assert.equal(f.readyState, "1");
    xhr.onreadystatechange = null;
    assert.equal(xhr.onreadystatechange, f);
    xhr.onreadystatechange = 5;
    assert.equal(xhr.onreadystatechange, null);

    xhr.responseType = "arraybuffer";
    assert.equal(xhr.responseType, "");
    assert.throws(function () { xhr.responseType = 1; }, "Invalid response type");

    assert.equal(xhr.withCredentials, true);
    xhr.withCredentials = false;
    xhr.withCredentials = null;
    assert.equal(xhr.withCredentials, false);

    assert.equal(xhr.readyState, 0);
    assert.equal(xhr.status, 0);
    assert.throws(function () { xhr.open("GET"); }, "invalid call: open");
    assert.equal(xhr.abort(), undefined);
    assert.equal(xhr.overrideMimeType("text/plain"), undefined);
    xhr.open("GET", base + "/text", false);
    assert.equal(xhr.readyState, 1);
});

test("members on other objects fail", function () {
    var proto = XMLHttpRequest.prototype;
    assert.throws(function () { proto.open.call({}, "GET", base); }, "Invalid object call for function open");
    var getter = Object.getOwnPropertyDescriptor(proto, "status").get;
    assert.throws(function () { getter.call({}); }, "Invalid getter call for property status");
    var setter = Object.getOwnPropertyDescriptor(proto, "responseType").set;
    assert.throws(function () { setter.call({}, "text"); }, "Invalid setter call for property responseType");
    var d = Object.getOwnPropertyDescriptor(proto, "status");
    assert.equal([d.enumerable, d.configurable].join(), "true,false");
    assert.equal(proto.open.length, 0);
});

test("an object can make a second request", function () {
    var xhr = fetch("GET", "/status/404");
    var calls = 0;
    xhr.onreadystatechange = function () { calls++; };
    xhr.open("GET", base + "/text");
    xhr.send();
    assert(__testHost.runFramesUntil(function () { return calls > 0; }));
    assert.equal(xhr.status, 200);
    assert.equal(xhr.responseText, "hello");
});

test("a reply past net.maxBodyBytes fails as a time-out does, and little of it is held", function () {
    var flood = __testHost.floodPeer();
    __testHost.setting("net.maxBodyBytes", 1048576);
    // The peer would send a gigabyte without a length, chunked, or announce 400 MiB and send nothing.
    ["/endless", "/chunked", "/announced/419430400"].forEach(function (path) {
        var before = __testHost.memory(true);
        var xhr = new XMLHttpRequest();
        var calls = [];
        xhr.open("GET", flood + path + "?key=hidden");
        xhr.onreadystatechange = function () { calls.push([xhr.readyState, xhr.status]); };
        xhr.send();
        assert(__testHost.runFramesUntil(function () { return calls.length > 0; }), path);
        __testHost.frames(3);
        assert.deepEqual(calls, [[1, -1]], path);
        assert.equal(xhr.responseText, "", path);
        var grown = __testHost.memory().peak - before.now;
        assert(grown < 96 * 1048576, path + " grew by " + grown);
    });
    var lines = __testHost.logLines().filter(function (l) { return l.indexOf("HttpClient:") === 0; });
    assert.equal(lines.length, 3, lines.join("\n"));
    lines.forEach(function (l) {
        assert(l.indexOf("the reply from 127.0.0.1 is larger than 1048576 bytes") > 0, l);
        assert(l.indexOf("hidden") < 0 && l.indexOf("/endless") < 0, l);
    });
    __testHost.setting("net.maxBodyBytes", 33554432);
    assert.equal(fetch("GET", "/text").responseText, "hello");
});

test("setRequestHeader refuses names and values that would write header lines of their own", function () {
    var xhr = new XMLHttpRequest();
    xhr.open("GET", base + "/echo");
    assert.throws(function () { xhr.setRequestHeader("X-N\r\nX-From-Name: 2", "v"); },
                  'XMLHttpRequest.setRequestHeader: "X-N\\x0D\\x0AX-From-Name: 2" is not a valid header name');
    assert.throws(function () { xhr.setRequestHeader("X-A", "v\r\nX-Injected: 1"); },
                  'XMLHttpRequest.setRequestHeader: the value of the header "X-A" holds a character a header cannot carry');
    [["Bad Name", "v"], ["", "v"], ["X(A)", "v"], ["X-A", "a\nb"], ["X-A", "a\u0000b"], ["X-A", "\u007f"]].forEach(function (h) {
        assert.throws(function () { xhr.setRequestHeader(h[0], h[1]); }, undefined, JSON.stringify(h));
    });
    // Nothing of them was kept: only the good header arrives (a tab may stand in a value), and no
    // line of their own.
    xhr.setRequestHeader("X-A", "1\t2");
    var answered = false;
    xhr.onreadystatechange = function () { answered = true; };
    xhr.send();
    assert(__testHost.runFramesUntil(function () { return answered; }));
    assert.deepEqual(JSON.parse(xhr.responseText).headers, {"X-A": "1\t2"});
});

// The WebSocket script class against the loopback WebSocket peer.

var peers = __testHost.wsPeer();
__testHost.setting("websocket.handshakeTimeout", 1);

function until(condition) {
    assert(__testHost.runFramesUntil(condition), "timed out");
}

// Opens a socket that records its events; waits for the first one.
function connect(url, protocols) {
    var ws = protocols === undefined ? new WebSocket(url) : new WebSocket(url, protocols);
    ws.events = [];
    ws.onopen = function (e) { ws.events.push(e.type); };
    ws.onmessage = function (e) { ws.events.push(e); };
    ws.onerror = function (e) { ws.events.push(e.type); };
    ws.onclose = function (e) { ws.events.push(e.type); };
    until(function () { return ws.events.length > 0; });
    return ws;
}

// Sends and waits for the next message event.
function roundTrip(ws, data) {
    var before = ws.events.length;
    ws.send(data);
    until(function () { return ws.events.length > before; });
    return ws.events[before];
}

function handshake(ws) {
    return JSON.parse(roundTrip(ws, "handshake?").data);
}

test("constructor argument counts", function () {
    assert.throws(function () { new WebSocket(); }, "wrong number of arguments: 0, was expecting 0");
    assert.throws(function () { new WebSocket(peers.echo, [], 3); },
                  "wrong number of arguments: 3, was expecting 0");
    assert.throws(function () { new WebSocket(peers.echo, {}); }, "Object must be an array");
});

test("constants, URL and protocol", function () {
    assert.deepEqual([WebSocket.CONNECTING, WebSocket.OPEN, WebSocket.CLOSING, WebSocket.CLOSED], [0, 1, 2, 3]);
    WebSocket.OPEN = 7;
    assert.equal(WebSocket.OPEN, 1);
    var d = Object.getOwnPropertyDescriptor(this, "WebSocket");
    assert.equal([d.enumerable, d.writable].join(), "true,false");
    assert.equal(WebSocket.prototype.send.length, 1);
    assert.equal(WebSocket.prototype.close.length, 0);

    var ws = connect(peers.echo + "/echo");
    assert.equal(ws.URL, peers.echo + "/echo");
    assert.equal(ws.protocol, null);
    assert.equal(ws.readyState, WebSocket.OPEN);
    ws.close();
});

test("protocol lists", function () {
    var cases = [[undefined, "default-protocol"], [null, "default-protocol"], ["chat", "chat"],
                 [["chat", "superchat"], "chat, superchat"]];
    cases.forEach(function (c) {
        var ws = connect(peers.echo + "/p", c[0]);
        assert.equal(ws.events[0], "open");
        assert.equal(handshake(ws).protocols, c[1], String(c[0]));
        ws.close();
    });
});

test("echo of strings, ArrayBuffers and views", function () {
    var ws = connect(peers.echo);
    var text = roundTrip(ws, "hello \u4f60\u597d");
    assert.equal(text.type, "message");
    assert.equal(text.data, "hello \u4f60\u597d");

    var bytes = new Uint8Array([0, 1, 2, 255]);
    var binary = roundTrip(ws, bytes.buffer);
    assert(binary.data instanceof ArrayBuffer);
    assert.deepEqual(Array.from(new Uint8Array(binary.data)), [0, 1, 2, 255]);

    // Only the bytes a view covers.
    var whole = new Uint8Array([9, 8, 7, 6, 5]);
    var part = roundTrip(ws, whole.subarray(1, 3));
    assert.deepEqual(Array.from(new Uint8Array(part.data)), [8, 7]);
    var floats = roundTrip(ws, new Float32Array([1.5]));
    assert.equal(new Float32Array(floats.data)[0], 1.5);
    var view = roundTrip(ws, new DataView(whole.buffer, 3, 2));
    assert.deepEqual(Array.from(new Uint8Array(view.data)), [6, 5]);

    var big = roundTrip(ws, "big:20000");
    assert.equal(big.data.length, 20000);
    ws.close();
});

test("unsupported data and a wrong count raise catchable errors and nothing is sent", function () {
    var ws = connect(peers.echo);
    var logged = __testHost.scriptLog();
    [5, {}, new ArrayBuffer(0), new Uint8Array(0), null].forEach(function (data) {
        assert.throws(function () { ws.send(data); }, "data type to be sent is unsupported.");
    });
    assert.throws(function () { ws.send(); }, "wrong number of arguments: 0, was expecting 0");
    assert.throws(function () { ws.send("a", "b"); }, "wrong number of arguments: 2, was expecting 0");
    assert.equal(__testHost.scriptLog(), logged);  // raised, not logged
    assert.equal(roundTrip(ws, "after").data, "after");
    assert.equal(ws.events.length, 2);
    ws.close();
});

test("close calls onclose before it returns; the object is dead afterwards", function () {
    var ws = connect(peers.echo);
    var stateInClose = null;
    ws.onclose = function (e) {
        ws.events.push(e.type);
        stateInClose = ws.readyState;
    };
    assert.throws(function () { ws.close(1); }, "wrong number of arguments: 1, was expecting 0");
    assert.equal(ws.close(), undefined);
    assert.deepEqual(ws.events, ["open", "close"]);
    assert.equal(stateInClose, WebSocket.CLOSED);
    ["send", "close"].forEach(function (name) {
        assert.throws(function () { ws[name]("x"); }, "Invalid Native Object");
    });
    assert.throws(function () { return ws.readyState; }, "Invalid Native Object");
    __testHost.frames(5);
    assert.deepEqual(ws.events, ["open", "close"]);
});

test("the server closes", function () {
    var ws = connect(peers.echo);
    ws.send("bye");
    until(function () { return ws.events.indexOf("close") >= 0; });
    __testHost.frames(5);
    assert.deepEqual(ws.events, ["open", "close"]);
    assert.throws(function () { return ws.readyState; }, "Invalid Native Object");
});

test("refused and silent peers give onerror then onclose", function () {
    [peers.refused, peers.silent].forEach(function (url) {
        var ws = new WebSocket(url + "/");
        var events = [];
        ws.onerror = function (e) { events.push(e.type); };
        ws.onclose = function (e) { events.push(e.type); };
        // Either may already have failed on its thread (the time-out is one second).
        assert(ws.readyState === WebSocket.CONNECTING || ws.readyState >= WebSocket.CLOSING);
        until(function () { return events.indexOf("close") >= 0; });
        __testHost.frames(5);
        assert.deepEqual(events, ["error", "close"], url);
    });
});

test("a socket the script dropped keeps working", function () {
    var seen = [];
    (function () {
        var ws = new WebSocket(peers.echo);
        ws.onopen = function () { ws.send("still here"); };
        ws.onmessage = function (e) { seen.push(e.data); ws.close(); };
        ws.onclose = function () { seen.push("close"); };
    })();
    forceGC();
    until(function () { return seen.length === 2; });
    assert.deepEqual(seen, ["still here", "close"]);
});

test("fifty open and close cycles", function () {
    for (var i = 0; i < 50; i++) {
        var ws = connect(peers.echo);
        assert.equal(ws.events[0], "open");
        ws.close();
    }
    forceGC();
});

test("an address or a protocol that would write handshake lines of its own throws", function () {
    var port = peers.echo.split(":")[2];
    [["ws://127.0.0.1:" + port + "/p HTTP/1.1\r\nX-Injected-Path: 1\r\nX: x"],
     ["ws://127.0.0.1:" + port + "/p?a=1\u0000b"],
     [peers.echo + "/p", ["chat\r\nX-Injected-Proto: 2"]],
     [peers.echo + "/p", "two words"],
     [peers.echo + "/p", ""]].forEach(function (c) {
        assert.throws(function () { c.length === 1 ? new WebSocket(c[0]) : new WebSocket(c[0], c[1]); },
                      /^Invalid WebSocket address: /, JSON.stringify(c));
    });
    var ws = connect(peers.echo + "/p", ["chat", "v2.chat"]);
    assert.equal(handshake(ws).protocols, "chat, v2.chat");
    ws.close();
});

test("an endless message or a flood ends the socket: onerror, then onclose in state CLOSED", function () {
    ["endless", "flood"].forEach(function (command) {
        var ws = connect(peers.echo);
        var stateInClose = null;
        ws.onclose = function (e) { ws.events.push(e.type); stateInClose = ws.readyState; };
        var before = __testHost.memory(true);
        ws.send(command);
        until(function () { return ws.events.indexOf("close") >= 0; });
        var grown = __testHost.memory().peak - before.now;
        var kinds = ws.events.map(function (e) { return typeof e === "string" ? e : "message"; });
        assert.deepEqual(kinds.slice(-2), ["error", "close"], command);
        assert.equal(kinds.indexOf("message") >= 0, command === "flood", command);
        assert.equal(stateInClose, WebSocket.CLOSED, command);
        assert(grown < 96 * 1048576, command + " grew by " + grown);
    });
});

// videospace.BindingVideo: a movie object's class, its movies' end reports to "callback", early
// ends, and the object's release at the end of the frame.

var BindingVideo = videospace.BindingVideo;

// Whether a log line ends with `text` (the log puts its own prefix first).
function logged(lines, text) {
    return lines.some(function (l) { return l.replace(/\s+$/, "").endsWith(text); });
}

test("the class, its methods' lengths and the constructor's count", function () {
    assert.equal(typeof BindingVideo, "function");
    var lengths = {playMovie: 1, deleteObject: 1, releaseObject: 0};
    for (var name in lengths) assert.equal(BindingVideo.prototype[name].length, lengths[name], name);
    assert.equal(BindingVideo.destroy.length, 0);
    assert.throws(function () { new BindingVideo(1); }, "Wrong number of arguments: 1, was expecting: 0");
    assert.equal(BindingVideo.destroy(), undefined);
    assert.throws(function () { BindingVideo.destroy(1); }, "wrong number of arguments");
});

test("a movie's end calls callback once with 32 and 88; a file that cannot play ends too", function () {
    var video = new BindingVideo();
    var calls = [];
    video.callback = function (a, b) { calls.push([this === video, a, b]); };
    __testHost.logLines();
    assert.equal(video.playMovie("no such movie.mp4"), true);
    assert.equal(calls.length, 0);
    __testHost.frames(2);
    assert.deepEqual(calls, [[true, 32, 88]]);
    var log = __testHost.logLines();
    assert(logged(log, "js_vorta_playMovie"), "the wrapper's line");
    assert(logged(log, "videospace::BindingVideo::playMovie() no such movie.mp4"));
    assert(logged(log, "BindingVideo  callJS"));
    __testHost.frames(2);
    assert.equal(calls.length, 1);
    assert.throws(function () { video.playMovie(); }, "wrong number of arguments: 0, was expecting 1");
    video.releaseObject();
});

test("without a callback property nothing is called and nothing fails", function () {
    var video = new BindingVideo();
    video.playMovie("no such movie.mp4");
    __testHost.frames(2);
    video.releaseObject();
});

test("deleteObject only logs before a movie and ends a playing one with one report", function () {
    var video = new BindingVideo();
    var calls = 0;
    video.callback = function () { calls++; };
    __testHost.logLines();
    assert.equal(video.deleteObject("x"), undefined);
    assert.equal(calls, 0);
    var log = __testHost.logLines();
    assert(logged(log, "deleteObject js_vorta_deleteObject") && logged(log, "deleteObject"));
    video.playMovie("no such movie.mp4");
    video.deleteObject("x");
    assert.equal(calls, 1);
    __testHost.frames(2);
    assert.equal(calls, 1);
    video.releaseObject();
});

test("releaseObject: calls still work in the frame, twice releases once, then the object is gone", function () {
    var video = new BindingVideo();
    assert.equal(video.releaseObject(), undefined);
    assert.equal(video.releaseObject(), undefined);
    assert.equal(video.deleteObject("still here"), undefined);
    __testHost.frames(1);
    assert.throws(function () { video.playMovie("a.mp4"); }, "Invalid Native Object");
    assert.throws(function () { video.releaseObject(); }, "Invalid Native Object");
});

test("a movie started from the end of a replaced one is replaced too, and each ends once", function () {
    var a = new BindingVideo(), b = new BindingVideo(), c = new BindingVideo();
    var calls = [];
    a.callback = function () { calls.push("a"); b.playMovie("no such movie.mp4"); };
    b.callback = function () { calls.push("b"); };
    c.callback = function () { calls.push("c"); };
    a.playMovie("no such movie.mp4");
    c.playMovie("no such movie.mp4");
    assert.deepEqual(calls, ["a"]);
    // The replaced one's end comes on the next pass; the last one started plays and ends.
    __testHost.frames(2);
    assert.deepEqual(calls, ["a", "b", "c"]);
    b.deleteObject("x");
    c.deleteObject("x");
    __testHost.frames(2);
    assert.deepEqual(calls, ["a", "b", "c"]);
    [a, b, c].forEach(function (v) { v.releaseObject(); });
});

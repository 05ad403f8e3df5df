// "Director" and "Camera": the singleton, its settings and conversions, the refused natives.
assert(__testHost.openView(), "a headless GL view");
var director = cc.Director.getInstance();

test("getInstance gives one script object; the class cannot be constructed", function () {
    assert(director instanceof cc.Director);
    assert.equal(cc.Director.getInstance(), director);
    assert.throws(function () { cc.Director.getInstance(1); }, "wrong number of arguments");
    assert.throws(function () { new cc.Director(); });
    assert.equal(typeof cc.Director.prototype.ctor, "undefined");
    var fake = Object.create(cc.Director.prototype);
    assert.throws(function () { fake.pause(); }, "Invalid Native Object");
    assert.throws(function () { director.isPaused.call(new cc.Node()); }, "Invalid Native Object");
});

test("the statistics display takes the script truth value", function () {
    [[1, true], ["on", true], [{}, true], [0, false], ["", false], [null, false], [NaN, false]].forEach(function (c) {
        director.setDisplayStats(c[0]);
        assert.equal(director.isDisplayStats(), c[1], String(c[0]));
    });
    assert.throws(function () { director.setDisplayStats(); }, "wrong number of arguments: 0, was expecting 1");
});

test("the animation interval passes doubles; pausing slows it to a quarter second", function () {
    var before = director.getAnimationInterval();
    director.setAnimationInterval(1 / 60);
    assert.equal(director.getAnimationInterval(), 1 / 60);
    director.setAnimationInterval(1 / 30);
    director.pause();
    assert.equal(director.isPaused(), true);
    assert.equal(director.getAnimationInterval(), 0.25);
    director.resume();
    assert.equal(director.isPaused(), false);
    assert.equal(director.getAnimationInterval(), 1 / 30);
    director.setAnimationInterval(before);
});

test("window sizes, the eye distance and coordinate conversions", function () {
    var win = director.getWinSize(), pixels = director.getWinSizeInPixels();
    var scale = director.getContentScaleFactor();
    assert(win.width > 0 && win.height > 0);
    assert.equal(pixels.width, win.width * scale);
    assert.equal(pixels.height, win.height * scale);
    assert.equal(director.getZEye(), Math.fround(Math.fround(win.height) / Math.fround(1.1566)));
    var visible = director.getVisibleSize(), origin = director.getVisibleOrigin();
    assert(visible.width > 0 && typeof origin.x === "number");
    var gl = director.convertToGL({x: 10, y: 20});
    // The y axis turns over: a point near the top of the view is near the top of the scene.
    assert(gl.y > win.height / 2, "y from the bottom");
    var back = director.convertToUI(gl);
    assert(Math.abs(back.x - 10) < 1 && Math.abs(back.y - 20) < 1, JSON.stringify(back));
    assert.throws(function () { director.convertToGL(null); }, "Error processing arguments");
    assert.throws(function () { director.convertToGL(); }, "wrong number of arguments: 0, was expecting 1");
});

test("the scheduler and action manager come back as bound objects or null", function () {
    // Their script classes come with their own bindings; until then the results are null.
    var scheduler = director.getScheduler();
    assert(scheduler === null || typeof scheduler === "object");
    assert.equal(director.getDelegate(), null);
    assert.equal(director.getNotificationNode(), null);
    var node = new cc.Node();
    director.setNotificationNode(node);
    assert.equal(director.getNotificationNode(), node);
    assert.throws(function () { director.setNotificationNode(null); }, "Error processing arguments");
    assert.throws(function () { director.setNotificationNode({}); }, "Invalid Native Object");
    assert.throws(function () { director.setScheduler(new cc.Node()); }, "Invalid Native Object");
    assert.equal(typeof director.getTotalFrames(), "number");
    assert.equal(director.isNextDeltaTimeZero(), false);
    director.setNextDeltaTimeZero(true);
    assert.equal(director.isNextDeltaTimeZero(), true);
});

test("the delegate, GL view and accelerometer setters refuse every script value", function () {
    ["setDelegate", "setOpenGLView", "setAccelerometer"].forEach(function (name) {
        [new cc.Node(), {}, director, new cc.Texture2D()].forEach(function (value) {
            assert.throws(function () { director[name](value); }, "Invalid Native Object", name);
        });
        [null, 5, "view"].forEach(function (value) {
            assert.throws(function () { director[name](value); }, "Error processing arguments", name);
        });
    });
    assert.equal(director.getDelegate(), null);
    assert(director.getWinSize().width > 0, "the view is still the director's");
});

test("integer arguments: projections and stack levels", function () {
    director.setProjection(0);
    director.setProjection(1);
    assert.throws(function () { director.setProjection("abc"); }, "Error processing arguments");
    assert.throws(function () { director.popToSceneStackLevel("abc"); }, "Error processing arguments");
    director.setDefaultValues();
    assert.equal(director.getAnimationInterval(), 1 / 60);
});

test("the content scale factor is a float", function () {
    var before = director.getContentScaleFactor();
    director.setContentScaleFactor(1.1);
    assert.equal(director.getContentScaleFactor(), Math.fround(1.1));
    director.setContentScaleFactor(before);
});

test("a camera starts reset and clean; setters make it dirty", function () {
    assert.equal(cc.Camera.getZEye(), 1.1920928955078125e-07);
    assert.throws(function () { cc.Camera.getZEye(1); }, "wrong number of arguments");
    assert.throws(function () { new cc.Camera(1); }, "wrong number of arguments: 1, was expecting 0");
    var camera = new cc.Camera();
    assert.equal(camera.isDirty(), false);
    camera.setEye(1, 2, "z");  // the number conversion: NaN is passed on
    assert.equal(camera.isDirty(), true);
    camera.setDirty(0);
    assert.equal(camera.isDirty(), false);
    camera.setCenter(0, 0, 0);
    camera.setUp(0, 1, 0);
    camera.locate();
    camera.restore();
    camera.init();
    assert.throws(function () { camera.setEye(1, 2); }, "wrong number of arguments: 2, was expecting 3");
    assert.throws(function () { cc.Camera.prototype.setEye.call({}, 1, 2, 3); }, "Invalid Native Object");
    assert(new cc.Node().getCamera() instanceof cc.Camera);
});

test("a script class extending Camera gets its own native through ctor", function () {
    var MyCamera = function () { this.ctor(); };
    MyCamera.prototype = Object.create(cc.Camera.prototype);
    var mine = new MyCamera();
    mine.setDirty(true);
    assert.equal(mine.isDirty(), true);
});

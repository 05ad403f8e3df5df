// A script runs a Waves3D, then a TurnOffTiles, then a StopGrid on a sprite that covers the window,
// on the frame clock; the frames read back at fixed times are the plain picture distorted, the
// picture with half of its tiles off, and the plain picture again.
assert(__testHost.openView(), "a headless GL view");
var director = cc.Director.getInstance();
var win = director.getWinSize();

function pixel(frame, x, y) {  // x, y in points, origin bottom-left
    var px = Math.floor(x * frame.width / win.width), py = frame.height - 1 - Math.floor(y * frame.height / win.height);
    var i = (py * frame.width + px) * 4;
    return [frame.data[i], frame.data[i + 1], frame.data[i + 2]];
}
function near(a, b) {
    return Math.abs(a[0] - b[0]) <= 8 && Math.abs(a[1] - b[1]) <= 8 && Math.abs(a[2] - b[2]) <= 8;
}
function differing(a, b) {  // pixels of two frames whose colours differ by more than 8 in a channel
    var n = 0;
    for (var i = 0; i < a.data.length; i += 4) {
        if (Math.abs(a.data[i] - b.data[i]) > 8 || Math.abs(a.data[i + 1] - b.data[i + 1]) > 8 ||
            Math.abs(a.data[i + 2] - b.data[i + 2]) > 8) {
            ++n;
        }
    }
    return n;
}

var grey = [90, 90, 90];
var scene = cc.Scene.create();
scene.addChild(cc.LayerColor.create({r: grey[0], g: grey[1], b: grey[2], a: 255}), -1);
// The sheet's quadrants (red, green, blue, white) stretched over the window.
var sprite = cc.Sprite.create(__testHost.fixture("../sprites/sheet0.png"));
var size = sprite.getContentSize();
sprite.setScaleX(win.width / size.width);
sprite.setScaleY(win.height / size.height);
sprite.setPositionX(win.width / 2);
sprite.setPositionY(win.height / 2);
scene.addChild(sprite);
director.runWithScene(scene);
__testHost.drawFrame(0);
var plain = __testHost.readFrame();
assert(near(pixel(plain, win.width / 4, win.height * 3 / 4), [255, 0, 0]), "red top-left");
assert(near(pixel(plain, win.width * 3 / 4, win.height / 4), [255, 255, 255]), "white bottom-right");

// Which of the 4 x 4 tiles show the background: "1" for each tile off, by column then row.
function tilesOff(frame) {
    var marks = "";
    for (var i = 0; i < 4; ++i) {
        for (var j = 0; j < 4; ++j) {
            var x = (i + 0.5) * win.width / 4, y = (j + 0.5) * win.height / 4, shown = pixel(frame, x, y);
            if (near(shown, grey)) {
                marks += "1";
            } else {
                assert(near(shown, pixel(plain, x, y)), "tile " + i + ", " + j + " shows the plain picture");
                marks += "0";
            }
        }
    }
    return marks;
}
function ones(marks) { return marks.split("").filter(function (m) { return m === "1"; }).length; }

test("waves, then tiles turned off, then the grid stopped", function () {
    var effects = new cc.Sequence();
    assert(effects.initWithTwoActions(cc.Waves3D.create(1, {width: 8, height: 12}, 2, 40),
                                      cc.TurnOffTiles.create(1, {width: 4, height: 4}, 7)));
    var all = new cc.Sequence();
    assert(all.initWithTwoActions(effects, cc.StopGrid.create()));
    sprite.runAction(all);

    __testHost.drawFrame(0);     // the first step: time 0
    __testHost.drawFrame(0.25);  // the waves at a quarter
    var waved = __testHost.readFrame();
    assert(differing(waved, plain) > plain.data.length / 4 / 50, "at least 2% of the picture moved");

    __testHost.drawFrame(0.75);  // the waves end, the tiles start
    __testHost.drawFrame(0.5);   // half of the 16 tiles off
    assert.equal(ones(tilesOff(__testHost.readFrame())), 8, "tiles off");

    __testHost.drawFrame(0.5);  // the tiles end and the grid stops
    __testHost.drawFrame(0);
    assert.equal(sprite.getNumberOfRunningActions(), 0);
    assert.equal(differing(__testHost.readFrame(), plain), 0, "the plain picture again");
});

test("the tile order follows the seed: 0 without one, and for any negative number", function () {
    function offAtHalf(effect) {
        sprite.runAction(effect);
        __testHost.drawFrame(0);
        __testHost.drawFrame(0.5);
        var marks = tilesOff(__testHost.readFrame());
        sprite.stopAllActions();
        return marks;
    }
    var quarter = {width: 4, height: 4};
    var unseeded = offAtHalf(cc.TurnOffTiles.create(1, quarter));
    assert.equal(ones(unseeded), 8);
    assert.equal(offAtHalf(cc.TurnOffTiles.create(1, quarter, 0)), unseeded);
    assert.equal(offAtHalf(cc.TurnOffTiles.create(1, quarter, -1)), unseeded, "-1 converts to 0");
    var made = new cc.TurnOffTiles();
    assert(made.initWithDuration(1, quarter, -5));
    assert.equal(offAtHalf(made), unseeded);
    var seven = offAtHalf(cc.TurnOffTiles.create(1, quarter, 7));
    assert.equal(ones(seven), 8);
    assert.notEqual(seven, unseeded);
    assert.equal(offAtHalf(cc.TurnOffTiles.create(1, quarter, 7).clone()), seven, "a clone keeps the seed");
});

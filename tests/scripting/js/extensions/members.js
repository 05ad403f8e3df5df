// The members of the extension classes as the binding frame shapes them: exact messages by case,
// conversions, overload arms, results, and the class quirks (titles as strings, the per-state
// tables, the nine-slice (file, rect) form, the edit box's own node members).
__testHost.openView();
var sheet = __testHost.fixture("../sprites/sheet0.png");  // 128 x 128 pixels
var size = {width: 100, height: 40};

function message(fn) {
    try {
        fn();
    } catch (e) {
        return e.message;
    }
    return "(no error)";
}
function bg() { return cc.Scale9Sprite.create(sheet); }
var touch = new cc.Touch();
touch.setTouchInfo(0, 0, 0);

var cases = [
    // [what, call, the message it raises, what it logs when that is not the frame's rule]
    ["a method on a plain object", function () { cc.Control.prototype.setEnabled.call({}, true); },
     "Invalid Native Object"],
    ["two arguments to a one-argument method", function () { cc.Control.create().setEnabled(true, 1); },
     "wrong number of arguments: 2, was expecting 1"],
    ["new with an argument", function () { new cc.Control(1); }, "wrong number of arguments: 1, was expecting 0"],
    ["null for an engine object", function () { cc.Control.create().isTouchInside(null); },
     "Error processing arguments"],
    ["a plain object for an engine object", function () { cc.Control.create().isTouchInside({}); },
     "Invalid Native Object"],
    ["an object of another class", function () { cc.Control.create().isTouchInside(cc.Node.create()); },
     "Invalid Native Object"],
    ["undefined for an integer", function () { cc.ControlButton.create().setMargins(undefined, 1); },
     "Error processing arguments"],
    ["the unbound second of two objects", function () {
        cc.ControlButton.create().initWithLabelAndBackgroundSprite(5, {});
    }, "Invalid Native Object"],
    ["a touch handler with one argument", function () { cc.ControlButton.create().ccTouchBegan(touch); },
     "wrong number of arguments: 1, was expecting 2"],
    ["ControlButton.create with four arguments", function () { cc.ControlButton.create("a", "b", 1, 2); },
     "wrong number of arguments"],
    ["ControlButton.create with a number", function () { cc.ControlButton.create(5); }, "wrong number of arguments"],
    ["a title that is an object", function () { cc.ControlButton.create().setTitleForState({}, 1); },
     "Invalid Native Object"],
    ["a title that is a number", function () { cc.ControlButton.create().setTitleForState(5, 1); },
     "Error processing arguments"],
    ["a colour table with a string value", function () {
        cc.ControlButton.create().setTitleColorDispatchTable({1: "red"});
    }, "Error processing arguments"],
    ["a table keyed by a name", function () {
        cc.ControlButton.create().setTitleDispatchTable({normal: "A"});
    }, "Error processing arguments"],
    // State keys are ints: a number past their range is refused, not cast.
    ["a table keyed by 1e300", function () {
        cc.ControlButton.create().setTitleDispatchTable({"1e300": "A"});
    }, "Error processing arguments"],
    ["a table keyed by 2^31", function () {
        cc.ControlButton.create().setTitleDispatchTable({"2147483648": "A"});
    }, "Error processing arguments"],
    ["a table keyed by -Infinity", function () {
        cc.ControlButton.create().setTitleDispatchTable({"-Infinity": "A"});
    }, "Error processing arguments"],
    ["a label table with a node that shows no text", function () {
        cc.ControlButton.create().setTitleLabelDispatchTable({1: cc.Node.create()});
    }, "Error processing arguments"],
    ["a background table with a sprite", function () {
        cc.ControlButton.create().setBackgroundSpriteDispatchTable({1: cc.Sprite.create(sheet)});
    }, "Error processing arguments"],
    ["Scale9Sprite overloads that do not convert", function () { bg().initWithSpriteFrameName(5, 6, 7); },
     "wrong number of arguments"],
    ["ScrollView.create with a size and a number", function () { cc.ScrollView.create(size, 5); },
     "wrong number of arguments"],
    ["ScrollView.create with a size and null", function () { cc.ScrollView.create(size, null); },
     "wrong number of arguments"],
    ["addChild with no argument", function () { cc.ScrollView.create().addChild(); }, "wrong number of arguments"],
    ["addChild with a z-order that is no number", function () {
        cc.ScrollView.create().addChild(cc.Node.create(), "a");
    }, "wrong number of arguments", /Function: jsval_to_int32/],
    ["setZoomScale with no argument", function () { cc.ScrollView.create().setZoomScale(); },
     "wrong number of arguments"],
    ["setContentOffset with three arguments", function () {
        cc.ScrollView.create().setContentOffset({x: 0, y: 0}, false, 1);
    }, "wrong number of arguments: 3, was expecting 1"],
    ["initWithViewSize with a number for the container", function () {
        new cc.ScrollView().initWithViewSize(size, 5);
    }, "Error processing arguments"],
    ["initWithViewSize with null for the container", function () {
        new cc.TableView().initWithViewSize(size, null);
    }, "Error processing arguments"],
    ["pause with a number", function () { cc.ScrollView.create().pause(5); }, "Error processing arguments"],
    ["EditBox setPosition with x and y", function () { cc.EditBox.create(size, bg()).setPosition(1, 2); },
     "wrong number of arguments: 2, was expecting 1"],
    ["EditBox.create with one argument", function () { cc.EditBox.create(size); }, "wrong number of arguments"],
    ["EditBox.create with five arguments", function () { cc.EditBox.create(size, bg(), bg(), bg(), bg()); },
     "wrong number of arguments"],
    ["EditBox.create with a number for the background", function () { cc.EditBox.create(size, 5); },
     "Error processing arguments"],
    ["EditBox.create with an unbound pressed background", function () { cc.EditBox.create(size, bg(), {}); },
     "Invalid Native Object"],
];

cases.forEach(function (c) {
    test(c[0], function () {
        __testHost.logLines();
        assert.equal(message(c[1]), c[2]);
        var lines = __testHost.logLines().join("\n");
        // Only the precondition failures are logged, naming the extension function (a conversion
        // inside an abandoned overload logs its own lines).
        if (c[3]) {
            assert(c[3].test(lines), lines);
        } else if (c[2] === "Invalid Native Object" || c[2] === "Error processing arguments") {
            assert(/jsb: ERROR: File .*Function: js_tessera_/.test(lines), lines);
        } else {
            assert(!/jsb: ERROR/.test(lines), lines);
        }
    });
});

test("both failed conversions run and log; the first is the error", function () {
    __testHost.logLines();
    assert.equal(message(function () { cc.ControlButton.create().setMargins(undefined, NaN); }),
                 "Error processing arguments");
    var lines = __testHost.logLines().filter(function (l) { return /jsb: ERROR/.test(l); });
    assert(lines.length >= 2, lines.join("\n"));
});

test("numbers: a float takes NaN, an opacity keeps its low 8 bits", function () {
    var button = cc.ControlButton.create();
    button.setTitleTTFSizeForState(undefined, 1);
    assert(isNaN(button.getTitleTTFSizeForState(1)));
    [[300, 44], [-1, 255], [256, 0]].forEach(function (p) {
        button.setOpacity(p[0]);
        assert.equal(button.getOpacity(), p[1]);
    });
    var sprite = bg();
    sprite.setOpacity(256);
    assert.equal(sprite.getOpacity(), 0);
    var scroll = cc.ScrollView.create();
    [[0, false], ["", false], ["false", true]].forEach(function (p) {
        scroll.setBounceable(p[0]);
        assert.equal(scroll.isBounceable(), p[1]);
    });
});

test("results: one script object per native, titles as strings, tables by state", function () {
    var button = cc.ControlButton.create("Go", "Arial", 20);
    var label = button.getTitleLabel();
    assert(label instanceof cc.LabelTTF);
    __testHost.shrinkingGC();
    assert.equal(button.getTitleLabel(), label);
    assert.equal(button.getCurrentTitle(), "Go");
    assert.equal(new cc.ControlButton().getCurrentTitle(), null);
    button.setTitleForState("Pressed", 2);
    assert.equal(button.getTitleForState(2), "Pressed");
    assert.equal(button.getTitleForState(4), "Go", "a state without its own takes the normal one's");

    button.setTitleColorDispatchTable({1: {r: 255, g: 0, b: 0}, 2: {r: 0, g: 255, b: 0}});
    assert.deepEqual(button.getTitleColorForState(2), {r: 0, g: 255, b: 0});
    assert.deepEqual(button.getTitleColorDispatchTable(), {1: {r: 255, g: 0, b: 0}, 2: {r: 0, g: 255, b: 0}});
    var pressed = bg();
    button.setBackgroundSpriteDispatchTable({"2": pressed});
    assert.equal(button.getBackgroundSpriteForState(2), pressed);
    assert.equal(button.getBackgroundSpriteDispatchTable()[2], pressed);
    button.setTitleDispatchTable({1: "A", 4: "Off"});
    assert.equal(button.getTitleForState(4), "Off");
    button.setTitleLabelDispatchTable(null);
    assert.deepEqual(button.getTitleLabelDispatchTable(), {});
    assert.equal(button.getTitleLabelForState(1), null);

    // A touch handler takes any second argument and calls the button's.
    var t = new cc.Touch();
    t.setTouchInfo(0, 5000, 5000);
    assert.equal(button.ccTouchBegan(t, 5), false);
    assert.equal(button.ccTouchBegan(t, undefined), false);
});

test("a Control member works on an edit box", function () {
    var box = cc.EditBox.create(size, bg());
    box.setEnabled(false);
    assert.equal(box.getState(), 4);
    assert.equal(cc.Control.prototype.isEnabled.call(box), false);
});

test("objects made by new or create and kept by nothing lose their natives at the frame's end", function () {
    var control = new cc.Control();
    var view = cc.ScrollView.create();
    __testHost.frames(1);
    assert.equal(message(function () { control.isEnabled(); }), "Invalid Native Object");
    assert.equal(message(function () { view.getViewSize(); }), "Invalid Native Object");
});

test("ctor binds a new native to a script's own object, ignoring its arguments", function () {
    var mine = Object.create(cc.ControlButton.prototype);
    mine.ctor(1, 2, 3);
    assert.equal(mine.isEnabled(), false, "the plain constructor ran, not init");
    assert.equal(mine.getCurrentTitle(), null);
});

test("Scale9Sprite: a file and a rect are the file's rect; one file initialises", function () {
    var part = cc.Scale9Sprite.create(sheet, {x: 0, y: 0, width: 30, height: 20});
    assert.deepEqual(part.getOriginalSize(), {width: 30, height: 20});
    var whole = cc.Scale9Sprite.create({x: 4, y: 4, width: 8, height: 8}, sheet);
    assert.deepEqual(whole.getOriginalSize(), {width: 128, height: 128});
    assert.deepEqual(whole.getCapInsets(), {x: 4, y: 4, width: 8, height: 8});
    assert.equal(new cc.Scale9Sprite().initWithFile(sheet), true);
    assert.equal(new cc.Scale9Sprite().initWithFile("no-such-file.png"), false);
    assert.equal(cc.Scale9Sprite.create("no-such-file.png"), null);
    assert(part.resizableSpriteWithCapInsets({x: 1, y: 1, width: 2, height: 2}) instanceof cc.Scale9Sprite);
});

test("ScrollView and TableView results", function () {
    var plain = cc.ScrollView.create();
    assert.deepEqual(plain.getViewSize(), {width: 200, height: 200});
    var sized = cc.ScrollView.create(size);
    assert(sized.getContainer() instanceof cc.Layer, "its own container");
    assert.equal(new cc.ScrollView().getContainer(), null);
    var colour = cc.LayerColor.create();
    sized.setContainer(colour);
    assert.equal(sized.getContainer(), colour);
    assert(sized.getContainer() instanceof cc.LayerColor);

    var node = cc.Node.create();
    sized.addChild(node, 2, 7);
    assert.equal(node.getZOrder(), 2);
    assert.equal(node.getTag(), 7);
    assert.equal(node.getParent(), colour);
    sized.setZoomScale(0.5);
    sized.setZoomScale(0.5, true);
    assert.equal(sized.getZoomScale(), 1, "the scale bounds are 1");
    sized.setContentSize({width: 400, height: 400});
    sized.setContentOffset({x: -20, y: -30});
    assert.deepEqual(sized.getContentOffset(), {x: -20, y: -30});

    var cell = new cc.TableViewCell();
    cell.setIdx(3);
    assert.equal(cell.getObjectID(), 3);
    cell.reset();
    assert.equal(cell.getIdx(), 4294967295);
    var table = new cc.TableView();
    table.initWithViewSize(size);
    assert.equal(table.cellAtIndex(3), null);
    assert.equal(table.dequeueCell(), null);
    assert.equal(table.getVerticalFillOrder(), 1);
});

test("EditBox: empty texts are null, numbers are text, backgrounds default to the normal one", function () {
    var normal = bg();
    var box = cc.EditBox.create(size, normal);
    assert.equal(box.getText(), null);
    assert.equal(box.getPlaceHolder(), null);
    box.setText(12);
    assert.equal(box.getText(), "12");
    box.setPlaceHolder("name");
    assert.equal(box.getPlaceHolder(), "name");
    box.setMaxLength(5);
    assert.equal(box.getMaxLength(), 5);
    box.setPosition({x: 5, y: 6});
    assert.equal(box.getPositionX(), 5);
    assert.equal(box.getBackgroundSpriteForState(2), normal);
    assert.equal(box.getBackgroundSpriteForState(4), normal);
});

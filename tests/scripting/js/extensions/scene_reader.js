// Scene documents loaded by a script: cc._Reader.create and load, the owner's and the document's
// callback and outlet lists, a timeline played to its completion callback, and the members'
// messages by case.
__testHost.openView();
var director = cc.Director.getInstance();
var INVALID = "Invalid Native Object", ERR = "Error processing arguments";

function names(array) {
    return array.map(function (s) { return String(s); });
}
// [call, expected message, the log lines it leaves that match jsb's failure lines]
function checkTable(rows) {
    __testHost.logLines();
    rows.forEach(function (row, i) {
        assert.throws(row[0], row[1], "case " + i);
        var lines = __testHost.logLines().filter(function (l) { return /jsb: ERROR|Invalid Native|Error processing/.test(l); });
        var named = lines.filter(function (l) { return /Function:/.test(l); }).map(function (l) {
            return l.replace(/.*Function: /, "");
        });
        assert.deepEqual(named, row[2], "case " + i + " logs");
    });
}

test("create makes a reader over the library that knows the script layer", function () {
    var first = cc._Reader.create(), second = cc._Reader.create();
    assert(first instanceof cc._Reader && second instanceof cc._Reader);
    assert.notEqual(first, second);
    var owner = new cc.Node();
    var root = second.load("jsscene", owner);
    // The script layer has no class of its own: its object is a node's.
    assert(root instanceof cc.Node, "the empty class name is the script layer");
    assert.equal(root.getContentSize().width, 320);
});

test("the owner's and the document's lists as the script reads them back", function () {
    var reader = cc._Reader.create(), owner = new cc.Node();
    var root = reader.load("jsscene.ccbi", owner, {width: 640, height: 480});
    assert.deepEqual(names(reader.getOwnerCallbackNames()), ["onStart:", "onPress"]);
    var nodes = reader.getOwnerCallbackNodes();
    assert(nodes[0] instanceof cc.MenuItemImage && nodes[1] instanceof cc.ControlButton);
    assert.deepEqual(names(reader.getOwnerOutletNames()), ["hero"]);
    assert(reader.getOwnerOutletNodes()[0] instanceof cc.Sprite);
    var manager = reader.getActionManager();
    assert(manager instanceof cc.AnimationManager);
    assert.equal(manager.getDocumentControllerName(), "SceneController");
    assert.deepEqual(names(manager.getDocumentOutletNames()), ["title"]);
    assert(manager.getDocumentOutletNodes()[0] instanceof cc.LabelTTF);
    assert.deepEqual(names(manager.getDocumentCallbackNames()), ["onHelp"]);
    assert.deepEqual(names(manager.getKeyframeCallbacks()), ["1:onFaded"]);
    assert.equal(reader.getNodesWithAnimationManagers()[0], root);
    assert.equal(reader.getAnimationManagersForNodes()[0], manager);
    assert.equal(manager.getRootNode(), root);
    assert.deepEqual(manager.getRootContainerSize(), {width: 640, height: 480});
    // A script-controlled document does not play its auto-play sequence.
    assert.equal(manager.getAutoPlaySequenceId(), 0);
    assert.equal(manager.getRunningSequenceName(), null);
    assert.equal(manager.getSequences().length, 2);
});

test("a timeline plays to its end and calls the completion callback on its target", function () {
    var reader = cc._Reader.create(), owner = new cc.Node();
    var scene = cc._Reader.loadScene.call(reader, "jsscene", owner);
    assert(scene instanceof cc.Scene);
    // The reader lives to the end of the frame: its lists are read at once.
    var manager = reader.getActionManager(), hero = reader.getOwnerOutletNodes()[0];
    director.runWithScene(scene);
    __testHost.frames(1);
    var target = {name: "target"}, calls = [];
    assert.equal(manager.setCompletedAnimationCallback(target, function () {
        calls.push([this.name, manager.getLastCompletedSequenceName(), manager.getRunningSequenceName()]);
    }), true);
    manager.setCallFuncForJSCallbackNamed(new cc.CallFunc(), "1:onFaded");
    manager.runAnimationsForSequenceNamed("fade");
    assert.equal(manager.getRunningSequenceName(), "fade");
    __testHost.frames(2);
    assert(hero.getOpacity() < 255);
    __testHost.shrinkingGC();
    __testHost.frames(30);
    assert.deepEqual(calls, [["target", "fade", null]]);
    assert.equal(hero.getOpacity(), 255);
    assert.equal(manager.getLastCompletedSequenceName(), "fade");
    // Any value converts to the name: the number 3 runs the sequence named "3".
    manager.runAnimationsForSequenceNamedTweenDuration(3, 0);
    assert.equal(manager.getRunningSequenceName(), "3");
    __testHost.frames(10);
    assert.equal(calls.length, 2);
    // With a target alone the callback calls nothing.
    manager.setCompletedAnimationCallback(target);
    manager.runAnimationsForSequenceIdTweenDuration(1, 0);
    __testHost.frames(10);
    assert.equal(calls.length, 2);
    director.popScene();
    __testHost.frames(1);
});

test("readers: paths, empty lists, reads without data and loads that find nothing", function () {
    var reader = new cc._Reader();
    assert.equal(reader.getCCBRootPath(), null);
    reader.setCCBRootPath("ui/");
    assert.equal(reader.getCCBRootPath(), "ui/");
    assert.equal(new cc._Reader(reader).getCCBRootPath(), "ui/", "the copy takes the root path");
    assert.deepEqual(new cc._Reader().getOwnerCallbackNames(), []);
    assert.deepEqual(new cc._Reader().getOwnerOutletNodes(), []);
    assert.equal(new cc._Reader().readUTF8(), null, "a reader without data reads nothing");
    assert(reader.getActionManager() instanceof cc.AnimationManager);
    var other = new cc.AnimationManager();
    reader.setActionManager(other);
    assert.equal(reader.getActionManager(), other);
    reader.addOwnerOutletName("extra");
    reader.addOwnerOutletNode(new cc.Node());
    assert.deepEqual(names(reader.getOwnerOutletNames()), ["extra"]);
    var fresh = cc._Reader.create();
    assert.equal(fresh.load("nowhere"), null);
    assert.equal(fresh.load("version4"), null);
    assert.equal(fresh.load("jsscene.cut40"), null);
    cc._Reader.setResolutionScale(1);
});

test("the reader's members and the glue refuse what they cannot use", function () {
    var reader = cc._Reader.create(), node = new cc.Node();
    checkTable([
        [function () { reader.load("jsscene", null); }, INVALID, ["js_tessera_CCBReader_readNodeGraphFromFile"]],
        [function () { reader.load("jsscene", {}); }, INVALID, ["js_tessera_CCBReader_readNodeGraphFromFile"]],
        [function () { reader.load("jsscene", node, null); }, ERR,
         ["jsval_to_ccsize", "js_tessera_CCBReader_readNodeGraphFromFile"]],
        [function () { reader.load("a", node, {width: 1, height: 1}, 4); }, "wrong number of arguments", []],
        [function () { reader.load(); }, "wrong number of arguments", []],
        [function () { cc._Reader.prototype.load.call(node, "jsscene"); }, INVALID,
         ["js_tessera_CCBReader_readNodeGraphFromFile"]],
        [function () { cc._Reader.loadScene("jsscene"); }, INVALID,
         ["js_tessera_CCBReader_createSceneWithNodeGraphFromFile"]],
        [function () { new cc._Reader(node, 5); }, "wrong number of arguments", []],
        [function () { new cc._Reader(1, 2, 3, 4, 5); }, "wrong number of arguments", []],
        [function () { new cc._Reader(node); }, INVALID, ["js_tessera_extension_CCBReader_constructor"]],
        [function () { new cc._Reader(reader, node); }, INVALID, ["js_tessera_extension_CCBReader_constructor"]],
        [function () { cc._Reader.setResolutionScale(); }, "wrong number of arguments", []],
        [function () { reader.readSoundKeyframesForSeq({}); }, INVALID,
         ["js_tessera_extension_CCBReader_readSoundKeyframesForSeq"]],
        [function () { reader.readCallbackKeyframesForSeq(5); }, ERR,
         ["js_tessera_extension_CCBReader_readCallbackKeyframesForSeq"]],
        [function () { reader.setActionManager(node); }, INVALID, ["js_tessera_extension_CCBReader_setAnimationManager"]],
        [function () { reader.addOwnerOutletNode(); }, "wrong number of arguments: 0, was expecting 1", []],
    ]);
});

test("the animation manager's members by case", function () {
    var manager = new cc.AnimationManager(), node = new cc.Node();
    assert.equal(manager.getRunningSequenceName(), null);
    assert.equal(manager.getLastCompletedSequenceName(), null);
    assert.equal(manager.getRootNode(), null);
    assert.deepEqual(manager.getSequences(), []);
    assert.equal(manager.getDelegate(), null);
    manager.setRootNode(node);
    assert.equal(manager.getRootNode(), node);
    manager.setAutoPlaySequenceId(4);
    assert.equal(manager.getAutoPlaySequenceId(), 4);
    manager.addDocumentOutletName("a");
    manager.addDocumentOutletNode(node);
    manager.addDocumentCallbackName("b");
    manager.addDocumentCallbackNode(node);
    assert.deepEqual(names(manager.getDocumentOutletNames()), ["a"]);
    assert.equal(manager.getDocumentCallbackNodes()[0], node);
    manager.setRootContainerSize({width: 10, height: 20});
    assert.deepEqual(manager.getContainerSize(node), {width: 0, height: 0});
    manager.setDocumentControllerName("Ctl");
    assert.equal(manager.getDocumentControllerName(), "Ctl");
    manager.addNode(node, null);
    manager.addNode(node, {position: 1});
    manager.setBaseValue(node, node, "position");
    manager.moveAnimationsFromNode(node, new cc.Node());
    manager.setSequences([1, "two", node]);
    // Elements that are no sequences are never run.
    manager.runAnimationsForSequenceNamed("two");
    assert.equal(manager.getRunningSequenceName(), null);
    assert.equal(manager.init(), true);
    manager.debug();
    assert.equal(manager.actionForSoundChannel.length, 1);
    checkTable([
        [function () { manager.setCallFuncForJSCallbackNamed(new cc.CallFunc()); },
         "wrong number of arguments: 1, was expecting 2", []],
        [function () { manager.setCallFuncForJSCallbackNamed({}, "1:a"); }, INVALID,
         ["js_tessera_extension_CCBAnimationManager_setCallFunc"]],
        [function () { manager.setBaseValue(5, {}, "x"); }, INVALID,
         ["js_tessera_extension_CCBAnimationManager_setBaseValue"]],
        [function () { manager.setDelegate(node); }, INVALID, ["js_tessera_extension_CCBAnimationManager_setDelegate"]],
        [function () { manager.actionForCallbackChannel({}); }, INVALID,
         ["js_tessera_extension_CCBAnimationManager_actionForCallbackChannel"]],
        [function () { manager.getContainerSize(null); }, ERR,
         ["js_tessera_extension_CCBAnimationManager_getContainerSize"]],
        [function () { manager.setCompletedAnimationCallback(); }, "wrong number of arguments", []],
        [function () { cc.AnimationManager.prototype.setCompletedAnimationCallback.call(node, {}, function () {}); },
         INVALID, ["js_tessera_CCBAnimationManager_setCompletedAnimationCallback"]],
        [function () { cc.AnimationManager.prototype.getRootNode.call(node); }, INVALID,
         ["js_tessera_extension_CCBAnimationManager_getRootNode"]],
    ]);
});

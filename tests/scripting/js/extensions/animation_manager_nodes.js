// The animation manager of a loaded document watches its nodes and its root without holding them:
// a node or root that has gone is not animated, and nothing it left behind is used.
__testHost.openView();
var director = cc.Director.getInstance();
var INVALID = "Invalid Native Object";

test("the animation manager watches its nodes and root: a node or root that has gone is not animated", function () {
    var reader = cc._Reader.create(), owner = new cc.Node();
    var scene = cc._Reader.loadScene.call(reader, "jsscene", owner);
    var manager = reader.getActionManager(), hero = reader.getOwnerOutletNodes()[0];
    // A node outside the document keeps the manager.
    var holder = new cc.Node();
    holder.retain();
    holder.setUserObject(manager);
    director.runWithScene(scene);
    __testHost.frames(1);
    assert(director.getRunningScene() === scene, "the document's scene runs");
    manager.runAnimationsForSequenceNamed("fade");
    __testHost.frames(2);
    // The animated node leaves the running timeline and ends.
    hero.getParent().removeChild(hero, true);
    __testHost.frames(1);
    __testHost.shrinkingGC();
    assert.throws(function () { hero.getTag(); }, INVALID, "the node has gone");
    var fresh = [];
    // New nodes, one perhaps where the old one was: none is taken for it.
    for (var i = 0; i < 50; i++) {
        fresh.push(new cc.Sprite());
        fresh[i].retain();
    }
    manager.runAnimationsForSequenceNamed("fade");
    __testHost.frames(40);
    assert.equal(manager.getLastCompletedSequenceName(), "fade");
    fresh.forEach(function (s) {
        assert.equal(s.getOpacity(), 255);
        assert.equal(s.getNumberOfRunningActions(), 0);
        s.release();
    });
    // The root goes with its scene while a script keeps the manager.
    director.replaceScene(cc.Scene.create());
    __testHost.drawFrame(0);
    scene = reader = null;
    __testHost.frames(1);
    __testHost.shrinkingGC();
    assert.equal(manager.getRootNode(), null);
    manager.runAnimationsForSequenceNamed("fade");
    assert.equal(manager.getRunningSequenceName(), null);
    holder.release();
});

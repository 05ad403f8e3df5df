// Every transition class as scripts see it: its parent, how it constructs, its methods in table
// order with their declared lengths, its static functions, and the order in which "cc" got them.

require("class_surface.js");

var classes = [
    ["TransitionScene", "Scene", S, "draw/0 finish/0 initWithDuration/2 cleanup/0 hideOutShowIn/0 ctor/0", "create/2"],
    ["TransitionEaseScene", null, R, "easeActionWithAction/1", ""],
    ["TransitionMoveInL", "TransitionScene", S, "action/0 easeActionWithAction/1 initScenes/0 ctor/0", "create/2"],
    ["TransitionMoveInB", "TransitionMoveInL", S, "initScenes/0 ctor/0", "create/2"],
    ["TransitionMoveInT", "TransitionMoveInL", S, "initScenes/0 ctor/0", "create/2"],
    ["TransitionMoveInR", "TransitionMoveInL", S, "initScenes/0 ctor/0", "create/2"],
    ["TransitionRotoZoom", "TransitionScene", S, "", "create/2"],
    ["TransitionSceneOriented", "TransitionScene", S, "initWithDuration/3 ctor/0", "create/3"],
    ["TransitionFlipX", "TransitionSceneOriented", S, "", "create/2"],
    ["TransitionProgress", "TransitionScene", S, "", "create/2"],
    ["TransitionProgressVertical", "TransitionProgress", P, "", "create/2"],
    ["TransitionFlipAngular", "TransitionSceneOriented", S, "", "create/2"],
    ["TransitionZoomFlipAngular", "TransitionSceneOriented", S, "", "create/2"],
    ["TransitionFadeTR", "TransitionScene", S, "easeActionWithAction/1 actionWithSize/1 ctor/0", "create/2"],
    ["TransitionFadeBL", "TransitionFadeTR", S, "actionWithSize/1 ctor/0", "create/2"],
    ["TransitionFadeDown", "TransitionFadeTR", S, "actionWithSize/1 ctor/0", "create/2"],
    ["TransitionProgressHorizontal", "TransitionProgress", P, "", "create/2"],
    ["TransitionSplitCols", "TransitionScene", S, "action/0 easeActionWithAction/1 ctor/0", "create/2"],
    ["TransitionShrinkGrow", "TransitionScene", S, "easeActionWithAction/1 ctor/0", "create/2"],
    ["TransitionJumpZoom", "TransitionScene", S, "", "create/2"],
    ["TransitionFlipY", "TransitionSceneOriented", S, "", "create/2"],
    ["TransitionTurnOffTiles", "TransitionScene", S, "easeActionWithAction/1 ctor/0", "create/2"],
    ["TransitionSplitRows", "TransitionSplitCols", S, "action/0 ctor/0", "create/2"],
    ["TransitionProgressRadialCCW", "TransitionProgress", P, "", "create/2"],
    ["TransitionPageTurn", "TransitionScene", S, "actionWithSize/1 initWithDuration/3 ctor/0", "create/3"],
    ["TransitionFade", "TransitionScene", S, "initWithDuration/2 ctor/0", "create/2"],
    ["TransitionZoomFlipX", "TransitionSceneOriented", S, "", "create/2"],
    ["TransitionCrossFade", "TransitionScene", S, "draw/0 ctor/0", "create/2"],
    ["TransitionSlideInL", "TransitionScene", S, "action/0 easeActionWithAction/1 initScenes/0 ctor/0", "create/2"],
    ["TransitionSlideInT", "TransitionSlideInL", S, "action/0 initScenes/0 ctor/0", "create/2"],
    ["TransitionProgressInOut", "TransitionProgress", P, "", "create/2"],
    ["TransitionZoomFlipY", "TransitionSceneOriented", S, "", "create/2"],
    ["TransitionFadeUp", "TransitionFadeTR", S, "actionWithSize/1 ctor/0", "create/2"],
    ["TransitionProgressOutIn", "TransitionProgress", P, "", "create/2"],
    ["TransitionProgressRadialCW", "TransitionProgress", P, "", "create/2"],
    ["TransitionSlideInR", "TransitionSlideInL", S, "action/0 initScenes/0 ctor/0", "create/2"],
    ["TransitionSlideInB", "TransitionSlideInL", S, "action/0 initScenes/0 ctor/0", "create/2"],
];

test("each class: parent, methods in order with their lengths, static functions", function () {
    checkSurface(classes);
});

test("the three constructor kinds", function () {
    checkConstructors(classes);
});

test("cc receives the transition classes in the core list's order", function () {
    checkOrder(classes);
});

test("create gives an object of the class itself, down the prototype chain to the scene", function () {
    var scene = cc.Scene.create();
    classes.forEach(function (c) {
        var klass = cc[c[0]];
        if (!klass.create) {
            return;
        }
        var made = c[4] === "create/3" ? klass.create(1, scene, c[0] === "TransitionPageTurn" ? false : 0)
                                       : klass.create(1, scene);
        assert.equal(Object.getPrototypeOf(made), klass.prototype, c[0]);
        assert(made instanceof cc.TransitionScene && made instanceof cc.Scene && made instanceof cc.Node, c[0]);
    });
});

// Every action class as scripts see it: its parent, how it constructs, its methods in table order
// with their declared lengths, its static functions, and the order in which "cc" received them.

require("class_surface.js");

// class, parent, constructor (refusing | plain: arguments ignored | strict: none accepted),
// methods "name/length ...", statics
var LEAF_EASE = "clone/0 update/1 reverse/0 ctor/0";
var classes = [
    ["Action", null, R, "startWithTarget/1 setOriginalTarget/1 clone/0 getOriginalTarget/0 stop/0 update/1 " +
        "getTarget/0 step/1 setTag/1 getTag/0 setTarget/1 isDone/0 reverse/0", ""],
    ["FiniteTimeAction", "Action", R, "clone/0 setDuration/1 reverse/0 getDuration/0", ""],
    ["ActionInstant", "FiniteTimeAction", R, "step/1 clone/0 reverse/0 isDone/0 update/1", ""],
    ["Hide", "ActionInstant", S, "clone/0 reverse/0 update/1 ctor/0", "create/0"],
    ["ActionInterval", "FiniteTimeAction", R, "startWithTarget/1 setAmplitudeRate/1 initWithDuration/1 clone/0 " +
        "getAmplitudeRate/0 step/1 getElapsed/0 isDone/0 reverse/0", ""],
    ["MoveBy", "ActionInterval", P, "startWithTarget/1 clone/0 reverse/0 initWithDuration/2 update/1 ctor/0", "create/2"],
    ["MoveTo", "MoveBy", P, "startWithTarget/1 clone/0 initWithDuration/2 ctor/0", "create/2"],
    ["JumpBy", "ActionInterval", P, "startWithTarget/1 clone/0 reverse/0 initWithDuration/4 update/1 ctor/0", "create/4"],
    ["ActionEase", "ActionInterval", R, "startWithTarget/1 reverse/0 clone/0 stop/0 update/1 initWithAction/1 " +
        "getInnerAction/0", ""],
    ["EaseBounce", "ActionEase", R, "bounceTime/1 clone/0 reverse/0", ""],
    ["EaseBounceIn", "EaseBounce", P, LEAF_EASE, "create/1"],
    ["EaseElastic", "ActionEase", R, "clone/0 initWithAction/1 setPeriod/1 getPeriod/0 reverse/0", ""],
    ["EaseElasticOut", "EaseElastic", P, LEAF_EASE, "create/1"],
    ["EaseBackOut", "ActionEase", P, LEAF_EASE, "create/1"],
    ["Spawn", "ActionInterval", P, "startWithTarget/1 reverse/0 clone/0 stop/0 update/1 initWithTwoActions/2 ctor/0", ""],
    ["SkewTo", "ActionInterval", S, "startWithTarget/1 reverse/0 initWithDuration/3 clone/0 update/1 ctor/0", "create/3"],
    ["SkewBy", "SkewTo", P, "startWithTarget/1 clone/0 reverse/0 initWithDuration/3 ctor/0", "create/3"],
    ["FadeIn", "ActionInterval", P, "clone/0 update/1 reverse/0 ctor/0", "create/1"],
    ["EaseSineInOut", "ActionEase", P, LEAF_EASE, "create/1"],
    ["EaseElasticInOut", "EaseElastic", P, LEAF_EASE, "create/1"],
    ["Show", "ActionInstant", S, "clone/0 reverse/0 update/1 ctor/0", "create/0"],
    ["FadeOut", "ActionInterval", P, "clone/0 update/1 reverse/0 ctor/0", "create/1"],
    ["CallFunc", "ActionInstant", S, "execute/0 reverse/0 clone/0 update/1 getTargetCallback/0 " +
        "setTargetCallback/1 ctor/0", ""],
    ["EaseRateAction", "ActionEase", R, "clone/0 setRate/1 initWithAction/2 getRate/0 reverse/0", ""],
    ["EaseIn", "EaseRateAction", P, LEAF_EASE, "create/2"],
    ["EaseExponentialInOut", "ActionEase", P, LEAF_EASE, "create/1"],
    ["EaseBackInOut", "ActionEase", P, LEAF_EASE, "create/1"],
    ["EaseExponentialOut", "ActionEase", P, LEAF_EASE, "create/1"],
    ["DelayTime", "ActionInterval", P, "clone/0 update/1 reverse/0 ctor/0", "create/1"],
    ["EaseElasticIn", "EaseElastic", P, LEAF_EASE, "create/1"],
    ["FlipX", "ActionInstant", S, "initWithFlipX/1 clone/0 reverse/0 update/1 ctor/0", "create/1"],
    ["FlipY", "ActionInstant", S, "initWithFlipY/1 clone/0 reverse/0 update/1 ctor/0", "create/1"],
    ["FadeTo", "ActionInterval", P, "startWithTarget/1 clone/0 reverse/0 initWithDuration/2 update/1 ctor/0", "create/2"],
    ["Repeat", "ActionInterval", P, "setInnerAction/1 startWithTarget/1 reverse/0 clone/0 stop/0 update/1 " +
        "initWithAction/2 getInnerAction/0 isDone/0 ctor/0", "create/2"],
    ["Place", "ActionInstant", S, "reverse/0 clone/0 initWithPosition/1 update/1 ctor/0", "create/1"],
    ["EaseBounceOut", "EaseBounce", P, LEAF_EASE, "create/1"],
    ["TintBy", "ActionInterval", P, "startWithTarget/1 clone/0 reverse/0 initWithDuration/4 update/1 ctor/0", "create/4"],
    ["Blink", "ActionInterval", P, "startWithTarget/1 reverse/0 initWithDuration/2 clone/0 stop/0 update/1 ctor/0",
        "create/2"],
    ["JumpTo", "JumpBy", P, "startWithTarget/1 clone/0 reverse/0 ctor/0", "create/4"],
    ["TargetedAction", "ActionInterval", S, "startWithTarget/1 reverse/0 setForcedTarget/1 clone/0 initWithTarget/2 " +
        "stop/0 update/1 getForcedTarget/0 ctor/0", "create/2"],
    ["RepeatForever", "ActionInterval", S, "setInnerAction/1 startWithTarget/1 reverse/0 clone/0 step/1 " +
        "initWithAction/1 getInnerAction/0 isDone/0 ctor/0", "create/1"],
    ["TintTo", "ActionInterval", P, "startWithTarget/1 clone/0 reverse/0 initWithDuration/4 update/1 ctor/0", "create/4"],
    ["ToggleVisibility", "ActionInstant", S, "clone/0 reverse/0 update/1 ctor/0", "create/0"],
    ["RotateTo", "ActionInterval", P, "startWithTarget/1 clone/0 reverse/0 initWithDuration/2 update/1 ctor/0", "create/2"],
    ["ScaleTo", "ActionInterval", P, "startWithTarget/1 clone/0 reverse/0 initWithDuration/2 update/1 ctor/0", "create/2"],
    ["BezierBy", "ActionInterval", P, "startWithTarget/1 clone/0 reverse/0 initWithDuration/2 update/1 ctor/0", ""],
    ["BezierTo", "BezierBy", P, "startWithTarget/1 clone/0 reverse/0 initWithDuration/2 ctor/0", ""],
    ["ActionManager", null, S, "getActionByTag/2 removeActionByTag/2 removeAllActions/0 addAction/3 resumeTarget/1 " +
        "getNumberOfRunningActionsInTarget/1 removeAllActionsFromTarget/1 resumeTargets/1 removeAction/1 " +
        "pauseTarget/1 pauseAllRunningActions/0 ctor/0", ""],
    ["EaseBackIn", "ActionEase", P, LEAF_EASE, "create/1"],
    ["Follow", "Action", S, "reverse/0 clone/0 initWithTarget/1 stop/0 setBoudarySet/1 step/1 isDone/0 " +
        "isBoundarySet/0 ctor/0", "create/1"],
    ["EaseInOut", "EaseRateAction", P, LEAF_EASE, "create/2"],
    ["ScaleBy", "ScaleTo", P, "startWithTarget/1 clone/0 reverse/0 ctor/0", "create/2"],
    ["EaseExponentialIn", "ActionEase", P, LEAF_EASE, "create/1"],
    ["EaseOut", "EaseRateAction", P, LEAF_EASE, "create/2"],
    ["EaseSineOut", "ActionEase", P, LEAF_EASE, "create/1"],
    ["RotateBy", "ActionInterval", P, "startWithTarget/1 clone/0 reverse/0 initWithDuration/2 update/1 ctor/0", "create/2"],
    ["Sequence", "ActionInterval", P, "startWithTarget/1 reverse/0 clone/0 stop/0 update/1 initWithTwoActions/2 ctor/0", ""],
    ["EaseBounceInOut", "EaseBounce", P, LEAF_EASE, "create/1"],
    ["EaseSineIn", "ActionEase", P, LEAF_EASE, "create/1"],
    ["Speed", "Action", S, "setInnerAction/1 startWithTarget/1 getSpeed/0 clone/0 stop/0 step/1 setSpeed/1 " +
        "initWithAction/2 getInnerAction/0 isDone/0 reverse/0 ctor/0", "create/2"],
];

test("each class: parent, methods in order with their lengths, static functions", function () {
    checkSurface(classes);
});

test("the three constructor kinds", function () {
    checkConstructors(classes);
});

test("cc receives the action classes in the core list's order", function () {
    checkOrder(classes);
});

test("a script subclass gets its own native through ctor", function () {
    function Nudge() { this.ctor(); }
    Nudge.prototype = Object.create(cc.MoveBy.prototype);
    var nudge = new Nudge();
    assert.equal(nudge.initWithDuration(2, {x: 10, y: 0}), true);
    assert.equal(nudge.getDuration(), 2);
    class Shy extends cc.FadeTo {}
    var shy = new Shy();
    assert(shy instanceof Shy);
    assert.equal(shy.initWithDuration(1, 300), true);
    assert.equal(shy.getDuration(), 1);
});

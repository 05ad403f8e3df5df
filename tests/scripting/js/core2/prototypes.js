// Each class of the drawing and effect group, in the order cc receives them: its parent, its
// constructor kind, its own prototype methods and static functions in table order with their
// declared lengths (the smallest accepted count).
require("class_surface.js");
assert(__testHost.openView(), "a headless GL view");

var classes = [
    ["AtlasNode", "NodeRGBA", S,
     "draw/0 updateAtlasValues/0 initWithTexture/4 setColor/1 setOpacity/1 getTexture/0 setTextureAtlas/1 " +
     "getTextureAtlas/0 setOpacityModifyRGB/1 getQuadsToDraw/0 setTexture/1 getColor/0 initWithTileFile/4 " +
     "isOpacityModifyRGB/0 setQuadsToDraw/1 ctor/0", "create/4"],
    ["LabelAtlas", "AtlasNode", S, "setString/1 initWithString/2 updateAtlasValues/0 getString/0 ctor/0", "_create/2"],
    ["GLProgram", null, S,
     "getFragmentShaderLog/0 addAttribute/2 setUniformLocationWithMatrix4fv/3 getUniformLocationForName/1 use/0 " +
     "getVertexShaderLog/0 initWithString/2 init/2 setUniformsForBuiltins/0 setUniformLocationWith3i/4 " +
     "setUniformLocationWith3iv/3 updateUniforms/0 setUniformLocationWith4iv/3 link/0 " +
     "setUniformLocationWith2iv/3 reset/0 setUniformLocationWith4i/5 setUniformLocationI32/2 " +
     "setUniformLocationWith2i/3 ctor/0", ""],
    ["RenderTexture", "Node", S,
     "clearStencil/1 draw/0 listenToForeground/1 getClearDepth/0 getClearStencil/0 end/0 setClearStencil/1 " +
     "initWithWidthAndHeight/3 visit/0 getSprite/0 isAutoDraw/0 setClearFlags/1 begin/0 saveToFile/1 " +
     "setAutoDraw/1 setClearColor/1 endToLua/0 beginWithClear/4 clearDepth/1 getClearColor/0 " +
     "listenToBackground/1 clear/4 getClearFlags/0 newImage/0 setClearDepth/1 setSprite/1 ctor/0", "create/2"],
    ["ClippingNode", "Node", R,
     "isInverted/0 visit/0 setInverted/1 setStencil/1 getAlphaThreshold/0 init/0 getStencil/0 setAlphaThreshold/1",
     "create/0"],
    ["GridBase", null, P,
     "setGridSize/1 calculateVertexPoints/0 afterDraw/1 beforeDraw/0 isTextureFlipped/0 getGridSize/0 getStep/0 " +
     "set2DProjection/0 setStep/1 setTextureFlipped/1 blit/0 setActive/1 getReuseGrid/0 initWithSize/1 " +
     "setReuseGrid/1 isActive/0 reuse/0 ctor/0", "create/1"],
    ["TiledGrid3D", "GridBase", S, "calculateVertexPoints/0 reuse/0 blit/0 ctor/0", "create/1"],
    ["DrawNode", "Node", S, "draw/0 clear/0 init/0 drawDot/3 drawSegment/4 ctor/0", "create/0"],
    ["Grid3D", "GridBase", S, "calculateVertexPoints/0 reuse/0 blit/0 ctor/0", "create/1"],
    ["ProgressTimer", "NodeRGBA", S,
     "setAnchorPoint/1 draw/0 isReverseDirection/0 setBarChangeRate/1 getPercentage/0 setSprite/1 getType/0 " +
     "getOpacity/0 setOpacity/1 getSprite/0 setMidpoint/1 getMidpoint/0 getColor/0 getBarChangeRate/0 " +
     "setReverseDirection/1 initWithSprite/1 setColor/1 setPercentage/1 setType/1 ctor/0", "create/1"],
    ["MotionStreak", "NodeRGBA", S,
     "reset/0 getOpacity/0 setTexture/1 isOpacityModifyRGB/0 setOpacity/1 getTexture/0 tintWithColor/1 " +
     "setStartingPositionInitialized/1 initWithFade/5 isFastMode/0 setOpacityModifyRGB/1 " +
     "isStartingPositionInitialized/0 setPosition/1 setFastMode/1 ctor/0", "create/5"],
];

test("every class has its table's methods and statics, in order, with their lengths", function () {
    checkSurface(classes);
});

test("the constructors are of their class's kind", function () {
    checkConstructors(classes);
});

test("the classes are registered in the core order", function () {
    checkOrder(classes);
    // Parents before their classes.
    var names = Object.keys(cc);
    classes.forEach(function (c) {
        if (c[1]) assert(names.indexOf(c[1]) < names.indexOf(c[0]), c[0]);
    });
});

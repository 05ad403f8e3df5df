// Each bound class's own prototype methods and static functions, in table order, with their
// declared lengths (the smallest accepted count), and its parent.
function own(object) {
    return Object.getOwnPropertyNames(object).filter(function (n) {
        return typeof object[n] === "function" && n !== "constructor";
    }).map(function (n) { return n + "/" + object[n].length; });
}
function list(text) { return text.split(/\s+/).filter(function (s) { return s.length > 0; }); }

var classes = {
    Texture2D: {
        parent: null,
        methods: "getShaderProgram/0 initWithETCFile/1 getStringForFormat/0 initWithImage/1 " +
            "setShaderProgram/1 getMaxS/0 hasPremultipliedAlpha/0 getPixelsHigh/0 getBitsPerPixelForFormat/0 " +
            "getName/0 initWithString/2 setMaxT/1 drawInRect/1 getContentSize/0 getMaxT/0 " +
            "setAliasTexParameters/0 setAntiAliasTexParameters/0 generateMipmap/0 getPixelFormat/0 " +
            "getContentSizeInPixels/0 getPixelsWide/0 drawAtPoint/1 hasMipmaps/0 initWithPVRFile/1 setMaxS/1 ctor/0 setTexParameters/4",
        statics: "setDefaultAlphaPixelFormat/1 getDefaultAlphaPixelFormat/0 PVRImagesHavePremultipliedAlpha/1",
    },
    SpriteFrame: {
        parent: null,
        methods: "clone/0 setRotated/1 setTexture/1 initWithTexture/2 setRectInPixels/1 getTexture/0 getRect/0 " +
            "setOffsetInPixels/1 getRectInPixels/0 setOriginalSize/1 getOriginalSizeInPixels/0 " +
            "setOriginalSizeInPixels/1 setOffset/1 getOffset/0 isRotated/0 initWithTextureFilename/2 setRect/1 " +
            "getOffsetInPixels/0 getOriginalSize/0 ctor/0 retain/0 release/0",
        statics: "create/2 createWithTexture/2",
    },
    AnimationFrame: {
        parent: null,
        methods: "setSpriteFrame/1 getUserInfo/0 setDelayUnits/1 clone/0 getSpriteFrame/0 getDelayUnits/0 " +
            "setUserInfo/1 initWithSpriteFrame/3 ctor/0",
        statics: "",
    },
    Animation: {
        parent: null,
        methods: "getLoops/0 setFrames/1 getFrames/0 addSpriteFrame/1 setRestoreOriginalFrame/1 clone/1 " +
            "setDelayPerUnit/1 initWithAnimationFrames/3 init/0 initWithSpriteFrames/1 setLoops/1 " +
            "addSpriteFrameWithFile/1 getTotalDelayUnits/0 getDelayPerUnit/0 getRestoreOriginalFrame/0 " +
            "getDuration/0 addSpriteFrameWithTexture/2 ctor/0 retain/0 release/0",
        statics: "create/0",
    },
    Camera: {
        parent: null,
        methods: "locate/0 restore/0 setEye/3 setCenter/3 isDirty/0 init/0 setDirty/1 setUp/3 ctor/0 getCenter/0 getUp/0 getEye/0",
        statics: "getZEye/0",
    },
    Director: {
        parent: null,
        methods: "pause/0 setDelegate/1 setContentScaleFactor/1 getContentScaleFactor/0 getWinSizeInPixels/0 " +
            "getDeltaTime/0 setGLDefaultValues/0 setActionManager/1 setAlphaBlending/1 popToRootScene/0 " +
            "getNotificationNode/0 getWinSize/0 end/0 isSendCleanupToScene/0 getVisibleOrigin/0 mainLoop/0 " +
            "setDepthTest/1 getSecondsPerFrame/0 convertToUI/1 setAccelerometer/1 setDefaultValues/0 init/0 " +
            "setScheduler/1 startAnimation/0 getRunningScene/0 setViewport/0 stopAnimation/0 " +
            "popToSceneStackLevel/1 resume/0 isNextDeltaTimeZero/0 getDelegate/0 setOpenGLView/1 convertToGL/1 " +
            "purgeCachedData/0 getTotalFrames/0 runWithScene/1 setNotificationNode/1 drawScene/0 popScene/0 " +
            "isDisplayStats/0 setProjection/1 getZEye/0 setNextDeltaTimeZero/1 getVisibleSize/0 getScheduler/0 " +
            "pushScene/1 getAnimationInterval/0 isPaused/0 setDisplayStats/1 replaceScene/1 " +
            "setAnimationInterval/1 getActionManager/0",
        statics: "getInstance/0",
    },
    Scene: {
        parent: "Node",
        methods: "init/0 ctor/0",
        statics: "create/0",
    },
    Layer: {
        parent: "Node",
        methods: "keyBackClicked/0 ccTouchBegan/2 isKeyboardEnabled/0 setAccelerometerInterval/1 " +
            "ccTouchesCancelled/2 ccTouchesMoved/2 isSwallowsTouches/0 getTouchMode/0 setAccelerometerEnabled/1 " +
            "init/0 isTouchEnabled/0 ccTouchMoved/2 setTouchEnabled/1 setKeyboardEnabled/1 isKeypadEnabled/0 " +
            "ccTouchesEnded/2 setTouchMode/1 isAccelerometerEnabled/0 ccTouchEnded/2 ccTouchCancelled/2 " +
            "setSwallowsTouches/1 ccTouchesBegan/2 setTouchPriority/1 getTouchPriority/0 setKeypadEnabled/1 " +
            "registerWithTouchDispatcher/0 keyMenuClicked/0 ctor/0",
        statics: "create/0",
    },
    LayerRGBA: {
        parent: "Layer",
        methods: "updateDisplayedColor/1 setColor/1 isCascadeOpacityEnabled/0 getColor/0 getDisplayedOpacity/0 " +
            "setCascadeColorEnabled/1 setOpacity/1 setOpacityModifyRGB/1 setCascadeOpacityEnabled/1 " +
            "updateDisplayedOpacity/1 init/0 getOpacity/0 isOpacityModifyRGB/0 isCascadeColorEnabled/0 " +
            "getDisplayedColor/0 ctor/0",
        statics: "create/0",
    },
    LayerColor: {
        parent: "LayerRGBA",
        methods: "changeWidthAndHeight/2 setColor/1 draw/0 setOpacity/1 init/0 changeWidth/1 setContentSize/1 " +
            "changeHeight/1 ctor/0 setBlendFunc/2",
        statics: "create/0",
    },
    LayerGradient: {
        parent: "LayerColor",
        methods: "getStartColor/0 isCompressedInterpolation/0 getStartOpacity/0 setVector/1 setStartOpacity/1 " +
            "setCompressedInterpolation/1 setEndOpacity/1 getVector/0 init/0 setEndColor/1 getEndColor/0 " +
            "getEndOpacity/0 setStartColor/1 ctor/0",
        statics: "create/0",
    },
    LayerMultiplex: {
        parent: "Layer",
        methods: "initWithArray/1 switchToAndReleaseMe/1 addLayer/1 switchTo/1 ctor/0",
        statics: "create/0",
    },
    Sprite: {
        parent: "NodeRGBA",
        methods: "draw/0 addChild/1 setTexture/1 isFlippedX/0 getTexture/0 setRotationY/1 setRotationX/1 " +
            "setScale/1 setOpacity/1 setDisplayFrameWithAnimationName/2 setScaleX/1 setAnchorPoint/1 " +
            "getBatchNode/0 getOffsetPosition/0 isOpacityModifyRGB/0 updateDisplayedOpacity/1 " +
            "initWithSpriteFrameName/1 setVertexZ/1 reorderChild/2 setTextureRect/1 init/0 isFrameDisplayed/1 " +
            "getAtlasIndex/0 setRotation/1 setDisplayFrame/1 setBatchNode/1 setScaleY/1 initWithTexture/1 " +
            "setTextureAtlas/1 setFlipY/1 setFlipX/1 removeAllChildrenWithCleanup/1 isDirty/0 setAtlasIndex/1 " +
            "updateDisplayedColor/1 setDirty/1 isTextureRectRotated/0 sortAllChildren/0 getTextureRect/0 " +
            "ignoreAnchorPointForPosition/1 setColor/1 getTextureAtlas/0 initWithSpriteFrame/1 removeChild/2 " +
            "updateTransform/0 isFlippedY/0 setOpacityModifyRGB/1 setVertexRect/1 setSkewX/1 setSkewY/1 " +
            "setVisible/1 ctor/0 setPosition/1 setBlendFunc/2",
        statics: "create/0 createWithTexture/1 createWithSpriteFrameName/1 createWithSpriteFrame/1",
    },
    SpriteBatchNode: {
        parent: "Node",
        methods: "appendChild/1 reorderBatch/1 addChild/1 visit/0 setTexture/1 removeChildAtIndex/2 " +
            "removeSpriteFromAtlas/1 atlasIndexForChild/2 getTexture/0 increaseAtlasCapacity/0 init/0 " +
            "insertChild/2 lowestAtlasIndexInChild/1 draw/0 initWithTexture/2 setTextureAtlas/1 " +
            "removeAllChildrenWithCleanup/1 sortAllChildren/0 reorderChild/2 rebuildIndexInOrder/2 " +
            "getTextureAtlas/0 getDescendants/0 removeChild/2 highestAtlasIndexInChild/1 ctor/0 setBlendFunc/2",
        statics: "create/1 createWithTexture/1",
    },
    LabelTTF: {
        parent: "Sprite",
        methods: "enableShadow/3 setDimensions/1 getFontSize/0 getString/0 setTextDefinition/1 setFontName/1 " +
            "getHorizontalAlignment/0 initWithStringAndTextDefinition/2 setString/1 initWithString/3 init/0 " +
            "setFontFillColor/1 enableStroke/2 getDimensions/0 setVerticalAlignment/1 setFontSize/1 " +
            "getVerticalAlignment/0 getTextDefinition/0 getFontName/0 setHorizontalAlignment/1 " +
            "disableShadow/0 disableStroke/0 ctor/0",
        statics: "create/0 createWithFontDefinition/2",
    },
    LabelBMFont: {
        parent: "SpriteBatchNode",
        methods: "setAnchorPoint/1 createFontChars/0 getString/0 setScale/1 setOpacity/1 " +
            "setCascadeOpacityEnabled/1 getFntFile/0 updateLabel/0 setWidth/1 isOpacityModifyRGB/0 " +
            "isCascadeOpacityEnabled/0 setString/1 initWithString/2 setCascadeColorEnabled/1 " +
            "setOpacityModifyRGB/1 updateDisplayedOpacity/1 init/0 setFntFile/1 getOpacity/0 " +
            "setLineBreakWithoutSpace/1 setScaleY/1 setScaleX/1 getColor/0 getDisplayedOpacity/0 " +
            "isCascadeColorEnabled/0 setColor/1 setCString/1 getDisplayedColor/0 updateDisplayedColor/1 " +
            "setAlignment/1 ctor/0",
        statics: "purgeCachedData/0 create/0",
    },
};

test("every class has its table's methods and statics, in order, with their lengths", function () {
    Object.keys(classes).forEach(function (name) {
        var c = classes[name], cls = cc[name];
        assert.equal(typeof cls, "function", name);
        assert.deepEqual(own(cls.prototype), list(c.methods), name + " methods");
        assert.deepEqual(own(cls), list(c.statics), name + " statics");
        var parent = Object.getPrototypeOf(cls.prototype);
        assert.equal(parent, c.parent ? cc[c.parent].prototype : Object.prototype, name + " parent");
        var d = Object.getOwnPropertyDescriptor(cc, name);
        assert(d.enumerable && !d.writable, name + " class property");
    });
});

test("the classes are registered in the core order, bases first", function () {
    var order = ["Node", "Scene", "NodeRGBA", "Director", "Texture2D", "Layer", "Label", "SpriteBatchNode",
                 "LabelBMFont", "LayerRGBA", "Sprite", "LabelTTF", "LayerMultiplex", "Touch", "AnimationFrame",
                 "Camera", "LayerColor", "LayerGradient", "SpriteFrame", "Set", "Animation"];
    var names = Object.keys(cc).filter(function (n) { return order.indexOf(n) >= 0; });
    assert.deepEqual(names, order);
});

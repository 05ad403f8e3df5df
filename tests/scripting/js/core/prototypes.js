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
            "getContentSizeInPixels/0 getPixelsWide/0 drawAtPoint/1 hasMipmaps/0 initWithPVRFile/1 setMaxS/1 ctor/0",
        statics: "setDefaultAlphaPixelFormat/1 getDefaultAlphaPixelFormat/0 PVRImagesHavePremultipliedAlpha/1",
    },
    SpriteFrame: {
        parent: null,
        methods: "clone/0 setRotated/1 setTexture/1 initWithTexture/2 setRectInPixels/1 getTexture/0 getRect/0 " +
            "setOffsetInPixels/1 getRectInPixels/0 setOriginalSize/1 getOriginalSizeInPixels/0 " +
            "setOriginalSizeInPixels/1 setOffset/1 getOffset/0 isRotated/0 initWithTextureFilename/2 setRect/1 " +
            "getOffsetInPixels/0 getOriginalSize/0 ctor/0",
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
        methods: "getLoops/0 setFrames/1 getFrames/0 addSpriteFrame/1 setRestoreOriginalFrame/1 clone/0 " +
            "setDelayPerUnit/1 initWithAnimationFrames/3 init/0 initWithSpriteFrames/1 setLoops/1 " +
            "addSpriteFrameWithFile/1 getTotalDelayUnits/0 getDelayPerUnit/0 getRestoreOriginalFrame/0 " +
            "getDuration/0 addSpriteFrameWithTexture/2 ctor/0",
        statics: "",
    },
    Camera: {
        parent: null,
        methods: "locate/0 restore/0 setEye/3 setCenter/3 isDirty/0 init/0 setDirty/1 setUp/3 ctor/0",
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

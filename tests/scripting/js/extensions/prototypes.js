// The extension classes' own prototype methods and static functions, in table order with their
// declared lengths, their parents, the registration order in "cc" and the attributes of the class
// properties; then the members the script delegates and the scene-reader glue add.
function own(object) {
    return Object.getOwnPropertyNames(object).filter(function (n) {
        return typeof object[n] === "function" && n !== "constructor";
    }).map(function (n) { return n + "/" + object[n].length; });
}
function list(text) { return text.split(/\s+/).filter(function (s) { return s.length > 0; }); }

var classes = {
    Control: {
        parent: "LayerRGBA",
        methods: "setEnabled/1 getState/0 isTouchInside/1 sendActionsForControlEvents/1 setSelected/1 " +
            "registerWithTouchDispatcher/0 isEnabled/0 setOpacityModifyRGB/1 needsLayout/0 hasVisibleParents/0 " +
            "isSelected/0 init/0 setHighlighted/1 isOpacityModifyRGB/0 getTouchLocation/1 isHighlighted/0 ctor/0",
        statics: "create/0",
    },
    TableViewCell: {
        parent: "Node",
        methods: "reset/0 setIdx/1 setObjectID/1 getObjectID/0 getIdx/0 ctor/0",
        statics: "",
    },
    Scale9Sprite: {
        parent: "NodeRGBA",
        methods: "resizableSpriteWithCapInsets/1 initWithSpriteFrameName/1 setOpacityModifyRGB/1 setContentSize/1 " +
            "setInsetBottom/1 isOpacityModifyRGB/0 setOpacity/1 setInsetTop/1 updateDisplayedOpacity/1 init/0 " +
            "setPreferredSize/1 getOpacity/0 setSpriteFrame/1 getColor/0 initWithBatchNode/3 getInsetBottom/0 " +
            "getCapInsets/0 updateWithBatchNode/4 getInsetRight/0 getOriginalSize/0 initWithFile/1 setColor/1 " +
            "getInsetTop/0 setInsetLeft/1 initWithSpriteFrame/1 getPreferredSize/0 setCapInsets/1 getInsetLeft/0 " +
            "updateDisplayedColor/1 setInsetRight/1 ctor/0",
        statics: "create/0 createWithSpriteFrameName/1 createWithSpriteFrame/1",
    },
    ControlButton: {
        parent: "Control",
        methods: "setTitleColorDispatchTable/1 isPushed/0 setSelected/1 setTitleLabelForState/2 ccTouchBegan/2 " +
            "setAdjustBackgroundImage/1 ccTouchEnded/2 setHighlighted/1 setZoomOnTouchDown/1 " +
            "setBackgroundSpriteDispatchTable/1 setTitleForState/2 getTitleDispatchTable/0 setLabelAnchorPoint/1 " +
            "getPreferredSize/0 getLabelAnchorPoint/0 initWithBackgroundSprite/1 getTitleTTFSizeForState/1 " +
            "setTitleDispatchTable/1 setOpacity/1 init/0 setTitleTTFForState/2 setTitleTTFSizeForState/2 " +
            "setTitleLabel/1 ccTouchMoved/2 getOpacity/0 getCurrentTitleColor/0 getTitleColorDispatchTable/0 " +
            "setEnabled/1 setBackgroundSprite/1 getBackgroundSpriteForState/1 getColor/0 setMargins/2 needsLayout/0 " +
            "initWithTitleAndFontNameAndFontSize/3 getCurrentTitle/0 getHorizontalOrigin/0 getTitleTTFForState/1 " +
            "getBackgroundSprite/0 getTitleColorForState/1 setTitleColorForState/2 doesAdjustBackgroundImage/0 " +
            "setBackgroundSpriteFrameForState/2 setBackgroundSpriteForState/2 setColor/1 " +
            "getTitleLabelDispatchTable/0 initWithLabelAndBackgroundSprite/2 setPreferredSize/1 " +
            "setTitleLabelDispatchTable/1 getTitleLabel/0 ccTouchCancelled/2 getVerticalMargin/0 " +
            "getBackgroundSpriteDispatchTable/0 getTitleLabelForState/1 setTitleBMFontForState/2 " +
            "getTitleBMFontForState/1 getZoomOnTouchDown/0 getTitleForState/1 ctor/0",
        statics: "create/0",
    },
    EditBox: {
        parent: "ControlButton",
        methods: "setAnchorPoint/1 getText/0 setPlaceholderFontName/1 getPlaceHolder/0 setFontName/1 " +
            "setPlaceholderFontSize/1 setInputMode/1 setPlaceholderFontColor/1 setFontColor/1 setPlaceholderFont/2 " +
            "setFontSize/1 initWithSizeAndBackgroundSprite/2 setPlaceHolder/1 setPosition/1 setReturnType/1 " +
            "setInputFlag/1 getMaxLength/0 setText/1 setMaxLength/1 setContentSize/1 setFont/2 setVisible/1 ctor/0 " +
            "setDelegate/1",
        statics: "create/2",
    },
    _Reader: {
        parent: null,
        methods: "addOwnerOutletName/1 getOwnerCallbackNames/0 setCCBRootPath/1 addOwnerOutletNode/1 " +
            "getOwnerCallbackNodes/0 readSoundKeyframesForSeq/1 getCCBRootPath/0 getOwnerOutletNodes/0 readUTF8/0 " +
            "getOwnerOutletNames/0 setActionManager/1 readCallbackKeyframesForSeq/1 getAnimationManagersForNodes/0 " +
            "getNodesWithAnimationManagers/0 getActionManager/0 ctor/0 load/2",
        statics: "setResolutionScale/1 create/2 loadScene/2",
    },
    ScrollView: {
        parent: "Layer",
        methods: "isClippingToBounds/0 setContainer/1 setContentOffsetInDuration/2 setZoomScaleInDuration/2 " +
            "addChild/1 ccTouchBegan/2 getContainer/0 ccTouchEnded/2 getDirection/0 getZoomScale/0 updateInset/0 " +
            "initWithViewSize/1 pause/1 setDirection/1 setBounceable/1 setContentOffset/1 isDragging/0 init/0 " +
            "isBounceable/0 getContentSize/0 ccTouchMoved/2 setTouchEnabled/1 getContentOffset/0 resume/1 " +
            "setClippingToBounds/1 setViewSize/1 getViewSize/0 maxContainerOffset/0 setContentSize/1 " +
            "isTouchMoved/0 isNodeVisible/1 ccTouchCancelled/2 minContainerOffset/0 registerWithTouchDispatcher/0 " +
            "setZoomScale/1 ctor/0 setDelegate/1",
        statics: "create/0",
    },
    AnimationManager: {
        parent: null,
        methods: "moveAnimationsFromNode/2 setAutoPlaySequenceId/1 getDocumentCallbackNames/0 actionForSoundChannel/1 " +
            "setBaseValue/3 getDocumentOutletNodes/0 addNode/2 getLastCompletedSequenceName/0 setRootNode/1 " +
            "addDocumentOutletName/1 getSequences/0 getRootContainerSize/0 setDocumentControllerName/1 " +
            "getContainerSize/1 actionForCallbackChannel/1 getDocumentOutletNames/0 init/0 getKeyframeCallbacks/0 " +
            "runAnimationsForSequenceNamedTweenDuration/2 setRootContainerSize/1 " +
            "runAnimationsForSequenceIdTweenDuration/2 getRunningSequenceName/0 getAutoPlaySequenceId/0 " +
            "addDocumentCallbackName/1 getRootNode/0 addDocumentOutletNode/1 setDelegate/1 addDocumentCallbackNode/1 " +
            "setCallFuncForJSCallbackNamed/2 getDelegate/0 runAnimationsForSequenceNamed/1 getDocumentCallbackNodes/0 " +
            "setSequences/1 debug/0 getDocumentControllerName/0 ctor/0 setCompletedAnimationCallback/2",
        statics: "",
    },
    TableView: {
        parent: "ScrollView",
        methods: "updateCellAtIndex/1 setVerticalFillOrder/1 scrollViewDidZoom/1 ccTouchBegan/2 " +
            "getVerticalFillOrder/0 removeCellAtIndex/1 initWithViewSize/1 scrollViewDidScroll/1 reloadData/0 " +
            "ccTouchCancelled/2 ccTouchEnded/2 ccTouchMoved/2 _updateContentSize/0 insertCellAtIndex/1 " +
            "cellAtIndex/1 dequeueCell/0 ctor/0 setDelegate/1 setDataSource/1",
        statics: "create/3",
    },
};

Object.keys(classes).forEach(function (name) {
    var c = classes[name];
    test(name + ": its members and statics in table order", function () {
        var proto = cc[name].prototype;
        assert.deepEqual(own(proto), list(c.methods));
        var statics = Object.getOwnPropertyNames(cc[name]).filter(function (n) {
            return typeof cc[name][n] === "function";
        }).map(function (n) { return n + "/" + cc[name][n].length; });
        assert.deepEqual(statics, list(c.statics));
        assert.equal(Object.getPrototypeOf(proto), c.parent ? cc[c.parent].prototype : Object.prototype, "parent");
    });
});

test("the classes are enumerable, read-only properties of cc, registered after the core classes", function () {
    var order = Object.keys(cc);
    var names = ["Control", "TableViewCell", "Scale9Sprite", "ControlButton", "EditBox", "_Reader", "ScrollView",
                 "AnimationManager", "TableView"];
    var at = names.map(function (n) { return order.indexOf(n); });
    for (var i = 1; i < at.length; ++i) assert(at[i - 1] < at[i], names[i] + " after " + names[i - 1]);
    assert(order.indexOf("LayerRGBA") < at[0], "after the core classes");
    names.forEach(function (n) {
        var d = Object.getOwnPropertyDescriptor(cc, n);
        assert(d.enumerable && !d.writable, n);
    });
    var editBox = Object.getOwnPropertyDescriptor(cc.EditBox.prototype, "setDelegate");
    assert(!editBox.writable && !editBox.configurable && !editBox.enumerable, "the delegates' members");
    [[cc._Reader, "create"], [cc._Reader, "loadScene"], [cc._Reader.prototype, "load"],
     [cc.AnimationManager.prototype, "setCompletedAnimationCallback"]].forEach(function (glue) {
        var d = Object.getOwnPropertyDescriptor(glue[0], glue[1]);
        assert(!d.writable && !d.configurable, "the scene reader's " + glue[1]);
    });
});

test("objects answer their ancestors' members", function () {
    var box = new cc.EditBox();
    assert(box instanceof cc.ControlButton && box instanceof cc.Control && box instanceof cc.LayerRGBA);
    var table = new cc.TableView();
    assert(table instanceof cc.ScrollView && table instanceof cc.Layer);
    assert(new cc.TableViewCell() instanceof cc.Node);
    assert(cc.Scale9Sprite.create() instanceof cc.NodeRGBA);
});

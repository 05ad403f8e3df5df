// Every menu and particle class: parent, own methods in table order with their declared lengths,
// static functions, and the order in which "cc" receives them. "ParticleSystem" is registered
// twice: the quad system's class holds the name, the plain emitter's class is its parent.
assert(__testHost.openView(), "a headless GL view");  // drawable systems make GL buffers
function own(object) {
    return Object.getOwnPropertyNames(object).filter(function (n) {
        return typeof object[n] === "function" && n !== "constructor";
    }).map(function (n) { return n + "/" + object[n].length; });
}
function list(text) { return text.split(/\s+/).filter(function (s) { return s.length > 0; }); }

var plainParticleSystem = Object.getPrototypeOf(cc.ParticleSystem.prototype).constructor;
var presetNames = ["ParticleFire", "ParticleFireworks", "ParticleSun", "ParticleGalaxy", "ParticleFlower",
                   "ParticleMeteor", "ParticleSpiral", "ParticleExplosion", "ParticleSmoke", "ParticleSnow",
                   "ParticleRain"];

var pair = function (names) {
    return names.split(" ").map(function (n) { return "get" + n + "/0 set" + n + "/1"; }).join(" ");
};

var classes = [
    ["MenuItem", cc.MenuItem, cc.NodeRGBA,
     "setEnabled/1 activate/0 isEnabled/0 isSelected/0 selected/0 unselected/0 rect/0 ctor/0 setCallback/2",
     "create/1"],
    ["MenuItemLabel", cc.MenuItemLabel, cc.MenuItem,
     "setEnabled/1 setLabel/1 activate/0 getDisabledColor/0 setString/1 selected/0 initWithLabel/2 " +
     "setDisabledColor/1 getLabel/0 unselected/0 ctor/0", "create/1"],
    ["MenuItemAtlasFont", cc.MenuItemAtlasFont, cc.MenuItemLabel, "initWithString/6 ctor/0", "create/1"],
    ["MenuItemFont", cc.MenuItemFont, cc.MenuItemLabel,
     "setFontName/1 getFontSize/0 initWithString/2 setFontSize/1 getFontName/0 ctor/0",
     "setFontName/1 getFontSize/0 getFontName/0 setFontSize/1 create/1"],
    ["MenuItemSprite", cc.MenuItemSprite, cc.MenuItem,
     "setEnabled/1 selected/0 setNormalImage/1 setDisabledImage/1 initWithNormalSprite/4 setSelectedImage/1 " +
     "getDisabledImage/0 getSelectedImage/0 getNormalImage/0 unselected/0 ctor/0", "create/1"],
    ["MenuItemImage", cc.MenuItemImage, cc.MenuItemSprite,
     "setDisabledSpriteFrame/1 setSelectedSpriteFrame/1 setNormalSpriteFrame/1 init/0 initWithNormalImage/4 ctor/0",
     "create/1"],
    ["MenuItemToggle", cc.MenuItemToggle, cc.MenuItem,
     "setSubItems/1 initWithItem/1 setSelectedIndex/1 setEnabled/1 getSelectedIndex/0 addSubItem/1 activate/0 " +
     "selected/0 unselected/0 getSelectedItem/0 ctor/0", "_create/1"],
    ["Menu", cc.Menu, cc.LayerRGBA,
     "initWithArray/1 addChild/1 alignItemsVertically/0 ccTouchBegan/2 ccTouchEnded/2 isOpacityModifyRGB/0 " +
     "isEnabled/0 setOpacityModifyRGB/1 setHandlerPriority/1 init/0 alignItemsHorizontallyWithPadding/1 " +
     "alignItemsHorizontally/0 setEnabled/1 ccTouchMoved/2 ccTouchCancelled/2 removeChild/2 " +
     "alignItemsVerticallyWithPadding/1 registerWithTouchDispatcher/0 ctor/0 alignItemsInRows/1 " +
     "alignItemsInColumns/1", "create/0"],
    ["ParticleSystem (plain)", plainParticleSystem, cc.Node,
     pair("Duration EmissionRate Life LifeVar Angle AngleVar StartSize StartSizeVar EndSize EndSizeVar " +
          "StartSpin StartSpinVar EndSpin EndSpinVar SourcePosition PosVar StartColor StartColorVar EndColor " +
          "EndColorVar Gravity Speed SpeedVar TangentialAccel TangentialAccelVar RadialAccel RadialAccelVar " +
          "RotationIsDir StartRadius StartRadiusVar EndRadius EndRadiusVar RotatePerSecond RotatePerSecondVar " +
          "EmitterMode PositionType TotalParticles") +
     " isAutoRemoveOnFinish/0 setAutoRemoveOnFinish/1 isBlendAdditive/0 setBlendAdditive/1 " +
     "isOpacityModifyRGB/0 setOpacityModifyRGB/1 getTexture/0 setTexture/1 getBatchNode/0 setBatchNode/1 " +
     "getAtlasIndex/0 setAtlasIndex/1 setRotation/1 setScale/1 setScaleX/1 setScaleY/1 init/0 " +
     "initWithTotalParticles/1 initWithFile/1 initWithDictionary/1 resetSystem/0 stopSystem/0 isActive/0 " +
     "isFull/0 addParticle/0 getParticleCount/0 update/1 updateWithNoTime/0 postStep/0 initParticle/1 " +
     "updateQuadWithParticle/2 ctor/0 setBlendFunc/2",
     "create/1 createWithTotalParticles/1"],
    ["ParticleSystem", cc.ParticleSystem, plainParticleSystem,
     "initTexCoordsWithRect/1 setTextureWithRect/2 initIndices/0 setDisplayFrame/1 ctor/0",
     "create/0 createWithTotalParticles/1"],
    ["ParticleBatchNode", cc.ParticleBatchNode, cc.Node,
     "addChild/1 draw/0 setTexture/1 initWithFile/2 disableParticle/1 visit/0 getTexture/0 setTextureAtlas/1 " +
     "removeAllChildrenWithCleanup/1 getTextureAtlas/0 removeChild/2 insertChild/2 initWithTexture/2 " +
     "removeChildAtIndex/2 reorderChild/2 ctor/0 setBlendFunc/2",
     "create/1 createWithTexture/1"],
].concat(presetNames.map(function (name) {
    return [name, cc[name], cc.ParticleSystem, "init/0 initWithTotalParticles/1 ctor/0",
            "create/0 createWithTotalParticles/1"];
}));

test("every class has its table's methods and statics, in order, with their lengths", function () {
    classes.forEach(function (c) {
        var name = c[0], cls = c[1];
        assert.equal(typeof cls, "function", name);
        assert.deepEqual(own(cls.prototype), list(c[3]), name + " methods");
        assert.deepEqual(own(cls), list(c[4]), name + " statics");
        assert.equal(Object.getPrototypeOf(cls.prototype), c[2].prototype, name + " parent");
        assert.equal(cls.length, 0, name + " constructor length");
    });
    presetNames.concat(["MenuItem", "Menu", "ParticleBatchNode", "ParticleSystem"]).forEach(function (name) {
        var d = Object.getOwnPropertyDescriptor(cc, name);
        assert(d.enumerable && !d.writable, name + " class property");
    });
});

test("cc.ParticleSystem is the quad system; the plain emitter's class keeps its objects", function () {
    assert.equal(cc.ParticleSystem.name, "ParticleSystem");
    assert.equal(plainParticleSystem.name, "ParticleSystem");
    assert.notEqual(plainParticleSystem, cc.ParticleSystem);
    assert.equal(typeof plainParticleSystem.prototype.setGravity, "function");
    assert(!cc.ParticleSystem.prototype.hasOwnProperty("setGravity"));
    // A native plain emitter gets an object of the plain class, a quad system one of cc.ParticleSystem.
    var plain = plainParticleSystem.createWithTotalParticles(10);
    assert.equal(Object.getPrototypeOf(plain), plainParticleSystem.prototype);
    assert.equal(plain.getTotalParticles(), 10);
    assert.equal(plain.setTextureWithRect, undefined);
    var quad = cc.ParticleSystem.createWithTotalParticles(10);
    assert.equal(Object.getPrototypeOf(quad), cc.ParticleSystem.prototype);
    assert(quad instanceof plainParticleSystem && quad instanceof cc.Node);
    assert(cc.ParticleRain.create() instanceof cc.ParticleSystem);
});

test("the classes are registered in the core order", function () {
    var order = ["ParticleSystem", "ParticleSnow", "ParticleFireworks", "MenuItem", "MenuItemSprite",
                 "MenuItemImage", "ParticleFire", "ParticleSpiral", "ParticleSun", "ParticleFlower",
                 "ParticleSmoke", "ParticleExplosion", "ParticleGalaxy", "MenuItemLabel", "Menu", "ParticleMeteor",
                 "MenuItemAtlasFont", "ParticleBatchNode", "ParticleRain", "MenuItemFont", "MenuItemToggle"];
    var names = Object.keys(cc).filter(function (n) { return order.indexOf(n) >= 0; });
    assert.deepEqual(names, order);
});

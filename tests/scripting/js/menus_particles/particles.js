// Particle systems, the quad system that holds the name cc.ParticleSystem, the presets and the
// batch node: accessors through 32-bit floats, overloads and refusals, virtual calls reaching the
// object's own class, description files and dictionaries, and a batch node before and after init.
require("action_reports.js");
assert(__testHost.openView(), "a headless GL view");
var plainParticleSystem = Object.getPrototypeOf(cc.ParticleSystem.prototype).constructor;
var smokeFile = __testHost.fixture("../particles/fx/smoke.plist");
var sheet = __testHost.fixture("../sprites/sheet0.png");
var texture = cc.Sprite.create(sheet).getTexture();
var rect = {x: 0, y: 0, width: 16, height: 16};
var report = function (name, message) { return ["js_tessera_" + name + ": " + message]; };
var processing = function (name) { return report(name, "Error processing arguments"); };
var invalid = function (name) { return report(name, "Invalid Native Object"); };
var converter = function (kind, name) {
    return [kind + ": Error processing arguments", "js_tessera_" + name + ": Error processing arguments"];
};

test("emitter accessors: 32-bit floats, points, colours, both modes' records", function () {
    var p = cc.ParticleSystem.createWithTotalParticles(20);
    p.setLife(0.1);
    assert.equal(p.getLife(), 0.10000000149011612);
    p.setLife("2");
    assert.equal(p.getLife(), 2);
    p.setEmitterMode(1);
    p.setSpeed(5);  // a gravity-mode value kept while the emitter runs in radius mode
    assert.equal(p.getSpeed(), 5);
    assert.equal(p.getEmitterMode(), 1);
    p.setStartColor({r: 1, g: 0.5, b: 0.25, a: 0});
    var colour = p.getStartColor();
    assert.deepEqual(colour, {r: 1, g: 0.5, b: 0.25, a: 0});
    assert.notEqual(p.getStartColor(), colour, "a new object each time");
    p.setGravity({x: 3, y: -4});
    assert.deepEqual(p.getGravity(), {x: 3, y: -4});
    p.setTotalParticles(4294967296);  // saturates, then the engine clamps the pool
    p.setBlendAdditive(true);
    assert.equal(p.isBlendAdditive(), true);
    assert.equal(p.getTexture(), null);
    assert.equal(p.getBatchNode(), null);
    p.setTexture(texture);
    assert.equal(p.getTexture(), texture);
    checkTable([
        [function () { p.setTexture(null); }, "Error processing arguments", processing("ParticleSystem_setTexture")],
        [function () { p.setTexture(cc.Sprite.create()); }, "Invalid Native Object", invalid("ParticleSystem_setTexture")],
        [function () { p.setBatchNode(null); }, "Error processing arguments", processing("ParticleSystem_setBatchNode")],
        [function () { p.setEmitterMode(NaN); }, "Error processing arguments",
         converter("jsval_to_int32", "ParticleSystem_setEmitterMode")],
        [function () { p.setLife(); }, "wrong number of arguments: 0, was expecting 1", []],
        [function () { p.getLife(1); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { plainParticleSystem.prototype.getLife.call(cc.Sprite.create()); }, "Invalid Native Object",
         invalid("ParticleSystem_getLife")],
        // A particle record has no script form.
        [function () { p.initParticle({}); }, "Error processing arguments", processing("ParticleSystem_initParticle")],
        [function () { p.initParticle(); }, "wrong number of arguments: 0, was expecting 1", []],
        [function () { p.updateQuadWithParticle({}, {x: 1, y: 2}); }, "Error processing arguments",
         processing("ParticleSystem_updateQuadWithParticle")],
        [function () { p.updateQuadWithParticle({}, null); }, "Error processing arguments",
         converter("jsval_to_ccpoint", "ParticleSystem_updateQuadWithParticle")],
    ]);
    assert.equal(p.getTexture(), texture, "refused arguments change nothing");
});

test("initialisation: counts, description files and dictionaries, virtual calls", function () {
    var quad = cc.ParticleSystem.createWithTotalParticles(10);
    quad.setTotalParticles(50);  // the quad system grows its pool; the plain one would clamp to 10
    assert.equal(quad.getTotalParticles(), 50);
    var plain = plainParticleSystem.createWithTotalParticles(10);
    plain.setTotalParticles(50);
    assert.equal(plain.getTotalParticles(), 10);
    var made = new cc.ParticleSystem();
    assert.equal(made.getTotalParticles(), 0, "new: not initialised");
    assert.equal(made.init(), true);
    assert.equal(made.getTotalParticles(), 150);
    assert.equal(cc.ParticleSystem.create().getTotalParticles(), 150);
    var file = cc.ParticleSystem.create(smokeFile);
    assert(file instanceof cc.ParticleSystem);
    assert(file.getTotalParticles() > 0);
    assert.notEqual(file.getTexture(), null, "the description's texture");
    assert.equal(cc.ParticleSystem.create("no-such.plist"), null);
    assert.equal(plainParticleSystem.create("no-such.plist"), null);
    assert.equal(new cc.ParticleSystem().initWithFile("no-such.plist"), false);
    var fromFile = new cc.ParticleSystem();
    assert.equal(fromFile.initWithFile(smokeFile), true);
    assert.equal(fromFile.getTotalParticles(), file.getTotalParticles());
    // The reader reads every value as text: numbers arrive as 0.
    var dict = new cc.ParticleSystem();
    assert.equal(dict.initWithDictionary({maxParticles: "20", angle: "45", duration: "-1"}), true);
    assert.equal(dict.getTotalParticles(), 20);
    assert.equal(dict.getAngle(), 45);
    assert.equal(dict.initWithDictionary({maxParticles: "30"}, "some/folder"), true);
    assert.equal(dict.getTotalParticles(), 30);
    [null, undefined, {}].forEach(function (v) {
        assert.equal(new cc.ParticleSystem().initWithDictionary(v), false, String(v));
    });
    checkTable([
        [function () { dict.initWithDictionary(); }, "wrong number of arguments", []],
        [function () { dict.initWithDictionary({}, "a", "b"); }, "wrong number of arguments", []],
        [function () { dict.initWithDictionary(5); }, "wrong number of arguments",
         ["Tessera: jsval_to_ccdictionary: the jsval is not an object."]],
        [function () { cc.ParticleSystem.create(smokeFile, 1); }, "wrong number of arguments", []],
        [function () { cc.ParticleSystem.createWithTotalParticles("x"); }, "Error processing arguments",
         converter("jsval_to_uint32", "ParticleSystemQuad_createWithTotalParticles")],
        [function () { cc.ParticleSystem.createWithTotalParticles(); }, "wrong number of arguments", []],
        [function () { plainParticleSystem.create(); }, "wrong number of arguments", []],
        [function () { new cc.ParticleSystem(1); }, "wrong number of arguments: 1, was expecting 0", []],
    ]);
});

test("the quad system's own methods", function () {
    var p = cc.ParticleSystem.create(smokeFile);
    p.setTextureWithRect(texture, rect);
    assert.equal(p.getTexture(), texture);
    var frame = cc.SpriteFrame.create(sheet, rect);
    p.setDisplayFrame(frame);
    p.initIndices();
    checkTable([
        [function () { p.setTextureWithRect(null, rect); }, "Error processing arguments",
         processing("ParticleSystemQuad_setTextureWithRect")],
        [function () { p.setTextureWithRect({}, rect); }, "Invalid Native Object",
         invalid("ParticleSystemQuad_setTextureWithRect")],
        [function () { p.setTextureWithRect(texture, null); }, "Error processing arguments",
         converter("jsval_to_ccrect", "ParticleSystemQuad_setTextureWithRect")],
        [function () { p.initTexCoordsWithRect(null); }, "Error processing arguments",
         converter("jsval_to_ccrect", "ParticleSystemQuad_initTexCoordsWithRect")],
        [function () { p.initIndices(1); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { cc.ParticleSystem.prototype.initIndices.call({}, 1); }, "Invalid Native Object",
         invalid("ParticleSystemQuad_initIndices")],
        [function () { cc.ParticleSystem.prototype.initIndices.call(plainParticleSystem.create(smokeFile)); },
         "Invalid Native Object", invalid("ParticleSystemQuad_initIndices")],
        [function () { p.setDisplayFrame(5); }, "Error processing arguments",
         processing("ParticleSystemQuad_setDisplayFrame")],
        [function () { p.setDisplayFrame(texture); }, "Invalid Native Object",
         invalid("ParticleSystemQuad_setDisplayFrame")],
    ]);
    assert.equal(p.getTexture(), texture);
});

test("presets: default counts, their own parameters, init through the object's own class", function () {
    var defaults = {ParticleFire: 250, ParticleFireworks: 1500, ParticleSun: 350, ParticleGalaxy: 200,
                    ParticleFlower: 250, ParticleMeteor: 150, ParticleSpiral: 500, ParticleExplosion: 700,
                    ParticleSmoke: 200, ParticleSnow: 700, ParticleRain: 1000};
    Object.keys(defaults).forEach(function (name) {
        var p = cc[name].create();
        assert.equal(Object.getPrototypeOf(p), cc[name].prototype, name);
        assert.equal(p.getTotalParticles(), defaults[name], name);
        assert.notEqual(p.getTexture(), null, name + " has the shared texture");
    });
    var explosion = cc.ParticleExplosion.createWithTotalParticles(50);
    assert.equal(explosion.getTotalParticles(), 50);
    assert.equal(explosion.getDuration(), cc.ParticleExplosion.create().getDuration());
    assert.equal(explosion.getSpeed(), 70);
    var smoke = new cc.ParticleSmoke();
    assert.equal(smoke.getTotalParticles(), 0);
    assert.equal(smoke.init(), true);
    assert.equal(smoke.getTotalParticles(), 200);
    // The fire's init applied to a smoke object is the smoke's own init.
    var other = new cc.ParticleSmoke();
    assert.equal(cc.ParticleFire.prototype.init.call(other), true);
    assert.equal(other.getTotalParticles(), 200);
    assert.equal(other.getSpeed(), smoke.getSpeed());
    assert.equal(other.initWithTotalParticles(12), true);
    assert.equal(other.getTotalParticles(), 12);
    other.setTextureWithRect(texture, rect);
    other.setEmissionRate(3);
    assert.equal(other.getEmissionRate(), 3);
    checkTable([
        [function () { cc.ParticleRain.create(1); }, "wrong number of arguments", []],
        [function () { cc.ParticleRain.createWithTotalParticles(); }, "wrong number of arguments", []],
        [function () { cc.ParticleRain.createWithTotalParticles(NaN); }, "Error processing arguments",
         converter("jsval_to_uint32", "ParticleRain_createWithTotalParticles")],
        [function () { smoke.initWithTotalParticles(); }, "wrong number of arguments: 0, was expecting 1", []],
        [function () { smoke.initWithTotalParticles("many"); }, "Error processing arguments",
         converter("jsval_to_uint32", "ParticleSmoke_initWithTotalParticles")],
        [function () { smoke.init(1); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { cc.ParticleSmoke.prototype.init.call({}, 1); }, "Invalid Native Object",
         invalid("ParticleSmoke_init")],
        [function () { new cc.ParticleSmoke(1); }, "wrong number of arguments: 1, was expecting 0", []],
    ]);
});

test("batch nodes: children are particle systems, and nothing before the atlas exists", function () {
    var early = new cc.ParticleBatchNode();
    assert.equal(early.getTexture(), null);
    assert.equal(early.getTextureAtlas(), null);
    early.draw();
    early.visit();
    var system = cc.ParticleSystem.createWithTotalParticles(10);
    checkTable([
        [function () { early.addChild(system); }, "Error processing arguments", processing("ParticleBatchNode_addChild")],
        [function () { early.addChild(system, 1, 2); }, "Error processing arguments",
         processing("ParticleBatchNode_addChild")],
        [function () { early.insertChild(system, 0); }, "Error processing arguments",
         processing("ParticleBatchNode_insertChild")],
        [function () { early.disableParticle(0); }, "",
         ["Tessera: ParticleBatchNode::disableParticle: quad 0 past the capacity 0"]],
    ]);
    assert.equal(early.getChildrenCount(), 0);
    assert.equal(early.initWithTexture(texture, 20), true);
    assert.equal(early.getTexture(), texture);
    early.addChild(system);
    assert.equal(system.getBatchNode(), early);

    var batch = cc.ParticleBatchNode.create(sheet);
    var a = cc.ParticleSystem.createWithTotalParticles(10), b = cc.ParticleSystem.createWithTotalParticles(5);
    batch.addChild(a, 1);
    batch.addChild(b, 0, 7);
    assert.equal(batch.getChildByTag(7), b);
    assert.equal(b.getAtlasIndex(), 0);
    assert.equal(a.getAtlasIndex(), 5, "after the system of the lower z-order");
    batch.reorderChild(b, 2);
    assert.equal(a.getAtlasIndex(), 0);
    assert.equal(b.getAtlasIndex(), 10);
    // A system writes only into the part of the atlas that exists.
    b.setAtlasIndex(100000);
    b.initTexCoordsWithRect(rect);
    b.setAtlasIndex(10);
    var sprite = cc.Sprite.create(sheet);
    checkTable([
        [function () { batch.addChild(5); }, "wrong number of arguments", []],
        [function () { batch.addChild(a, 1, 2, 3); }, "wrong number of arguments", []],
        [function () { batch.addChild({}); }, "Invalid Native Object", invalid("ParticleBatchNode_addChild")],
        [function () { batch.addChild(sprite); }, "Invalid Native Object", invalid("ParticleBatchNode_addChild")],
        [function () { batch.removeChild(a); }, "wrong number of arguments: 1, was expecting 2", []],
        [function () { batch.removeChild(sprite, true); }, "Invalid Native Object",
         invalid("ParticleBatchNode_removeChild")],
        [function () { batch.reorderChild(sprite, 1); }, "Invalid Native Object",
         invalid("ParticleBatchNode_reorderChild")],
        [function () { batch.removeChildAtIndex(0); }, "wrong number of arguments: 1, was expecting 2", []],
        [function () { batch.removeChildAtIndex(9, true); }, "",
         ["Tessera: ParticleBatchNode::removeChildAtIndex: index 9 past the 2 children"]],
        [function () { batch.setTexture(null); }, "Error processing arguments", processing("ParticleBatchNode_setTexture")],
        [function () { batch.setTextureAtlas(null); }, "Error processing arguments",
         processing("ParticleBatchNode_setTextureAtlas")],
        [function () { batch.setTextureAtlas(texture); }, "Invalid Native Object",
         invalid("ParticleBatchNode_setTextureAtlas")],
        [function () { batch.insertChild(null, 0); }, "Error processing arguments",
         processing("ParticleBatchNode_insertChild")],
        // Only the batch node a system is a child of is its batch node.
        [function () { system.setBatchNode(batch); }, "Error processing arguments",
         processing("ParticleSystem_setBatchNode")],
        [function () { cc.ParticleBatchNode.create(); }, "wrong number of arguments", []],
        [function () { cc.ParticleBatchNode.create(sheet, 1, 2); }, "wrong number of arguments", []],
        [function () { cc.ParticleBatchNode.create(sheet, NaN); }, "Error processing arguments",
         converter("jsval_to_uint32", "ParticleBatchNode_create")],
        [function () { cc.ParticleBatchNode.createWithTexture(null); }, "Error processing arguments",
         processing("ParticleBatchNode_createWithTexture")],
        [function () { cc.ParticleBatchNode.createWithTexture({}, 10); }, "Invalid Native Object",
         invalid("ParticleBatchNode_createWithTexture")],
    ]);
    a.setBatchNode(batch);  // its own batch node: kept
    assert.equal(a.getBatchNode(), batch);
    batch.removeChild(a, true);
    assert.equal(a.getBatchNode(), null);
    assert.equal(b.getAtlasIndex(), 0);
    batch.removeChildAtIndex(0, true);
    assert.equal(batch.getChildrenCount(), 0);
    assert(cc.ParticleBatchNode.createWithTexture(texture) instanceof cc.ParticleBatchNode);
});

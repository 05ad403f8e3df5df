// The audio engine's script class on the loopback devices: its table, music and effects heard in
// the mixes after play and resume, silent after pause, stop and at volume 0, and the messages.
require("class_surface.js");
require("action_reports.js");
var SOUNDS = __testHost.audio();

var classes = [
    ["AudioEngine", null, R, "stopAllEffects/0 getMusicVolume/0 isMusicPlaying/0 getEffectsVolume/0 setMusicVolume/1 " +
        "stopEffect/1 stopMusic/0 playMusic/1 pauseAllEffects/0 preloadMusic/1 resumeMusic/0 playEffect/1 " +
        "rewindMusic/0 willPlayMusic/0 unloadEffect/1 preloadEffect/1 setEffectsVolume/1 pauseEffect/1 " +
        "resumeAllEffects/0 pauseMusic/0 resumeEffect/1", "end/0 getInstance/0"],
];

test("the class: its table and constructor", function () {
    checkSurface(classes);
    checkConstructors(classes);
});

var HEARD = 500, SILENT = 5;
// The level of the next 50 ms of a mix, after what the devices had queued before the last change.
function level(mix) {
    __testHost.audioLevel(0.05, mix);
    return __testHost.audioLevel(0.05, mix);
}

test("music: heard after play and resume, silent after pause, stop and at volume 0", function () {
    var audio = cc.AudioEngine.getInstance();
    assert.equal(cc.AudioEngine.getInstance(), audio);
    assert.equal(audio.getMusicVolume(), 1);
    audio.playMusic(SOUNDS + "stereo16_44k.wav", true);
    assert(level("music") > HEARD, "playing");
    assert.equal(audio.isMusicPlaying(), true);
    audio.pauseMusic();
    assert(level("music") < SILENT, "paused");
    audio.resumeMusic();
    assert(level("music") > HEARD, "resumed");
    audio.setMusicVolume(0);
    assert(level("music") < SILENT, "volume 0");
    audio.setMusicVolume(2);
    assert.equal(audio.getMusicVolume(), 1, "clamped by the facade");
    assert(level("music") > HEARD);
    audio.stopMusic(true);
    assert(level("music") < SILENT, "stopped");
    assert.equal(audio.isMusicPlaying(), false);
});

test("effects: heard after play and resume, silent after pause and stop; the missing-file id", function () {
    var audio = cc.AudioEngine.getInstance();
    audio.preloadEffect(SOUNDS + "stereo16_44k.wav");
    var id = audio.playEffect(SOUNDS + "stereo16_44k.wav", true);
    assert(typeof id === "number" && id > 0);
    assert(level("effects") > HEARD, "playing");
    audio.pauseEffect(id);
    assert(level("effects") < SILENT, "paused");
    audio.resumeEffect(id);
    assert(level("effects") > HEARD, "resumed");
    audio.setEffectsVolume(0);
    assert(level("effects") < SILENT, "volume 0");
    audio.setEffectsVolume(1);
    audio.stopEffect(id);
    assert(level("effects") < SILENT, "stopped");
    // Every optional argument given: the same as the defaults.
    var full = audio.playEffect(SOUNDS + "tone_mono16.wav", false, 1, 0, 1);
    assert(full > 0 && level("effects") > HEARD);
    audio.stopAllEffects();
    assert.equal(audio.playEffect(SOUNDS + "no-such.wav"), 267312043);
    assert.equal(audio.stopEffect(267312043), undefined);
});

test("counts and conversions", function () {
    var audio = cc.AudioEngine.getInstance(), F = "js_tessera_SimpleAudioEngine_";
    function counts(given, expected) { return "wrong number of arguments: " + given + ", was expecting " + expected; }
    checkTable([
        [function () { audio.playEffect(); }, counts(0, 1), []],
        [function () { audio.playEffect("a", false, 1, 0, 1, 6); }, counts(6, 1), []],
        [function () { audio.stopMusic(true, 1); }, counts(2, 0), []],
        [function () { audio.playMusic(); }, counts(0, 1), []],
        [function () { cc.AudioEngine.getInstance(1); }, "wrong number of arguments", []],
        [function () { cc.AudioEngine.prototype.getMusicVolume.call({}); }, "Invalid Native Object",
         [F + "getBackgroundMusicVolume: Invalid Native Object"]],
        [function () { audio.stopEffect("x"); }, "Error processing arguments",
         ["jsval_to_uint32: Error processing arguments", F + "stopEffect: Error processing arguments"]],
    ]);
});

test("an object kept from before end goes on working", function () {
    var audio = cc.AudioEngine.getInstance();
    cc.AudioEngine.end();
    assert.equal(audio.getEffectsVolume(), 1);
    assert.equal(cc.AudioEngine.getInstance(), audio);
});

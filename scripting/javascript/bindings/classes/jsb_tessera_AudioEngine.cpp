// "AudioEngine": background music, sound effects and their volumes through the audio facade. The
// script names say Music where the facade says BackgroundMusic; the facade's one instance stays
// alive across `end`, so an object kept from before goes on working.
#include "TesseraAudio/SimpleAudioEngine.h"
#include "scripting/javascript/bindings/jsb_static.h"

namespace jsb {
// The facade reaches scripts as its one script object.
template <>
struct Conv<TesseraAudio::SimpleAudioEngine*> : SingletonResult<TesseraAudio::SimpleAudioEngine> {};
}  // namespace jsb

namespace {
namespace JSB_FILE {

using Self = TesseraAudio::SimpleAudioEngine;
#define JSB_PREFIX "js_tessera_SimpleAudioEngine_"
#define JSB_AUDIO(script, engine, ...) \
    JSB_FN(script, jsb::Method, JSB_PREFIX #engine, &Self::engine __VA_OPT__(, ) __VA_ARGS__)

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(stopAllEffects),
    JSB_AUDIO("getMusicVolume", getBackgroundMusicVolume),
    JSB_AUDIO("isMusicPlaying", isBackgroundMusicPlaying),
    JSB_METHOD(getEffectsVolume),
    JSB_AUDIO("setMusicVolume", setBackgroundMusicVolume),
    JSB_METHOD(stopEffect),
    JSB_AUDIO("stopMusic", stopBackgroundMusic, false),
    JSB_AUDIO("playMusic", playBackgroundMusic, false),
    JSB_METHOD(pauseAllEffects),
    JSB_AUDIO("preloadMusic", preloadBackgroundMusic),
    JSB_AUDIO("resumeMusic", resumeBackgroundMusic),
    JSB_FN("playEffect", jsb::Method, JSB_PREFIX "playEffect", &Self::playEffect, false, 1.0f, 0.0f, 1.0f),
    JSB_AUDIO("rewindMusic", rewindBackgroundMusic),
    JSB_AUDIO("willPlayMusic", willPlayBackgroundMusic),
    JSB_METHOD(unloadEffect),
    JSB_METHOD(preloadEffect),
    JSB_METHOD(setEffectsVolume),
    JSB_METHOD(pauseEffect),
    JSB_METHOD(resumeAllEffects),
    JSB_AUDIO("pauseMusic", pauseBackgroundMusic),
    JSB_METHOD(resumeEffect),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("end", jsb::Static, JSB_PREFIX "end", &Self::end),
    JSB_FN("getInstance", jsb::Static, JSB_PREFIX "getInstance", &Self::getInstance),
    JS_FS_END,
};

#undef JSB_AUDIO
#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(TesseraAudio::SimpleAudioEngine, AudioEngine, {
    .name = "AudioEngine",
    .methods = kMethods,
    .statics = kStatics,
});

/*
 * Forwards the game's audio calls to the global ::SimpleAudioEngine, a class of the same name
 * outside this namespace. File names are first resolved to full paths and the two volume settings
 * are limited to their range. No playback state is kept here: the playback calls ask for the
 * shared engine anew, because end tears it down and a stored pointer would outlive it.
 */
#include "TesseraAudio/SimpleAudioEngine.h"

#include <string>
#include <typeinfo>

#include "TesseraAudio/linux/SimpleAudioEngine_objc.h"
#include "tessera/base/TypeInfo.h"
#include "tessera/platform/FileUtils.h"

namespace TesseraAudio {

namespace {

// A null name becomes an empty string before the lookup, since building a std::string from a null
// pointer is undefined.
std::string fullPath(const char* filePath) {
  return tessera::FileUtils::getInstance()->fullPathForFilename(filePath ? filePath : "");
}

float clampVolume(float volume) {
  if (volume >= 1.0f) return 1.0f;
  if (volume <= 0.0f) return 0.0f;
  return volume;
}

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
  static SimpleAudioEngine* instance = new SimpleAudioEngine();
  return instance;
}

// The leading :: picks the global class; without it the name would mean this class and the
// function would call itself endlessly.
void SimpleAudioEngine::end() { ::SimpleAudioEngine::end(); }

// TypeInfo has virtual functions, so typeid(*this) gives the object's run-time class, not merely
// the static type.
uint32_t SimpleAudioEngine::getClassTypeInfo() { return type_name_hash(typeid(*this).name()); }

void SimpleAudioEngine::preloadBackgroundMusic(const char* filePath) {
  ::SimpleAudioEngine::sharedEngine()->preloadBackgroundMusic(fullPath(filePath));
}

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop) {
  ::SimpleAudioEngine::sharedEngine()->playBackgroundMusic(fullPath(filePath), loop);
}

void SimpleAudioEngine::stopBackgroundMusic(bool) { ::SimpleAudioEngine::sharedEngine()->stopBackgroundMusic(); }
void SimpleAudioEngine::pauseBackgroundMusic() { ::SimpleAudioEngine::sharedEngine()->pauseBackgroundMusic(); }
void SimpleAudioEngine::resumeBackgroundMusic() { ::SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic(); }
void SimpleAudioEngine::rewindBackgroundMusic() { ::SimpleAudioEngine::sharedEngine()->rewindBackgroundMusic(); }

bool SimpleAudioEngine::willPlayBackgroundMusic() {
  return ::SimpleAudioEngine::sharedEngine()->willPlayBackgroundMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() {
  return ::SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying();
}

float SimpleAudioEngine::getBackgroundMusicVolume() {
  return ::SimpleAudioEngine::sharedEngine()->backgroundMusicVolume();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
  ::SimpleAudioEngine::sharedEngine()->setBackgroundMusicVolume(clampVolume(volume));
}

float SimpleAudioEngine::getEffectsVolume() { return ::SimpleAudioEngine::sharedEngine()->effectsVolume(); }

void SimpleAudioEngine::setEffectsVolume(float volume) {
  ::SimpleAudioEngine::sharedEngine()->setEffectsVolume(clampVolume(volume));
}

// Unlike the volume setters, this forwards gain unclamped, along with pitch and pan.
unsigned int SimpleAudioEngine::playEffect(const char* filePath, bool loop, float pitch, float pan, float gain) {
  return ::SimpleAudioEngine::sharedEngine()->playEffect(fullPath(filePath), loop, pitch, pan, gain);
}

void SimpleAudioEngine::stopEffect(unsigned int soundId) { ::SimpleAudioEngine::sharedEngine()->stopEffect(soundId); }
void SimpleAudioEngine::pauseEffect(unsigned int soundId) { ::SimpleAudioEngine::sharedEngine()->pauseEffect(soundId); }

void SimpleAudioEngine::resumeEffect(unsigned int soundId) {
  ::SimpleAudioEngine::sharedEngine()->resumeEffect(soundId);
}

void SimpleAudioEngine::pauseAllEffects() { ::SimpleAudioEngine::sharedEngine()->pauseAllEffects(); }
void SimpleAudioEngine::resumeAllEffects() { ::SimpleAudioEngine::sharedEngine()->resumeAllEffects(); }
void SimpleAudioEngine::stopAllEffects() { ::SimpleAudioEngine::sharedEngine()->stopAllEffects(); }

void SimpleAudioEngine::preloadEffect(const char* filePath) {
  ::SimpleAudioEngine::sharedEngine()->preloadEffect(fullPath(filePath));
}

// Uses the same name resolution as preloadEffect and playEffect, so one name leads to one path in
// all three.
void SimpleAudioEngine::unloadEffect(const char* filePath) {
  ::SimpleAudioEngine::sharedEngine()->unloadEffect(fullPath(filePath));
}

}  // namespace TesseraAudio

/*
 * Gives the game one object for music and effects and forwards nearly all of its work. Music calls
 * go to the audio manager; effect calls first turn a file into a buffer id through the buffer
 * manager, then play that id on the sound engine. These collaborators sit in one process-wide
 * Shared record, filled by init() and emptied by end(). The forwarding methods use its pointers
 * unchecked, so sharedEngine() must come before them and none may follow end() until
 * sharedEngine() is called again.
 */
#include "TesseraAudio/linux/SimpleAudioEngine_objc.h"

#include <mutex>

#include "TesseraAudio/linux/CDAudioManager.h"
#include "TesseraAudio/linux/CDBufferManager.h"
#include "TesseraAudio/linux/CDConfig.h"
#include "TesseraAudio/linux/CDSoundEngine.h"
#include "tessera/base/Create.h"
#include "os/foundation/Log.h"

using namespace TesseraAudio;

namespace {

// Recursive because sharedEngine() calls alloc() with the lock held, and alloc() takes it again; a
// plain mutex would deadlock there.
std::recursive_mutex& classLock() {
  static std::recursive_mutex lock;
  return lock;
}

// Kept beside the shared instance; the engine object owns the buffer manager, the manager owns
// the sound engine.
struct Shared {
  tessera::Retained<SimpleAudioEngine> instance;
  CDAudioManager* am = nullptr;
  CDSoundEngine* soundEngine = nullptr;
  tessera::Retained<CDBufferManager> bufferManager;
};

// The record is never deleted, so its Retained members are not released by static destruction at
// exit; end() is what lets them go.
Shared& shared() {
  static auto* s = new Shared();
  return *s;
}

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::alloc() {
  std::lock_guard<std::recursive_mutex> lock(classLock());
  if (shared().instance) os::fatal(kSingletonMessage);
  return new SimpleAudioEngine();
}

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
  std::lock_guard<std::recursive_mutex> lock(classLock());
  if (!shared().instance) {
    SimpleAudioEngine* engine = alloc();
    engine->init();
    // Stored only after init() has filled the manager, sound engine and buffer manager that the
    // forwarding methods depend on.
    shared().instance = tessera::adoptRetained(engine);
  }
  return shared().instance;
}

// The order matters: the sound engine comes from the manager, and the buffer manager is built on
// that sound engine.
bool SimpleAudioEngine::init() {
  shared().am = CDAudioManager::sharedManager();
  shared().soundEngine = shared().am->soundEngine();
  shared().bufferManager = tessera::makeRetained<CDBufferManager>(&CDBufferManager::initWithEngine, shared().soundEngine);
  mute_ = false;
  enabled_ = true;
  return true;
}

// Clears the collaborators too, so that the static accessors return null once the engine object is
// gone.
SimpleAudioEngine::~SimpleAudioEngine() {
  shared().am = nullptr;
  shared().soundEngine = nullptr;
  shared().bufferManager = nullptr;
}

// Dropping the instance last means the next sharedEngine() finds none and makes and initialises a
// new one.
void SimpleAudioEngine::end() {
  std::lock_guard<std::recursive_mutex> lock(classLock());
  shared().am = nullptr;
  CDAudioManager::end();
  shared().soundEngine = nullptr;
  shared().bufferManager = nullptr;
  shared().instance = nullptr;
}

CDAudioManager* SimpleAudioEngine::audioManager() { return shared().am; }
CDSoundEngine* SimpleAudioEngine::soundEngine() { return shared().soundEngine; }
CDBufferManager* SimpleAudioEngine::bufferManager() { return shared().bufferManager; }

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& filePath) {
  shared().am->preloadBackgroundMusic(filePath);
}

// Without a loop argument, music repeats.
void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath) {
  shared().am->playBackgroundMusic(filePath, true);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath, bool loop) {
  shared().am->playBackgroundMusic(filePath, loop);
}

void SimpleAudioEngine::stopBackgroundMusic() { shared().am->stopBackgroundMusic(); }
void SimpleAudioEngine::pauseBackgroundMusic() { shared().am->pauseBackgroundMusic(); }
void SimpleAudioEngine::resumeBackgroundMusic() { shared().am->resumeBackgroundMusic(); }
void SimpleAudioEngine::rewindBackgroundMusic() { shared().am->rewindBackgroundMusic(); }
bool SimpleAudioEngine::isBackgroundMusicPlaying() { return shared().am->isBackgroundMusicPlaying(); }
bool SimpleAudioEngine::willPlayBackgroundMusic() { return shared().am->willPlayBackgroundMusic(); }

float SimpleAudioEngine::backgroundMusicVolume() { return shared().am->backgroundMusic()->volume(); }

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
  shared().am->backgroundMusic()->setVolume(volume);
}

float SimpleAudioEngine::effectsVolume() { return shared().soundEngine->masterGain(); }

// Effects volume is the sound engine's master gain; music volume is set separately, on the
// manager's backgroundMusic().
void SimpleAudioEngine::setEffectsVolume(float volume) { shared().soundEngine->setMasterGain(volume); }

unsigned int SimpleAudioEngine::playEffect(const std::string& filePath, bool loop) {
  // Unchanged pitch, centred pan and full gain.
  return playEffect(filePath, loop, 1.0f, 0.0f, 1.0f);
}

unsigned int SimpleAudioEngine::playEffect(const std::string& filePath, bool loop, float pitch, float pan,
                                           float gain) {
  int soundId = shared().bufferManager->bufferForFile(filePath, true);
  // With no buffer for the file there is nothing to play, and the caller gets CD_MUTE in place of
  // a playing sound's id. Otherwise the result is what playSound returns, not the buffer id held
  // in soundId.
  if (soundId == -1) return CD_MUTE;
  return shared().soundEngine->playSound(soundId, 0, pitch, pan, gain, loop);
}

void SimpleAudioEngine::stopEffect(unsigned int soundId) { shared().soundEngine->stopSound(soundId); }
void SimpleAudioEngine::pauseEffect(unsigned int soundId) { shared().soundEngine->pauseSound(soundId); }
void SimpleAudioEngine::resumeEffect(unsigned int soundId) { shared().soundEngine->resumeSound(soundId); }
void SimpleAudioEngine::stopAllEffects() { shared().soundEngine->stopAllSounds(); }
void SimpleAudioEngine::pauseAllEffects() { shared().soundEngine->pauseAllSounds(); }
void SimpleAudioEngine::resumeAllEffects() { shared().soundEngine->resumeAllSounds(); }

// The buffer id is dropped here; playEffect and soundSourceForFile ask the buffer manager again by
// the same path.
void SimpleAudioEngine::preloadEffect(const std::string& filePath) {
  shared().bufferManager->bufferForFile(filePath, true);
}

void SimpleAudioEngine::unloadEffect(const std::string& filePath) {
  shared().bufferManager->releaseBufferForFile(filePath);
}

CDSoundSource* SimpleAudioEngine::soundSourceForFile(const std::string& filePath) {
  int soundId = shared().bufferManager->bufferForFile(filePath, true);
  if (soundId == -1) return nullptr;
  return shared().soundEngine->soundSourceForSound(soundId, 0);
}

void SimpleAudioEngine::setMute(bool mute) {
  // The comparison is with this object's own flag, so a mute set directly on the manager is not
  // noticed here, and a call that repeats the flag's value does not reach the manager.
  if (mute == mute_) return;
  mute_ = mute;
  shared().am->setMute(mute);
}

// Filters repeats by its own flag, as setMute does.
void SimpleAudioEngine::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  shared().am->setEnabled(enabled);
}

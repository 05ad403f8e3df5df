/*
 * Runs the life of one shared audio manager and steers its session, sound engine and two
 * long-sound channels. sharedManager() builds it under the class lock, either on the calling
 * thread or from a queued operation, and end() takes it away. setMode() turns the mode into a
 * session category and a flag that gates background music; playing, resuming and coming back from
 * resign consult that flag. Mute and enable go out to the engine and both channels. An
 * interruption detaches the OpenAL context and its end attaches one again.
 */
#include "TesseraAudio/linux/CDAudioManager.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <mutex>

#include "TesseraAudio/linux/CDSoundEngine.h"
#include "TesseraAudio/linux/OperationQueue.h"
#include "tessera/base/Create.h"
#include "os/foundation/Clock.h"
#include "os/foundation/Log.h"
#include "tessera/base/Array.h"

namespace TesseraAudio {

namespace {

// Recursive: observers of "kCDN_AudioManagerInitialised", posted under it, may call back in.
std::recursive_mutex& classLock() {
  // It is also taken twice by one thread when sharedManager() calls alloc() and when
  // initAsynchronously() calls configure(); a plain mutex would deadlock there.
  static std::recursive_mutex lock;
  return lock;
}

tessera::Retained<CDAudioManager>& sharedInstance() {
  // The holder is allocated and never deleted, so no static destructor tears the manager down at
  // process exit; end() is what empties it.
  static auto* instance = new tessera::Retained<CDAudioManager>();
  return *instance;
}

bool g_modeConfigured = false;
int g_configuredMode = kAMM_FxPlusMusicIfNoOtherAudio;
// Atomic because sharedManagerState() reads it without the class lock.
std::atomic<int> g_state{kAMStateUninitialised};

constexpr int kChannelCount = 2;
constexpr int kActivationRetries = 10;
constexpr double kActivationRetryDelay = 0.5;

}  // namespace

CDAudioManager* CDAudioManager::alloc() {
  std::lock_guard<std::recursive_mutex> lock(classLock());
  if (sharedInstance()) os::fatal(kSingletonMessage);
  return new CDAudioManager();
}

CDAudioManager* CDAudioManager::sharedManager() {
  std::lock_guard<std::recursive_mutex> lock(classLock());
  if (!sharedInstance()) {
    if (!g_modeConfigured) g_configuredMode = kAMM_FxPlusMusicIfNoOtherAudio;
    CDAudioManager* manager = alloc();
    manager->init(g_configuredMode);
    // The instance is stored before the state changes and the notification goes out, so an
    // observer calling sharedManager() gets this one instead of starting a second.
    sharedInstance() = tessera::adoptRetained(manager);
    g_state = kAMStateInitialised;
    os::NotificationCenter::defaultCenter().post(kCDN_AudioManagerInitialised);
  }
  return sharedInstance();
}

CDAudioManager* CDAudioManager::existingManager() {
  std::lock_guard<std::recursive_mutex> lock(classLock());
  return sharedInstance();
}

tAudioManagerState CDAudioManager::sharedManagerState() { return static_cast<tAudioManagerState>(g_state.load()); }

void CDAudioManager::configure(int mode) {
  std::lock_guard<std::recursive_mutex> lock(classLock());
  g_configuredMode = mode;
  g_modeConfigured = true;
}

void CDAsynchInitialiser::main() { CDAudioManager::sharedManager(); }

void CDAudioManager::initAsynchronously(int mode) {
  std::lock_guard<std::recursive_mutex> lock(classLock());
  // A call made while the manager is being built, or after, is dropped together with its mode.
  if (g_state != kAMStateUninitialised) return;
  g_state = kAMStateInitialising;
  // The mode is set before the operation is queued. If sharedManager() is called elsewhere first,
  // it builds the manager in this mode and the operation merely finds it.
  configure(mode);
  OperationQueue::addOperation([] { CDAsynchInitialiser().main(); });
}

void CDAudioManager::end() {
  tessera::Retained<CDAudioManager> manager;
  {
    std::lock_guard<std::recursive_mutex> lock(classLock());
    // Moving the reference out empties the holder under the lock. The local then drops it at the
    // end of the function, so other threads need not wait for the teardown.
    manager = std::move(sharedInstance());
  }
  // The teardown runs here, outside the class lock.
}

bool CDAudioManager::init(int mode) {
  os::audio::AudioSession::sharedInstance().setDelegate(this);
  _mode = mode;
  backgroundMusicCompletionSelector_ = nullptr;
  backgroundMusicCompletionListener_ = nullptr;
  _isObservingAppEvents = false;
  _mute = false;
  _resigned = false;
  _interrupted = false;
  _audioSessionActive = false;
  enabled_ = true;
  // The category and the music flag are settled before the sound engine is made.
  setMode(mode);
  soundEngine_ = tessera::makeRetained<CDSoundEngine>(&CDSoundEngine::init);
  audioSourceChannels_ = tessera::makeRetained<tessera::Array>(&tessera::Array::initWithCapacity, unsigned(kChannelCount));
  for (int channel = 0; channel < kChannelCount; ++channel) {
    auto source = tessera::makeRetained<CDLongAudioSource>(&CDLongAudioSource::init);
    // Channel 0 carries the flag that makes a source ask the manager before it restarts after an
    // interruption.
    source->setBackgroundMusic(channel == 0);
    audioSourceChannels_->addObject(source);
  }
  backgroundMusic_ = audioSourceForChannel(0);
  // Only channel 0 reports to the manager, so the end of a sound on channel 1 never reaches the
  // completion listener.
  backgroundMusic_->setDelegate(this);
  observers_.add(os::NotificationCenter::defaultCenter().observe(
      kCDN_BadAlContext, nullptr, [this](const os::Notification&) { badAlContextHandler(); }));
  return true;
}

// Order matters: the music stops while its channel still exists, and the subscriptions, whose
// handlers capture this object, go before the members they use.
CDAudioManager::~CDAudioManager() {
  stopBackgroundMusic();
  soundEngine_ = nullptr;
  observers_.clear();
  audioSessionSetActive(false);
  auto& session = os::audio::AudioSession::sharedInstance();
  // As end() tears down outside the class lock, a new manager may already be the session's
  // delegate; it must not be unhooked here.
  if (session.delegate() == this) session.setDelegate(nullptr);
  // A source retained elsewhere can outlive the manager, so its unowned pointer back is cleared.
  if (backgroundMusic_) backgroundMusic_->setDelegate(nullptr);
  backgroundMusic_ = nullptr;
  audioSourceChannels_ = nullptr;
}

void CDAudioManager::setMode(int mode) {
  // Keeps the requested mode, not the outcome, so that applicationDidBecomeActive() can decide
  // afresh. Mode 2 gives ambient without music while other audio plays, and solo ambient with
  // music once it is quiet.
  _mode = mode;
  std::string category;
  switch (mode) {
    case kAMM_FxOnly:
      category = os::audio::AudioSession::kCategoryAmbient;
      willPlayBackgroundMusic_ = false;
      break;
    case kAMM_FxPlusMusic:
      category = os::audio::AudioSession::kCategorySoloAmbient;
      willPlayBackgroundMusic_ = true;
      break;
    case kAMM_MediaPlayback:
      category = os::audio::AudioSession::kCategoryPlayback;
      willPlayBackgroundMusic_ = true;
      break;
    case kAMM_PlayAndRecord:
      category = os::audio::AudioSession::kCategoryPlayAndRecord;
      willPlayBackgroundMusic_ = true;
      break;
    default:  // mode 2 and every unknown mode
      if (isOtherAudioPlaying()) {
        category = os::audio::AudioSession::kCategoryAmbient;
        willPlayBackgroundMusic_ = false;
      } else {
        category = os::audio::AudioSession::kCategorySoloAmbient;
        willPlayBackgroundMusic_ = true;
      }
      break;
  }
  // Holds the category chosen by mode, even while a resigned application has the session on
  // ambient.
  _audioSessionCategory = category;
  audioSessionSetCategory(category);
}

bool CDAudioManager::audioSessionSetActive(bool active) {
  if (!os::audio::AudioSession::sharedInstance().setActive(active)) return false;
  // Reached only when the session agreed, so the flag keeps its old value after a refusal.
  _audioSessionActive = active;
  return true;
}

bool CDAudioManager::audioSessionSetCategory(const std::string& category) {
  return os::audio::AudioSession::sharedInstance().setCategory(category);
}

bool CDAudioManager::isOtherAudioPlaying() {
  return os::audio::AudioSession::sharedInstance().otherAudioIsPlaying() != 0;
}

// An empty audio route is what counts as muted.
bool CDAudioManager::isDeviceMuted() { return os::audio::AudioSession::sharedInstance().currentRoute().empty(); }

CDLongAudioSource* CDAudioManager::audioSourceForChannel(int channel) {
  // Channel 2 or -1 gives null, as does a manager whose channel array is not there. The loops over
  // kChannelCount use the result unchecked and so depend on init() having filled both channels.
  if (!audioSourceChannels_ || channel < 0 || channel >= static_cast<int>(audioSourceChannels_->count())) {
    return nullptr;
  }
  return static_cast<CDLongAudioSource*>(audioSourceChannels_->getObjectAtIndex(static_cast<unsigned>(channel)));
}

CDLongAudioSource* CDAudioManager::audioSourceLoad(const std::string& filePath, int channel) {
  CDLongAudioSource* source = audioSourceForChannel(channel);
  if (source) source->load(filePath);
  return source;
}

void CDAudioManager::preloadBackgroundMusic(const std::string& filePath) { backgroundMusic_->load(filePath); }

// The file is loaded and its loop count set even when muting or the mode forbids playing. After
// preloadBackgroundMusic() with the same path, load() just rewinds the existing player.
void CDAudioManager::playBackgroundMusic(const std::string& filePath, bool loop) {
  backgroundMusic_->load(filePath);
  backgroundMusic_->setNumberOfLoops(loop ? -1 : 0);
  if (willPlayBackgroundMusic_ && !_mute) backgroundMusic_->play();
}

void CDAudioManager::stopBackgroundMusic() {
  // The destructor comes through here too, possibly without a channel 0.
  if (backgroundMusic_) backgroundMusic_->stop();
}

void CDAudioManager::pauseBackgroundMusic() { backgroundMusic_->pause(); }

void CDAudioManager::rewindBackgroundMusic() { backgroundMusic_->rewind(); }

void CDAudioManager::resumeBackgroundMusic() {
  // Only paused music resumes: stop() and rewind() clear the paused flag, so stopped music stays
  // stopped.
  if (willPlayBackgroundMusic_ && !_mute && backgroundMusic_->paused()) backgroundMusic_->resume();
}

bool CDAudioManager::isBackgroundMusicPlaying() { return backgroundMusic_->isPlaying(); }

// Both values are needed for a callback; passing null for either turns it off. The listener must
// be cleared here before it is destroyed.
void CDAudioManager::setBackgroundMusicCompletionListener(tessera::Object* listener, CompletionSelector selector) {
  backgroundMusicCompletionListener_ = listener;
  backgroundMusicCompletionSelector_ = selector;
}

void CDAudioManager::cdAudioSourceDidFinishPlaying(CDLongAudioSource*) {
  if (backgroundMusicCompletionSelector_ && backgroundMusicCompletionListener_) {
    (backgroundMusicCompletionListener_->*backgroundMusicCompletionSelector_)();
  }
}

void CDAudioManager::setMute(bool mute) {
  if (mute == _mute) return;
  _mute = mute;
  if (soundEngine_) soundEngine_->setMute(mute);
  // Channels are muted by volume, so playing music runs on silently. Unmuting does not start music
  // that playBackgroundMusic() held back.
  for (int channel = 0; channel < kChannelCount; ++channel) audioSourceForChannel(channel)->setMute(mute);
}

void CDAudioManager::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (soundEngine_) soundEngine_->setEnabled(enabled);
  // Disabling pauses and rewinds each channel; enabling again starts nothing by itself.
  for (int channel = 0; channel < kChannelCount; ++channel) audioSourceForChannel(channel)->setEnabled(enabled);
}

void CDAudioManager::setResignBehavior(int resignBehavior, bool autoHandle) {
  // Subscribes once however often this is called. The handlers then stay until destruction, and
  // later calls change just the behaviour.
  if (!_isObservingAppEvents && autoHandle) {
    auto& center = os::NotificationCenter::defaultCenter();
    observers_.add(center.observe("UIApplicationWillResignActiveNotification", nullptr,
                                  [this](const os::Notification&) { applicationWillResignActive(); }));
    observers_.add(center.observe("UIApplicationDidBecomeActiveNotification", nullptr,
                                  [this](const os::Notification&) { applicationDidBecomeActive(); }));
    observers_.add(center.observe("UIApplicationWillTerminateNotification", nullptr,
                                  [this](const os::Notification&) { applicationWillTerminate(); }));
    _isObservingAppEvents = true;
  }
  _resignBehavior = resignBehavior;
}

void CDAudioManager::applicationWillResignActive() {
  _resigned = true;
  audioSessionSetCategory(os::audio::AudioSession::kCategoryAmbient);
  for (int channel = 0; channel < kChannelCount; ++channel) {
    CDLongAudioSource* source = audioSourceForChannel(channel);
    if (_resignBehavior == kAMRBStop) {
      source->stop();
    } else if (_resignBehavior == kAMRBStopPlay) {
      // Whether the channel plays must be noted before stop(), since this mark decides what
      // restarts on return.
      source->setSystemPaused(source->isPlaying());
      source->stop();
    }
  }
}

void CDAudioManager::applicationDidBecomeActive() {
  // An activation without an earlier resign, such as one at launch, changes nothing.
  if (!_resigned) return;
  _resigned = false;
  // Comes first because it restores the category and refreshes the music flag tested next. In mode
  // 2, if other audio started meanwhile, no channel resumes.
  setMode(_mode);
  if (_resignBehavior == kAMRBStopPlay && willPlayBackgroundMusic_) {
    for (int channel = 0; channel < kChannelCount; ++channel) {
      CDLongAudioSource* source = audioSourceForChannel(channel);
      if (source->systemPaused()) {
        source->resume();
        // resume() leaves this mark alone, so it is cleared here to keep the next activation from
        // restarting the channel.
        source->setSystemPaused(false);
      }
    }
  }
}

void CDAudioManager::applicationWillTerminate() { stopBackgroundMusic(); }

void CDAudioManager::audioSessionInterrupted() {
  // A repeated begin is ignored, and audioSessionResumed() likewise ignores an end without a
  // begin.
  if (_interrupted) return;
  _interrupted = true;
  audioSessionSetActive(false);
  if (alcGetCurrentContext()) {
    alcMakeContextCurrent(nullptr);
    alGetError();
  }
}

void CDAudioManager::audioSessionResumed() {
  if (!_interrupted) return;
  _interrupted = false;
  bool active = audioSessionSetActive(true);
  // Makes up to ten further attempts after the first, eleven in all, and blocks the calling thread
  // during the waits.
  for (int retry = 0; !active && retry < kActivationRetries; ++retry) {
    os::sleepFor(kActivationRetryDelay);
    active = audioSessionSetActive(true);
  }
  // The context comes back even when the session would not activate.
  if (!alcGetCurrentContext() && soundEngine_) {
    alcMakeContextCurrent(soundEngine_->openALContext());
    // Reading the error also clears it, so a later check does not pick up an old one.
    alGetError();
  }
}

void CDAudioManager::badAlContextHandler() {
  // Recovers when a bad context is reported before the interruption's end arrives. That later end
  // then finds the flag cleared and does nothing.
  if (_interrupted && !alcGetCurrentContext()) audioSessionResumed();
}

}  // namespace TesseraAudio

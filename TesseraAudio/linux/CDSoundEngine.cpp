/*
 * Plays decoded sounds by pairing a loaded buffer slot with an OpenAL source picked from a group.
 * init must come first: it opens the device, makes the context current, names the buffers, creates
 * the sources and puts them all in group 0. Loading fills a slot under bufferLoadMutex_ and
 * publishes it through loadState, which playSound checks before it picks a source. boundBuffer
 * links the two sides, so that unloading can stop and detach the sources that use a buffer.
 */
#include "TesseraAudio/linux/CDSoundEngine.h"

#include <AL/alc.h>

#include <limits>

#include "TesseraAudio/linux/CDAsynchBufferLoader.h"
#include "TesseraAudio/linux/CDBufferLoadRequest.h"
#include "TesseraAudio/linux/CDSoundFileReaders.h"
#include "TesseraAudio/linux/CDSoundSource.h"
#include "TesseraAudio/linux/CDUtilities.h"
#include "TesseraAudio/linux/OperationQueue.h"
#include "tessera/base/Create.h"
#include "os/audio/Device.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/RunLoop.h"
#include "tessera/base/Array.h"
#include "tessera/base/Bool.h"
#include "tessera/base/Double.h"
#include "tessera/base/Float.h"
#include "tessera/base/Integer.h"
#include "tessera/base/Log.h"

namespace TesseraAudio {

namespace {

bool g_mixerRateSet = false;
float g_mixerRate = CD_SAMPLE_RATE_DEFAULT;

using MixerOutputRateProc = ALvoid (*)(const ALdouble);

// Looks the function up once and keeps the answer. It is null where the OpenAL library lacks this
// extension, and initOpenAL then skips the call.
MixerOutputRateProc mixerOutputRateProc() {
  static MixerOutputRateProc proc =
      reinterpret_cast<MixerOutputRateProc>(alcGetProcAddress(nullptr, "alcMacOSXMixerOutputRate"));
  return proc;
}

// The casts drop the fraction, so a Double of 7.9 gives 7. Null and objects of other classes give
// 0.
int numberValue(tessera::Object* object) {
  if (auto* i = dynamic_cast<tessera::Integer*>(object)) return i->getValue();
  if (auto* d = dynamic_cast<tessera::Double*>(object)) return static_cast<int>(d->getValue());
  if (auto* f = dynamic_cast<tessera::Float*>(object)) return static_cast<int>(f->getValue());
  if (auto* b = dynamic_cast<tessera::Bool*>(object)) return b->getValue() ? 1 : 0;
  return 0;
}

}  // namespace

// Only stores the rate. initOpenAL applies it before opening the device, so a call made after init
// affects only engines initialised later.
void CDSoundEngine::setMixerSampleRate(float sampleRate) {
  g_mixerRateSet = true;
  g_mixerRate = sampleRate;
}

// Answers true even when OpenAL did not start; functioning_ then stays false and playSound answers
// CD_MUTE.
bool CDSoundEngine::init() {
  asynchLoadProgress_ = 0.0f;
  buffers_.grow(CD_BUFFERS_START);
  if (initOpenAL()) {
    const int all = sourceTotal_;
    defineSourceGroups(&all, 1);
    functioning_ = true;
    preMuteGain_ = masterGain();
    mute_ = false;
    enabled_ = true;
    if (sourceTotal_ > 0) {
      // Some platforms' sources do not read their gain back as written.
      ALuint first = sources_[0].alSource;
      // Writing 0.0 first makes sure that a 0.7 read back comes from the second write and not from
      // an earlier value.
      alSourcef(first, AL_GAIN, 0.0f);
      alSourcef(first, AL_GAIN, 0.7f);
      ALfloat read = 0.0f;
      alGetSourcef(first, AL_GAIN, &read);
      getGainWorks_ = read == 0.7f;
      alGetError();
    }
  }
  return true;
}

bool CDSoundEngine::initOpenAL() {
  context_ = nullptr;
  if (!g_mixerRateSet) {
    g_mixerRate = CD_SAMPLE_RATE_DEFAULT;
    g_mixerRateSet = true;
  }
  if (MixerOutputRateProc proc = mixerOutputRateProc()) proc(g_mixerRate);
  device_ = os::audio::openDevice(os::audio::DeviceKind::Effects);
  if (!device_) return false;
  context_ = os::audio::createContext(device_);
  if (context_) {
    alcMakeContextCurrent(context_);
    generateBuffers(0, buffers_.total() - 1);
    createSources();
  }
  alGetError();
  // True means only that the device opened. Without a context functioning_ still becomes true, but
  // sourceTotal_ stays 0.
  return true;
}

// Creates sources until OpenAL refuses one or CD_SOURCE_LIMIT is reached. Indices 0 to
// sourceTotal_ - 1 then hold usable names, which the loops over the sources rely on.
void CDSoundEngine::createSources() {
  sourceTotal_ = 0;
  alGetError();
  while (sourceTotal_ < CD_SOURCE_LIMIT) {
    _sourceInfo& info = sources_[sourceTotal_];
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
      info.available = false;
      break;
    }
    alSourcei(source, AL_BUFFER, 0);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteSources(1, &source);
      alGetError();
      break;
    }
    info.alSource = source;
    info.available = true;
    info.boundBuffer = 0;
    ++sourceTotal_;
  }
  for (int i = sourceTotal_; i < CD_SOURCE_LIMIT; ++i) sources_[i].available = false;
}

CDSoundEngine::~CDSoundEngine() {
  // Tear down this engine's own context, whichever is current (an interruption leaves none).
  ALCcontext* previous = alcGetCurrentContext();
  if (context_) alcMakeContextCurrent(context_);
  if (functioning_) stopAllSounds();
  sourceGroups_.clear();
  if (context_) {
    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source.
    for (int i = 0; i < sourceTotal_; ++i) {
      ALuint source = sources_[i].alSource;
      alSourcei(source, AL_BUFFER, 0);
      alDeleteSources(1, &source);
      lastErrorCode_ = alGetError();
    }
    for (int id = 0; id < buffers_.total(); ++id) {
      ALuint name = buffers_.at(id)->alBuffer;
      if (name != 0) alDeleteBuffers(1, &name);
    }
    alGetError();
    // A context must not be current when it is destroyed. Another context that was current on
    // entry is restored.
    alcMakeContextCurrent(previous == context_ ? nullptr : previous);
    alcDestroyContext(context_);
  }
  if (device_) os::audio::closeDevice(device_);
}

// Picks a source by rotation, starting at nextSlot and passing over locked slots and, in a
// non-interruptible group, playing sources. With three slots and nextSlot 2 the order is 2, 0, 1;
// taking slot 2 sets nextSlot to 0. In other groups the source returned may still be playing, so
// the caller has to stop it.
int CDSoundEngine::getSourceIndexForSourceGroup(int sourceGroupId) {
  if (sourceGroupId < 0 || sourceGroupId >= static_cast<int>(sourceGroups_.size())) return -1;
  _sourceGroup& group = sourceGroups_[sourceGroupId];
  if (group.slotCount <= 0) return -1;
  group.cursor = group.nextSlot;
  for (;;) {
    int slot = group.slots[group.cursor];
    if ((slot & 1) == 0) {
      int index = slot >> 1;
      bool take = true;
      if (group.noInterrupt) {
        ALint state = AL_INITIAL;
        alGetSourcei(sources_[index].alSource, AL_SOURCE_STATE, &state);
        take = state != AL_PLAYING;
      }
      if (take) {
        group.nextSlot = group.cursor + 1 < group.slotCount ? group.cursor + 1 : 0;
        return index;
      }
    }
    group.cursor = group.cursor + 1 < group.slotCount ? group.cursor + 1 : 0;
    if (group.cursor == group.nextSlot) {
      if (group.nextSlot >= group.slotCount) group.nextSlot = 0;
      return -1;
    }
  }
}

// CD_MUTE means that the play was held back: engine disabled or not functioning, sound not loaded,
// or group blocked. CD_NO_SOURCE means that no source could be had or that OpenAL failed to start
// it. A group id out of range ends as CD_NO_SOURCE.
ALuint CDSoundEngine::playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop) {
  _bufferInfo* buffer = buffers_.at(soundId);
  bool blocked = sourceGroupId >= 0 && sourceGroupId < static_cast<int>(sourceGroups_.size()) &&
                 sourceGroups_[sourceGroupId].playBlocked;
  // Without a context there are no sources: nothing can ever play.
  if (enabled_ && functioning_ && sourceTotal_ == 0) return CD_NO_SOURCE;
  if (!enabled_ || !functioning_ || !buffer || buffer->loadState.load(std::memory_order_acquire) != CD_BS_LOADED ||
      blocked) {
    return CD_MUTE;
  }
  int index = getSourceIndexForSourceGroup(sourceGroupId);
  if (index < 0) return CD_NO_SOURCE;
  ALuint source = sources_[index].alSource;
  ALuint name = buffer->alBuffer;
  alGetError();
  ALint state = AL_INITIAL;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(name));
  alSourcef(source, AL_PITCH, pitch);
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(source, AL_GAIN, gain);
  // Pan is the x position of the source: with the default listener orientation, negative is left
  // and positive is right.
  alSource3f(source, AL_POSITION, pan, 0.0f, 0.0f);
  // Clears the error state so that the next read concerns alSourcePlay alone.
  alGetError();
  alSourcePlay(source);
  lastErrorCode_ = alGetError();
  if (lastErrorCode_ != AL_NO_ERROR) {
    if (!alcGetCurrentContext()) os::NotificationCenter::defaultCenter().post(kCDN_BadAlContext);
    return CD_NO_SOURCE;
  }
  // unloadBufferLocked finds the sources it has to stop by this name.
  sources_[index].boundBuffer = name;
  return source;
}

// Locks the chosen source, so that later picks in its group pass over it. The result is
// autoreleased: a caller that wants to keep the source must retain it.
CDSoundSource* CDSoundEngine::soundSourceForSound(int soundId, int sourceGroupId) {
  if (!functioning_) return nullptr;
  int index = getSourceIndexForSourceGroup(sourceGroupId);
  if (index < 0) return nullptr;
  auto source = tessera::makeRetained<CDSoundSource>(&CDSoundSource::init, sources_[index].alSource,
                                         static_cast<unsigned>(index), this);
  if (!source) return nullptr;
  _lockSource(index, true);
  if (!_soundSourceAttachToBuffer(source, soundId)) return nullptr;  // releasing it unlocks the source
  // The source may still carry the settings of an earlier play.
  source->setPitch(1.0f);
  source->setPan(0.0f);
  source->setGain(1.0f);
  source->setLooping(false);
  CDSoundSource* result = source.detach();
  result->autorelease();
  return result;
}

// Records the buffer and the sound id only once OpenAL has accepted the binding.
bool CDSoundEngine::_soundSourceAttachToBuffer(CDSoundSource* soundSource, int soundId) {
  _bufferInfo* buffer = buffers_.at(soundId);
  if (!buffer) return false;
  ALuint source = soundSource->sourceId();
  ALint state = AL_INITIAL;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) alSourceStop(source);
  alGetError();
  ALuint name = buffer->alBuffer;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(name));
  lastErrorCode_ = alGetError();
  if (lastErrorCode_ != AL_NO_ERROR) return false;
  sources_[soundSource->sourceIndex()].boundBuffer = name;
  soundSource->storeSoundId(soundId);
  return true;
}

// Bit 0 of a slot is the lock and the rest is the source index: source 5 is stored as 10 when free
// and 11 when locked. A source sits in at most one slot, so the search ends at the first match.
void CDSoundEngine::_lockSource(int sourceIndex, bool lock) {
  for (auto& group : sourceGroups_) {
    for (int& slot : group.slots) {
      if ((slot >> 1) == sourceIndex) {
        slot = lock ? (slot | 1) : (slot & ~1);
        return;
      }
    }
  }
}

void CDSoundEngine::stopSound(ALuint sourceId) {
  if (!functioning_) return;
  alSourceStop(sourceId);
  alGetError();
}

void CDSoundEngine::pauseSound(ALuint sourceId) {
  if (!functioning_) return;
  alSourcePause(sourceId);
  alGetError();
}

void CDSoundEngine::resumeSound(ALuint sourceId) {
  if (!functioning_) return;
  ALint state = AL_INITIAL;
  alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
  // alSourcePlay would restart a playing source and start a stopped one again, so only a paused
  // source is played.
  if (state == AL_PAUSED) alSourcePlay(sourceId);
  alGetError();
}

void CDSoundEngine::stopAllSounds() {
  for (int i = 0; i < sourceTotal_; ++i) alSourceStop(sources_[i].alSource);
  alGetError();
}

void CDSoundEngine::pauseAllSounds() {
  for (int i = 0; i < sourceTotal_; ++i) pauseSound(sources_[i].alSource);
  alGetError();
}

// Also resumes sources that were paused singly with pauseSound.
void CDSoundEngine::resumeAllSounds() {
  for (int i = 0; i < sourceTotal_; ++i) resumeSound(sources_[i].alSource);
  alGetError();
}

void CDSoundEngine::stopSourceGroup(int sourceGroupId) {
  if (!functioning_ || sourceGroupId < 0 || sourceGroupId >= static_cast<int>(sourceGroups_.size())) return;
  // The shift drops the lock bit, so reserved sources are stopped too.
  for (int slot : sourceGroups_[sourceGroupId].slots) alSourceStop(sources_[slot >> 1].alSource);
  alGetError();
}

// Checks all sizes before changing anything, then deals the sources out in order without overlap.
// Sizes 8 and 24 give group 0 the sources 0 to 7 and group 1 the sources 8 to 31, whose first slot
// value is 16. A group of size 0 is accepted but yields no source.
bool CDSoundEngine::defineSourceGroups(const int* definitions, unsigned total) {
  long sum = 0;
  for (unsigned i = 0; i < total; ++i) {
    if (definitions[i] < 0) return false;
    sum += definitions[i];
  }
  // Groups can only hold sources that exist.
  if (sum > sourceTotal_) return false;
  if (!sourceGroups_.empty()) {
    stopAllSounds();
    sourceGroups_.clear();
  }
  sourceGroups_.resize(total);
  int first = 0;
  for (unsigned i = 0; i < total; ++i) {
    _sourceGroup& group = sourceGroups_[i];
    group.slotCount = definitions[i];
    group.slots.resize(static_cast<size_t>(group.slotCount));
    for (int j = 0; j < group.slotCount; ++j) group.slots[j] = (first + j) * 2;
    first += group.slotCount;
  }
  return true;
}

bool CDSoundEngine::defineSourceGroups(tessera::Array* definitions) {
  std::vector<int> sizes;
  // A null or empty array removes all groups, after which no source can be picked.
  if (definitions) {
    for (unsigned i = 0; i < definitions->count(); ++i) sizes.push_back(numberValue(definitions->getObjectAtIndex(i)));
  }
  return defineSourceGroups(sizes.data(), static_cast<unsigned>(sizes.size()));
}

void CDSoundEngine::setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible) {
  if (sourceGroupId < 0 || sourceGroupId >= static_cast<int>(sourceGroups_.size())) return;
  sourceGroups_[sourceGroupId].noInterrupt = isNonInterruptible;
}

void CDSoundEngine::setSourceGroupEnabled(int sourceGroupId, bool enabled) {
  if (sourceGroupId < 0 || sourceGroupId >= static_cast<int>(sourceGroups_.size())) return;
  sourceGroups_[sourceGroupId].playBlocked = enabled;
  if (enabled) stopSourceGroup(sourceGroupId);
}

bool CDSoundEngine::sourceGroupEnabled(int sourceGroupId) {
  if (sourceGroupId < 0 || sourceGroupId >= static_cast<int>(sourceGroups_.size())) return false;
  return sourceGroups_[sourceGroupId].playBlocked;
}

float CDSoundEngine::listenerGain() {
  if (!context_) return preMuteGain_;
  ALfloat gain = 0.0f;
  alGetListenerf(AL_GAIN, &gain);
  return gain;
}

void CDSoundEngine::setListenerGain(float gain) {
  if (context_) alListenerf(AL_GAIN, gain);
}

float CDSoundEngine::masterGain() { return mute_ ? preMuteGain_ : listenerGain(); }

// While muted the new gain is only stored; setMute(false) applies it.
void CDSoundEngine::setMasterGain(float gain) {
  if (mute_) {
    preMuteGain_ = gain;
  } else {
    setListenerGain(gain);
  }
}

bool CDSoundEngine::mute() { return mute_; }

void CDSoundEngine::setMute(bool mute) {
  if (mute == mute_) return;
  if (mute) {
    // setListenerGain is called directly below, because setMasterGain would overwrite this saved
    // gain with 0 once mute_ is set.
    preMuteGain_ = listenerGain();
    mute_ = true;
    setListenerGain(0.0f);
  } else {
    // Must come first: with mute_ still set, setMasterGain would only store the gain and the
    // listener would stay at 0.
    mute_ = false;
    setMasterGain(preMuteGain_);
  }
}

bool CDSoundEngine::enabled() { return enabled_; }

void CDSoundEngine::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!enabled) stopAllSounds();
}

// Buffers.

void CDSoundEngine::generateBuffers(int startIndex, int endIndex) {
  alGetError();
  // Both ends are inclusive. Names already in the slots are overwritten, not deleted, so the range
  // must cover new slots only.
  for (int id = startIndex; id <= endIndex; ++id) {
    _bufferInfo* info = buffers_.at(id);
    if (!info) continue;
    ALuint name = 0;
    alGenBuffers(1, &name);
    info->alBuffer = name;
    info->pcmData = nullptr;
    info->loadState = alGetError() != AL_NO_ERROR ? CD_BS_FAILED : CD_BS_EMPTY;
  }
}

bool CDSoundEngine::resizeBuffers(int increment) {
  int old = buffers_.total();
  if (!buffers_.grow(increment)) return false;
  generateBuffers(old, old + increment - 1);
  return true;
}

bool CDSoundEngine::loadBufferFromData(int soundId, const void* soundData, ALenum format, int64_t size,
                                       ALsizei freq) {
  std::lock_guard<std::mutex> lock(bufferLoadMutex_);
  if (!functioning_ || soundId < 0) return false;
  if (soundId >= buffers_.total()) {
    // Rounds up to whole increments. If the table had 16 slots and the increment were 16, id 40
    // would give (24 / 16 + 1) * 16 = 32, making 48 slots.
    int increment = ((soundId - buffers_.total()) / CD_BUFFERS_INCREMENT + 1) * CD_BUFFERS_INCREMENT;
    if (!resizeBuffers(increment)) return false;
  }
  _bufferInfo* info = buffers_.at(soundId);
  if (!soundData || size < 0 || size > std::numeric_limits<ALsizei>::max()) {
    info->loadState = CD_BS_FAILED;
    return false;
  }
  // A failed slot goes through the unload as well, which gives it a fresh buffer name.
  if (info->loadState != CD_BS_EMPTY && !unloadBufferLocked(soundId)) return false;
  // OpenAL copies the samples, so the caller may free soundData afterwards.
  alBufferData(info->alBuffer, format, soundData, static_cast<ALsizei>(size), freq);
  lastErrorCode_ = alGetError();
  if (lastErrorCode_ != AL_NO_ERROR) {
    info->loadState = CD_BS_FAILED;
    return false;
  }
  info->alFormat = format;
  info->byteSize = size;
  info->sampleRate = freq;
  // Stored last with release order: a thread that reads CD_BS_LOADED with acquire also sees the
  // format, size and rate written above.
  info->loadState.store(CD_BS_LOADED, std::memory_order_release);
  return true;
}

bool CDSoundEngine::loadBuffer(int soundId, const std::string& filePath) {
  std::string path = CDUtilities::fullPathFromRelativePath(filePath);
  if (path.empty()) return false;
  CDSoundData sound = readSoundFile(path);
  if (!sound) tessera::log("TesseraAudio: cannot load the sound file %s", path.c_str());
  // A file that could not be read arrives here as null data, which marks the slot failed. An empty
  // path returned earlier and left the slot alone.
  return loadBufferFromData(soundId, sound.data.get(), sound.format, sound.size, sound.frequency);
}

bool CDSoundEngine::unloadBuffer(int soundId) {
  std::lock_guard<std::mutex> lock(bufferLoadMutex_);
  return unloadBufferLocked(soundId);
}

// The caller must hold bufferLoadMutex_. The mutex is not recursive, so loadBufferFromData calls
// this and not unloadBuffer.
bool CDSoundEngine::unloadBufferLocked(int soundId) {
  _bufferInfo* info = buffers_.at(soundId);
  if (!info) return false;
  ALuint name = info->alBuffer;
  // Players stop using the slot before its name goes.
  info->loadState = CD_BS_EMPTY;
  for (int i = 0; i < sourceTotal_; ++i) {
    if (sources_[i].boundBuffer != name) continue;
    alSourceStop(sources_[i].alSource);
    lastErrorCode_ = alGetError();
    // Detached because OpenAL will not delete a buffer in use. If this fails boundBuffer keeps the
    // name.
    alSourcei(sources_[i].alSource, AL_BUFFER, 0);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ == AL_NO_ERROR) sources_[i].boundBuffer = 0;
  }
  alDeleteBuffers(1, &name);
  if (alGetError() != AL_NO_ERROR) {
    info->loadState = CD_BS_FAILED;
    return false;
  }
  // The slot gets a new name at once, so the next load can fill it directly.
  ALuint fresh = 0;
  alGenBuffers(1, &fresh);
  info->alBuffer = fresh;
  if (alGetError() != AL_NO_ERROR) {
    info->loadState = CD_BS_FAILED;
    return false;
  }
  info->loadState = CD_BS_EMPTY;
  return true;
}

bool CDSoundEngine::validateBufferId(int soundId) {
  _bufferInfo* info = buffers_.at(soundId);
  return info && info->loadState.load(std::memory_order_acquire) == CD_BS_LOADED;
}

// Bytes times seconds per byte: 88200 bytes of 16-bit mono at 44100 Hz give 0.5 * 88200 / 44100 =
// 1 second. A sound that is not loaded gives -1, an unlisted format 0.
float CDSoundEngine::bufferDurationInSeconds(int soundId) {
  if (!validateBufferId(soundId)) return -1.0f;
  _bufferInfo* info = buffers_.at(soundId);
  float factor = 0.0f;
  switch (info->alFormat) {
    case AL_FORMAT_MONO8: factor = 1.0f; break;
    case AL_FORMAT_MONO16: factor = 0.5f; break;
    case AL_FORMAT_STEREO8: factor = 0.5f; break;
    case AL_FORMAT_STEREO16: factor = 0.25f; break;
    default: break;
  }
  if (info->sampleRate <= 0) return 0.0f;
  return factor * static_cast<float>(info->byteSize) / static_cast<float>(info->sampleRate);
}

int64_t CDSoundEngine::bufferSizeInBytes(int soundId) {
  return validateBufferId(soundId) ? buffers_.at(soundId)->byteSize : -1;
}

int CDSoundEngine::bufferFrequencyInHertz(int soundId) {
  return validateBufferId(soundId) ? buffers_.at(soundId)->sampleRate : -1;
}

void CDSoundEngine::loadBuffersAsynchronously(tessera::Array* loadRequests) {
  std::lock_guard<std::recursive_mutex> lock(objectMutex_);
  asynchLoadProgress_ = 0.0f;
  auto loader = tessera::makeRetained<CDAsynchBufferLoader>(&CDAsynchBufferLoader::init, loadRequests, this);
  if (!loader) return;
  // The operation owns the loader until it finishes; it lets go of it on the main thread, since
  // only the main thread destroys engine objects.
  auto owner = std::make_shared<tessera::Retained<CDAsynchBufferLoader>>(std::move(loader));
  // mutable lets the lambda move its pointer into the posted task instead of copying it, so the
  // worker keeps no reference. The task itself is empty and only carries the loader to the main
  // thread.
  OperationQueue::addOperation([owner]() mutable {
    (*owner)->main();
    os::RunLoop::main().post([held = std::move(owner)] {});
  });
}

}  // namespace TesseraAudio

#pragma once
// Short sounds through OpenAL: one device and context, at most 32 sources divided into source
// groups, and a table of sound buffers decoded from files. A play takes the next suitable source
// of a group and answers its OpenAL source name, or CD_MUTE / CD_NO_SOURCE when nothing plays.
//
// Main thread, except the buffer-loading entry points, which may also run on a loader thread and
// serialise on the loading lock.
#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TesseraAudio/linux/CDBufferTable.h"
#include "TesseraAudio/linux/CDProtocols.h"
#include "tessera/base/Object.h"

namespace tessera {
class Array;
}

namespace TesseraAudio {

class CDSoundSource;

struct _sourceInfo {
  bool available = false;
  ALuint alSource = 0;
  std::atomic<ALuint> boundBuffer{0};
};

struct _sourceGroup {
  int nextSlot = 0;
  int cursor = 0;
  int slotCount = 0;
  bool playBlocked = false;
  bool noInterrupt = false;
  std::vector<int> slots;  // source index * 2, plus 1 while a CDSoundSource holds it
};

class CDSoundEngine : public tessera::Object, public CDAudioInterruptProtocol {
 public:
  static void setMixerSampleRate(float sampleRate);

  CDSoundEngine() = default;
  ~CDSoundEngine() override;
  bool init();

  // Playing.
  ALuint playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop);
  // A source reserved for the caller (autoreleased), or null.
  CDSoundSource* soundSourceForSound(int soundId, int sourceGroupId);
  void stopSound(ALuint sourceId);
  void pauseSound(ALuint sourceId);
  void resumeSound(ALuint sourceId);
  void stopAllSounds();
  void pauseAllSounds();
  void resumeAllSounds();
  void stopSourceGroup(int sourceGroupId);

  // Source groups: sizes that add up to more than the created sources are refused (false) and the
  // groups stay as they were.
  bool defineSourceGroups(const int* definitions, unsigned total);
  // Sizes as numbers; an element that is not a number counts 0.
  bool defineSourceGroups(tessera::Array* definitions);
  void setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible);
  // YES blocks the group (and stops it).
  void setSourceGroupEnabled(int sourceGroupId, bool enabled);
  bool sourceGroupEnabled(int sourceGroupId);

  float masterGain();
  void setMasterGain(float gain);
  bool mute() override;
  void setMute(bool mute) override;
  bool enabled() override;
  void setEnabled(bool enabled) override;

  ALCcontext* openALContext() const { return context_; }
  void _dumpSourceGroupsInfo() {}

  int lastErrorCode() const { return lastErrorCode_; }
  bool functioning() const { return functioning_; }
  bool getGainWorks() const { return getGainWorks_; }
  int sourceTotal() const { return sourceTotal_; }
  unsigned sourceGroupTotal() const { return static_cast<unsigned>(sourceGroups_.size()); }
  float asynchLoadProgress() const { return asynchLoadProgress_.load(); }
  void setAsynchLoadProgress(float progress) { asynchLoadProgress_.store(progress); }

  // Buffers.
  bool loadBuffer(int soundId, const std::string& filePath);
  bool loadBufferFromData(int soundId, const void* soundData, ALenum format, int64_t size, ALsizei freq);
  bool unloadBuffer(int soundId);
  bool validateBufferId(int soundId);
  float bufferDurationInSeconds(int soundId);
  int64_t bufferSizeInBytes(int soundId);
  int bufferFrequencyInHertz(int soundId);
  // Loads CDBufferLoadRequest objects of the array on an operation queue.
  void loadBuffersAsynchronously(tessera::Array* loadRequests);
  int bufferTotal() const { return buffers_.total(); }

  // For CDSoundSource.
  bool _soundSourceAttachToBuffer(CDSoundSource* source, int soundId);
  void _lockSource(int sourceIndex, bool lock);
  // Tells reserved sources whether this engine still lives.
  std::weak_ptr<const void> lifeToken() const { return lifeToken_; }

 private:
  bool initOpenAL();
  void createSources();
  void generateBuffers(int startIndex, int endIndex);
  bool resizeBuffers(int increment);
  bool unloadBufferLocked(int soundId);
  int getSourceIndexForSourceGroup(int sourceGroupId);  // -1 when none is free
  ALuint sourceForIndex(int index) const { return sources_[index].alSource; }
  void setListenerGain(float gain);
  float listenerGain();

  CDBufferTable buffers_;
  std::mutex bufferLoadMutex_;
  std::recursive_mutex objectMutex_;
  std::atomic<float> asynchLoadProgress_{0.0f};
  _sourceInfo sources_[CD_SOURCE_LIMIT];
  int sourceTotal_ = 0;
  std::vector<_sourceGroup> sourceGroups_;
  ALCcontext* context_ = nullptr;
  ALCdevice* device_ = nullptr;
  float preMuteGain_ = 1.0f;
  bool mute_ = false;
  bool enabled_ = false;
  std::atomic<int> lastErrorCode_{0};
  bool functioning_ = false;
  bool getGainWorks_ = false;
  std::shared_ptr<const void> lifeToken_ = std::make_shared<int>(0);
};

}  // namespace TesseraAudio

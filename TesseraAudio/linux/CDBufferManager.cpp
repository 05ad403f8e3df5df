/*
 * Hands out buffer ids by file path: a known path returns its id at once, and a new one takes a
 * freed id or the next number and has the engine load it.
 */
#include "TesseraAudio/linux/CDBufferManager.h"

#include "TesseraAudio/linux/CDSoundEngine.h"

namespace TesseraAudio {

bool CDBufferManager::initWithEngine(CDSoundEngine* engine) {
  soundEngine_ = engine;
  return true;
}

int CDBufferManager::bufferForFile(const std::string& filePath, bool create) {
  auto found = loadedBuffers_.find(filePath);
  if (found != loadedBuffers_.end()) return found->second;
  if (!create || !soundEngine_) return -1;
  int soundId;
  if (!freedBuffers_.empty()) {
    soundId = freedBuffers_.back();
    freedBuffers_.pop_back();
  } else {
    soundId = nextBufferId_++;
  }
  if (soundEngine_->loadBuffer(soundId, filePath)) {
    loadedBuffers_[filePath] = soundId;
    return soundId;
  }
  // The id goes back for reuse: if id 0 fails, the next new file tries 0 again, not 1.
  freedBuffers_.push_back(soundId);
  return -1;
}

void CDBufferManager::releaseBufferForFile(const std::string& filePath) {
  int soundId = bufferForFile(filePath, false);
  if (soundId == -1) return;
  if (soundEngine_) soundEngine_->unloadBuffer(soundId);
  loadedBuffers_.erase(filePath);
  freedBuffers_.push_back(soundId);
}

}  // namespace TesseraAudio

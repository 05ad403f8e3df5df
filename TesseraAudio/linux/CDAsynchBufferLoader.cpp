/*
 * Copies the usable load requests out of an array in init, then loads them one after another in
 * main while updating the engine's progress. init must have succeeded before main runs, because
 * main uses the engine without a null check.
 */
#include "TesseraAudio/linux/CDAsynchBufferLoader.h"

#include "TesseraAudio/linux/CDBufferLoadRequest.h"
#include "TesseraAudio/linux/CDConfig.h"
#include "TesseraAudio/linux/CDSoundEngine.h"
#include "os/foundation/NotificationCenter.h"
#include "tessera/base/Array.h"

namespace TesseraAudio {

bool CDAsynchBufferLoader::init(tessera::Array* loadRequests, CDSoundEngine* engine) {
  if (!engine) return false;
  soundEngine_ = engine;
  if (loadRequests) {
    for (unsigned i = 0; i < loadRequests->count(); ++i) {
      // Elements of another type are skipped and so do not count towards the progress step.
      if (auto* request = dynamic_cast<CDBufferLoadRequest*>(loadRequests->getObjectAtIndex(i))) {
        loadRequests_.emplace_back(request);
      }
    }
  }
  return true;
}

void CDAsynchBufferLoader::main() {
  soundEngine_->setAsynchLoadProgress(0.0f);
  if (!loadRequests_.empty()) {
    float step = 1.0f / static_cast<float>(loadRequests_.size());
    for (const auto& request : loadRequests_) {
      soundEngine_->loadBuffer(request->soundId(), request->filePath());
      soundEngine_->setAsynchLoadProgress(soundEngine_->asynchLoadProgress() + step);
    }
  }
  // Sets the end value exactly: summed float steps, such as three of 1/3, may miss 1.0, and an
  // empty list adds none.
  soundEngine_->setAsynchLoadProgress(1.0f);
  os::NotificationCenter::defaultCenter().post(kCDN_AsynchLoadComplete);
}

}  // namespace TesseraAudio

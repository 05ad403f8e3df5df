#pragma once
// One file to load into one buffer id, for the asynchronous loader.
#include <string>

#include "tessera/base/Object.h"

namespace TesseraAudio {

class CDBufferLoadRequest : public tessera::Object {
 public:
  bool init(int soundId, const std::string& filePath) {
    soundId_ = soundId;
    filePath_ = filePath;
    return true;
  }
  int soundId() const { return soundId_; }
  const std::string& filePath() const { return filePath_; }

 private:
  int soundId_ = -1;
  std::string filePath_;
};

}  // namespace TesseraAudio

#pragma once
// Maps sound files to the sound engine's buffer ids, loading a file on first use and reusing the
// ids of released or failed files before new ones. Main thread.
#include <map>
#include <string>
#include <vector>

#include "tessera/base/Object.h"

namespace TesseraAudio {

class CDSoundEngine;

class CDBufferManager : public tessera::Object {
 public:
  bool initWithEngine(CDSoundEngine* engine);
  // The file's buffer id, loading it when `create` is set; -1 when it is not loaded.
  int bufferForFile(const std::string& filePath, bool create);
  void releaseBufferForFile(const std::string& filePath);

  int nextBufferId() const { return nextBufferId_; }

 private:
  std::map<std::string, int> loadedBuffers_;
  std::vector<int> freedBuffers_;
  CDSoundEngine* soundEngine_ = nullptr;  // not owned
  int nextBufferId_ = 0;
};

}  // namespace TesseraAudio

#pragma once
// The operation that loads a list of files into the sound engine's buffers on its own thread,
// advancing the engine's progress and posting "kCDN_AsynchLoadComplete" on that thread at the end.
#include <vector>

#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"

namespace tessera {
class Array;
}

namespace TesseraAudio {

class CDBufferLoadRequest;
class CDSoundEngine;

class CDAsynchBufferLoader : public tessera::Object {
 public:
  // Keeps the requests (CDBufferLoadRequest elements of the array) and the engine until released.
  bool init(tessera::Array* loadRequests, CDSoundEngine* engine);
  // The operation's work; runs on the queue's thread.
  void main();

 private:
  std::vector<tessera::Retained<CDBufferLoadRequest>> loadRequests_;
  tessera::Retained<CDSoundEngine> soundEngine_;
};

}  // namespace TesseraAudio

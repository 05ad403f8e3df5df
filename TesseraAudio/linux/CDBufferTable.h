#pragma once
// The sound engine's buffer table: records in chunks of 16 that never move once made, so a player
// on the main thread can read a record while a loader thread grows the table. Growing happens
// under the engine's loading lock; the size and the load states are atomic.
#include <AL/al.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "TesseraAudio/linux/CDConfig.h"

namespace TesseraAudio {

struct _bufferInfo {
  std::atomic<ALuint> alBuffer{0};
  std::atomic<int> loadState{CD_BS_EMPTY};
  void* pcmData = nullptr;  // always null: decoded data goes once OpenAL holds it
  ALenum alFormat = 0;
  int64_t byteSize = 0;
  ALsizei sampleRate = 0;
};

class CDBufferTable {
 public:
  static constexpr int kChunk = CD_BUFFERS_INCREMENT;
  // 65536 buffer ids at most: an id from a script never asks for an unbounded table.
  static constexpr int kMaxChunks = 4096;

  CDBufferTable() = default;
  ~CDBufferTable();
  CDBufferTable(const CDBufferTable&) = delete;
  CDBufferTable& operator=(const CDBufferTable&) = delete;

  int total() const { return total_.load(std::memory_order_acquire); }
  // The record of an id, or null outside the table. Any thread.
  _bufferInfo* at(int id) const;
  // Adds `count` records (a multiple of 16); false when that would pass the limit. Loading lock held.
  bool grow(int count);

 private:
  std::array<std::atomic<_bufferInfo*>, kMaxChunks> chunks_{};
  std::atomic<int> total_{0};
};

}  // namespace TesseraAudio

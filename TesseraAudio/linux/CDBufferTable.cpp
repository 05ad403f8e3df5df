/*
 * Finds and adds buffer records by splitting an id into a chunk and a place within it.
 */
#include "TesseraAudio/linux/CDBufferTable.h"

namespace TesseraAudio {

CDBufferTable::~CDBufferTable() {
  for (auto& chunk : chunks_) delete[] chunk.load();
}

_bufferInfo* CDBufferTable::at(int id) const {
  if (id < 0 || id >= total()) return nullptr;
  // With chunks of 16, id 37 is record 5 of chunk 2.
  _bufferInfo* chunk = chunks_[id / kChunk].load(std::memory_order_acquire);
  return chunk ? &chunk[id % kChunk] : nullptr;
}

bool CDBufferTable::grow(int count) {
  if (count <= 0 || count % kChunk != 0) return false;
  int total = this->total();
  int first = total / kChunk;
  int chunks = count / kChunk;
  if (first + chunks > kMaxChunks) return false;
  for (int i = 0; i < chunks; ++i) chunks_[first + i].store(new _bufferInfo[kChunk], std::memory_order_release);
  // Published after the chunks, so a reader seeing the new size also finds them.
  total_.store(total + count, std::memory_order_release);
  return true;
}

}  // namespace TesseraAudio

#pragma once
// The process-wide count of GL draw calls: every draw call adds 1; the statistics display shows it
// and resets it every frame. Main thread only.

namespace tessera {

extern unsigned int drawCallCount;

}  // namespace tessera

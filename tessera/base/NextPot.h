#pragma once

namespace tessera {

// The smallest power of two >= x, in 32-bit arithmetic: 0 gives 0, values above 2^31 give 0.
unsigned int next_pot(unsigned int x);

}  // namespace tessera

/*
 * Defines the one draw-call counter that the including code shares.
 */
#include "tessera/base/DrawCallCount.h"

namespace tessera {

unsigned int drawCallCount = 0;

}  // namespace tessera

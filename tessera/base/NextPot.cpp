/*
 * Copies the highest set bit of x - 1 into all lower bits, then adds one: 5 becomes 4, 7, 8.
 */
#include "tessera/base/NextPot.h"

namespace tessera {

unsigned int next_pot(unsigned int x) {
    x = x - 1;
    x = x | (x >> 1);
    x = x | (x >> 2);
    x = x | (x >> 4);
    x = x | (x >> 8);
    x = x | (x >> 16);
    return x + 1;
}

}  // namespace tessera

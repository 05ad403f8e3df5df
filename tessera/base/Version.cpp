/*
 * Returns the version as a string literal, which callers must not free.
 */
#include "tessera/base/Version.h"

namespace tessera {

const char* tesseraVersion() {
    return "3.0-pre-alpha0";
}

}  // namespace tessera

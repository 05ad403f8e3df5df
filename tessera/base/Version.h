#pragma once

namespace tessera {

// The engine version text.
const char* tesseraVersion();

}  // namespace tessera

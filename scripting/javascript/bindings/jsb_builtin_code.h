#pragma once
// The script engine's own built-in code (the functions it writes in JavaScript itself), which every
// new context otherwise compiles from source. Compiled once, it is kept: in memory for the later
// contexts of the process, and in a file of the caches folder for the next runs, keyed by the
// identity of the engine library and checked (size, key and CRC-32) before the engine decodes it,
// because the engine's decoder is not safe on damaged bytes. A copy that does not check is
// ignored and compiled afresh; one that checks but does not decode is dropped. Main thread.
#include <jsapi.h>

#include <string>

namespace jsb_builtin_code {

// Sets up `cx`'s built-in code, from the kept copy when there is one. False when it cannot be set
// up; when a kept copy was offered, that copy is dropped first, so a new context tries again
// from source.
bool init(JSContext* cx, bool* offeredCopy);

// The file the copy is kept in (in the caches folder of the moment).
std::string file_path();

// The identity the kept copy is keyed by: the engine library's build id (its path, size and
// modification time where it has none) and the engine's version.
std::string engine_key();

// Forgets the copy held in memory, so the next context reads the file again (tests).
void forget_in_memory();

}  // namespace jsb_builtin_code

#pragma once
// Precompiled scripts (".jsc"): our own container around a SpiderMonkey stencil. A 16-byte header
// (the magic "VJSC", the format version, the payload length and its CRC-32, little-endian) comes
// before the encoded stencil. The stencil decoder has no integrity check of its own and is not
// safe on damaged bytes, so nothing reaches it unless the header and checksum agree; a file that
// does not check or decode counts as absent and the source runs instead.
#include <jsapi.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kJscFormatVersion = 1;
constexpr size_t kJscHeaderSize = 16;

// The precompiled name of a script path: the extension of its last path component replaced by
// ".jsc", or ".jsc" appended when that component has none ("a/b/main.js" -> "a/b/main.jsc",
// "res.old/main" -> "res.old/main.jsc", ".hidden" -> ".hidden.jsc").
std::string jsc_name_for_path(const std::string& path);

// Compiles UTF-8 source as a global script and writes the container into `out`. `filename` is the
// name later error reports carry (use the name the host will run the script under). False with a
// pending exception when the source does not compile.
bool jsc_encode(JSContext* cx, const char* source, size_t length, const char* filename,
                std::vector<uint8_t>& out);

// Checks and decodes a container and instantiates the script in the current realm, with
// `filename` as its compile name. Null when the bytes do not check or decode (nothing is left
// pending).
JSScript* jsc_decode(JSContext* cx, const uint8_t* data, size_t size, const char* filename);

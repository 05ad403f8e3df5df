#pragma once
// In-memory inflation of zlib and gzip data, gzip files and the engine's CCZ container (plain, or
// with a scrambled payload). Every returned buffer is allocated with new[] and belongs to the
// caller, who frees it with delete[].
//
// Inflation into memory stops at a size limit, the setting "tessera.inflateLimit" (bytes; 256 MiB
// by default): data that would inflate beyond it fails like corrupt data.
//
// Scrambled CCZ files need the descrambling key and the keystream's initial block, the settings
// "tessera.ccz.key" (32 hex digits, the four 32-bit key parts in order, or an array of four
// numbers) and "tessera.ccz.keystreamBlock" (8192 hex digits, the 1024 words in order). They have
// no built-in value, are secret and are never logged; without them scrambled files fail.
#include <cstddef>

namespace tessera {

class ZipUtils {
public:
    static constexpr std::size_t kDefaultInflateLimit = 256u * 1024 * 1024;

    // ccInflateMemoryWithHint with a hint of 256 KB.
    static int ccInflateMemory(const unsigned char* in, unsigned int length, unsigned char** out);
    // Inflates zlib or gzip data (recognised from the header). Returns the inflated length; on
    // failure 0 with *out null.
    static int ccInflateMemoryWithHint(const unsigned char* in, unsigned int length, unsigned char** out,
                                       unsigned int outLengthHint);
    // Inflates into a buffer that starts at `outLengthHint` bytes and doubles while it is full.
    // Returns the zlib status (0 on success) and leaves the buffer in *out for the caller to free in
    // every case (also on failure).
    static int inflateIntoBuffer(const unsigned char* in, unsigned int length, unsigned char** out,
                                 unsigned int* outLength, unsigned int outLengthHint);
    // Inflates a gzip file (the path is used as given). Returns the length, or -1 (*out null).
    static int ccInflateGZipFile(const char* path, unsigned char** out);
    // Inflates a CCZ file found through FileUtils. Returns the uncompressed length, or -1.
    static int ccInflateCCZFile(const char* name, unsigned char** out);
    // Descrambles (and, being symmetric, scrambles) `wordCount` 32-bit words in place. Does
    // nothing when the key settings are missing or malformed.
    static void ccDecodeEncodedPvr(unsigned int* data, int wordCount);

    // The inflation limit in bytes (from the setting).
    static std::size_t inflateLimit();
    // Whether the descrambling key and keystream block are configured and well-formed.
    static bool hasDescramblingKey();
    // Marks the key settings secret, so a settings dump never shows them (done at start-up).
    static void markSecretSettings();
};

}  // namespace tessera
